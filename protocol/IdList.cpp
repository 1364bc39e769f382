/*
 * Joins strings with "/" and splits them again, and parses decimal numbers strictly. Nothing is
 * escaped, so an ID must not contain "/" itself. A list holding one empty string joins to "",
 * which splits back into no parts.
 */
#include "protocol/IdList.h"

#include <charconv>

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
        // With no slash left, find gives npos and substr takes the whole rest. "a//b" yields "a",
        // "", "b", and "a/" yields "a", "".
        ids.emplace_back(joined.substr(0, slash));
        if (slash == std::string_view::npos) return ids;
        joined.remove_prefix(slash + 1);
    }
}

std::optional<std::int32_t> ReadDecimal(std::string_view text) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [last, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that does not fit, so "12x" parses as 12 and is
    // caught only by comparing last with end. Values outside 32 bits set the error.
    if (text.empty() || error != std::errc() || last != end) return std::nullopt;
    return value;
}

}  // namespace protocol
