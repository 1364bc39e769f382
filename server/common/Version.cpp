/*
 * Compares two versions by cutting one part at a time off the front of each until both are used
 * up.
 */
#include "server/common/Version.h"

#include <cstdint>

namespace server {
namespace {
// Stops adding digits once the value reaches a billion, so a long part cannot overflow. The dot
// goes too: "2.24" yields 2 and leaves "24"; empty text yields 0.
std::int64_t NextPart(std::string_view& text) {
    std::int64_t value = 0;
    bool numeric = true;
    std::size_t i = 0;
    for (; i < text.size() && text[i] != '.'; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') numeric = false;
        else if (value < 1'000'000'000) value = value * 10 + (c - '0');
    }
    text.remove_prefix(i < text.size() ? i + 1 : i);
    return numeric ? value : 0;
}
}  // namespace

int CompareVersions(std::string_view a, std::string_view b) {
    while (!a.empty() || !b.empty()) {
        std::int64_t x = NextPart(a);
        std::int64_t y = NextPart(b);
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

}  // namespace server
