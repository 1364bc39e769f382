#include "protocol/IdList.h"

namespace protocol {

std::string JoinIds(std::span<const std::string> ids) {
    std::string joined;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i) joined += '/';
        joined += ids[i];
    }
    return joined;
}

std::vector<std::string> SplitIds(std::string_view joined) {
    std::vector<std::string> ids;
    if (joined.empty()) return ids;
    for (;;) {
        const std::size_t slash = joined.find('/');
        ids.emplace_back(joined.substr(0, slash));
        if (slash == std::string_view::npos) return ids;
        joined.remove_prefix(slash + 1);
    }
}

}  // namespace protocol
