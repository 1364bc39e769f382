#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What an input field accepts and shows, free of widgets so the rules can be tested alone.
namespace engine::ui {

enum class ContentType {
    Standard,
    IntegerNumber,  // digits, a leading '-'
    DecimalNumber,  // digits, one '.', a leading '-'
    Phone,          // digits, a leading '+'
    Alphanumeric,   // ASCII letters and digits
    Password,       // anything, shown masked
    Pin,            // digits, shown masked
};

// The field's text after typing `typed` at its end: characters the content type refuses are
// dropped, and nothing goes past `characterLimit` code points (0: no limit). Line breaks are
// refused by every type: a single-line field ends editing on Enter instead.
std::string AppendTyped(ContentType type, std::size_t characterLimit, std::string_view current, std::string_view typed);

// What the field shows for its text: password and pin texts as one mask character per
// code point.
std::string DisplayedText(ContentType type, std::string_view text, char32_t mask = U'*');

}  // namespace engine::ui
