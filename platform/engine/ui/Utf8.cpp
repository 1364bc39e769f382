/*
 * Splits UTF-8 text into characters and converts between bytes and code points. Counting, cutting
 * and decoding all step through CharBytes, so they agree on where each character starts, even in
 * malformed text. Those steps run from the start of the string, so their cost grows with its
 * length.
 */
#include "platform/engine/ui/Utf8.h"

namespace engine::ui::utf8 {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Length of the sequence a lead byte announces, 0 when it cannot start one.
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    // C0 and C1 could only start overlong forms of ASCII, and leads above F4 would pass U+10FFFF,
    // so neither range starts a sequence.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Bytes taken by the character at `pos`: a whole valid sequence, or one stray byte.
std::size_t CharBytes(std::string_view text, std::size_t pos) {
    const std::size_t n = SequenceLength(static_cast<unsigned char>(text[pos]));
    // A sequence cut off by the end of the text is taken byte by byte. The result is at least 1,
    // which is what lets the loops below end; `pos` must lie inside the text.
    if (n <= 1 || pos + n > text.size()) return 1;
    for (std::size_t i = 1; i < n; ++i) {
        if (!IsContinuation(static_cast<unsigned char>(text[pos + i]))) return 1;
    }
    return n;
}

}  // namespace

std::size_t Length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += CharBytes(text, pos)) ++count;
    return count;
}

std::size_t ByteOffset(std::string_view text, std::size_t index) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < index && pos < text.size(); ++i) pos += CharBytes(text, pos);
    return pos;
}

std::string Prefix(std::string_view text, std::size_t count) {
    return std::string(text.substr(0, ByteOffset(text, count)));
}

void PopBack(std::string& text) {
    if (text.empty()) return;
    std::size_t pos = 0;
    std::size_t last = 0;
    // Walking forward finds the same last character that Length counts, where stepping back over
    // continuation bytes could swallow stray ones.
    while (pos < text.size()) {
        last = pos;
        pos += CharBytes(text, pos);
    }
    text.erase(last);
}

char32_t Next(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    const std::size_t n = CharBytes(text, pos);
    if (n == 1) {
        ++pos;
        return lead < 0x80 ? lead : kReplacement;
    }
    // The mask keeps the lead's payload bits: for E2 82 AC, n is 3 and the mask 0x0F, giving 2,
    // then 0x82, then 0x20AC.
    char32_t cp = lead & (0x7F >> n);
    for (std::size_t i = 1; i < n; ++i) cp = (cp << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3F);
    pos += n;
    return cp;
}

void Append(std::string& out, char32_t cp) {
    // The limits follow the payload bits each length holds: 7, 11, 16 and 21. 0x20AC needs three
    // bytes and becomes E2 82 AC.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace engine::ui::utf8
