#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine::ui {

// Linear RGBA in 0..1, as widgets keep it and the renderer reads it.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Rgba8(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

// A colour given as a name the markup knows ("red", "blue", ...) or "#RRGGBB" / "#RRGGBBAA".
std::optional<Color> ParseColor(std::string_view text);

}  // namespace engine::ui
