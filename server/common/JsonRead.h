#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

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
    return it->get<std::int64_t>();
}

}  // namespace server
