/*
 * Filters typed text by content type and length, and masks secret text for display. Both functions
 * count code points rather than bytes, so a multi-byte character uses one place of the limit and
 * shows as one mask.
 */
#include "platform/engine/ui/InputRules.h"

#include "platform/engine/ui/Utf8.h"

namespace engine::ui {
namespace {

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

bool Accepts(ContentType type, std::string_view current, char32_t c) {
    if (c == U'\n' || c == U'\r' || c < 0x20) return false;
    const bool atStart = current.empty();
    switch (type) {
        case ContentType::IntegerNumber: return IsDigit(c) || (c == U'-' && atStart);
        case ContentType::DecimalNumber:
            return IsDigit(c) || (c == U'-' && atStart) || (c == U'.' && current.find('.') == std::string_view::npos);
        case ContentType::Phone: return IsDigit(c) || (c == U'+' && atStart);
        case ContentType::Pin: return IsDigit(c);
        case ContentType::Alphanumeric: return IsDigit(c) || IsAsciiLetter(c);
        case ContentType::Standard:
        case ContentType::Password: return true;
    }
    return false;
}

}  // namespace

std::string AppendTyped(ContentType type, std::size_t limit, std::string_view current, std::string_view typed) {
    std::string out(current);
    std::size_t length = utf8::Length(out);
    // The existing text is kept as it is; only new characters are tested. Refused ones use up none
    // of the limit: a Pin with limit 3 turns "1a23" into "123".
    for (std::size_t pos = 0; pos < typed.size();) {
        if (limit != 0 && length >= limit) break;
        const std::size_t start = pos;
        const char32_t c = utf8::Next(typed, pos);
        // Tests against the text built so far, not the original, so a decimal "1.2.3" typed at
        // once becomes "1.23" and "--5" becomes "-5".
        if (!Accepts(type, out, c)) continue;
        out.append(typed.substr(start, pos - start));
        ++length;
    }
    return out;
}

std::string DisplayedText(ContentType type, std::string_view text, char32_t mask) {
    if (type != ContentType::Password && type != ContentType::Pin) return std::string(text);
    std::string out;
    for (std::size_t i = utf8::Length(text); i > 0; --i) utf8::Append(out, mask);
    return out;
}

}  // namespace engine::ui
