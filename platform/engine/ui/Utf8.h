#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text widgets count characters, not bytes: "₦" is one character to a caret or a limit.
namespace engine::ui::utf8 {

// Number of code points; a malformed byte counts as one character of its own.
std::size_t Length(std::string_view text);

// Byte offset of the code point with the given index (text.size() when past the end).
std::size_t ByteOffset(std::string_view text, std::size_t index);

// The first `count` code points.
std::string Prefix(std::string_view text, std::size_t count);

// Removes the last code point, if any.
void PopBack(std::string& text);

// Decodes the code point at `pos` and advances `pos`; malformed input yields U+FFFD.
char32_t Next(std::string_view text, std::size_t& pos);

void Append(std::string& out, char32_t codePoint);

}  // namespace engine::ui::utf8
