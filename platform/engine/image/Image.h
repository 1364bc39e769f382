#pragma once

// Plain RGBA images for the app: decode PNG and JPEG, encode PNG and JPEG, crop, and bilinear
// resize. Pixels are 4 bytes (R, G, B, A), rows from the top, no padding; the renderer turns
// an Image into a texture.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine::image {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    std::uint8_t* Pixel(int x, int y) { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
    const std::uint8_t* Pixel(int x, int y) const { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
};

// Pictures larger than this on a side are refused rather than decoded.
inline constexpr int kMaxSide = 8192;

// A PNG or JPEG file's picture; none for other or damaged data, or a side above maxSide.
std::optional<Image> Decode(std::span<const std::uint8_t> bytes, int maxSide = kMaxSide);
std::vector<std::uint8_t> EncodePng(const Image& image);
// quality 1 (smallest) to 100 (best); JPEG keeps no alpha.
std::vector<std::uint8_t> EncodeJpeg(const Image& image, int quality = 90);

// The part from column x, row y (from the top) of width w and height h, cut to the image.
Image Crop(const Image& image, int x, int y, int w, int h);
// The largest centred square. An odd difference leaves the extra column on the right, and
// the extra row at the top, so that the square is centred from the bottom-left corner.
Image CropCentredSquare(const Image& image);
// Bilinear resampling (pixel centres aligned); an empty image for a size below 1.
Image ResizeBilinear(const Image& image, int width, int height);
// One 0xRRGGBBAA word per pixel, rows from the top (what the texture store takes).
std::vector<std::uint32_t> PackedPixels(const Image& image);

}  // namespace engine::image
