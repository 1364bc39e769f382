#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace server {

using Json = nlohmann::ordered_json;

// Reads of request fields that refuse anything but the expected type and size, so a handler
// can answer a mistyped or oversized attribute instead of acting on it.
inline std::optional<std::string> TextField(const Json& object, const char* key, std::size_t maxBytes = 256) {
    if (!object.is_object()) return std::nullopt;
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    const auto& text = it->get_ref<const std::string&>();
    if (text.size() > maxBytes) return std::nullopt;
    return text;
}

inline std::optional<std::int64_t> IntField(const Json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) return std::nullopt;
    // A number above the signed range is kept unsigned by the parser; reading it as signed
    // would wrap it to a negative amount.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
        return std::nullopt;
    }
    return it->get<std::int64_t>();
}

// Characters (code points) of UTF-8 text, for limits stated in characters.
inline std::size_t Utf8Chars(std::string_view text) {
    std::size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace server
