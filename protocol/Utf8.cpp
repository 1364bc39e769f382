#include "protocol/Utf8.h"

#include <cstddef>
#include <cstdint>

namespace protocol {
namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the sequence starting at text[i] and the bounds its second byte must keep (the
// table of RFC 3629 section 4), or 0 for a byte that cannot start one.
std::size_t SequenceLength(unsigned char lead, unsigned char& low, unsigned char& high) {
    low = 0x80;
    high = 0xBF;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead == 0xE0) { low = 0xA0; return 3; }
    if (lead == 0xED) { high = 0x9F; return 3; }
    if (lead >= 0xE1 && lead <= 0xEF) return 3;
    if (lead == 0xF0) { low = 0x90; return 4; }
    if (lead == 0xF4) { high = 0x8F; return 4; }
    if (lead >= 0xF1 && lead <= 0xF3) return 4;
    return 0;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        unsigned char low = 0;
        unsigned char high = 0;
        const std::size_t length = SequenceLength(lead, low, high);
        if (length == 0 || text.size() - i < length) return false;
        if (length > 1) {
            const auto second = static_cast<unsigned char>(text[i + 1]);
            if (second < low || second > high) return false;
            for (std::size_t k = 2; k < length; ++k) {
                if (!IsContinuation(static_cast<unsigned char>(text[i + k]))) return false;
            }
        }
        i += length;
    }
    return true;
}

}  // namespace protocol
