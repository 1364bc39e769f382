/*
 * Pictures pass between file bytes and top-down RGBA buffers here. Decode checks signature and
 * size before stb_image expands the pixels, and both encoders have stb_image_write push its output
 * through Append into a vector. Cropping, resizing and packing build new buffers and leave their
 * source unchanged. The stb code is compiled in as static functions, with decoding limited to PNG
 * and JPEG and no file access.
 */
#include "platform/engine/image/Image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#endif
#include <stb_image.h>
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine::image {
namespace {

// Compares the leading bytes with the eight of a PNG or the three of a JPEG. The size is tested
// first, so empty or short input is never read past its end.
bool IsPngOrJpeg(std::span<const std::uint8_t> b) {
    static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (b.size() >= sizeof kPng && std::memcmp(b.data(), kPng, sizeof kPng) == 0) return true;
    return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::optional<Image> Decode(std::span<const std::uint8_t> bytes, int maxSide) {
    // stb_image takes the length as an int, so anything longer would not survive the cast below.
    if (!IsPngOrJpeg(bytes) || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return std::nullopt;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    int len = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // This reads only the header, so an oversized picture is refused before memory for its pixels
    // is allocated.
    if (!stbi_info_from_memory(data, len, &w, &h, &channels)) return std::nullopt;
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) return std::nullopt;
    // Asking for 4 channels gives w * h * 4 bytes whatever the file holds, which is the size of
    // the Image copied into below; files without alpha come out opaque.
    stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &channels, 4);
    if (!pixels) return std::nullopt;
    Image image(w, h);
    std::memcpy(image.rgba.data(), pixels, image.rgba.size());
    stbi_image_free(pixels);
    return image;
}

std::vector<std::uint8_t> EncodePng(const Image& image) {
    std::vector<std::uint8_t> out;
    if (image.IsEmpty()) return out;
    stbi_write_png_to_func(&Append, &out, image.width, image.height, 4, image.rgba.data(), image.width * 4);
    return out;
}

std::vector<std::uint8_t> EncodeJpeg(const Image& image, int quality) {
    std::vector<std::uint8_t> out;
    if (image.IsEmpty()) return out;
    stbi_write_jpg_to_func(&Append, &out, image.width, image.height, 4, image.rgba.data(), std::clamp(quality, 1, 100));
    return out;
}

Image Crop(const Image& image, int x, int y, int w, int h) {
    // Both corners are clamped, the second never before the first, so the size cannot go negative.
    // With x = -10 and w = 30 on a 100-wide image, x0 is 0 and x1 is 20: the part outside is cut
    // off, not shifted in.
    int x0 = std::clamp(x, 0, image.width), y0 = std::clamp(y, 0, image.height);
    int x1 = std::clamp(x + w, x0, image.width), y1 = std::clamp(y + h, y0, image.height);
    Image out(x1 - x0, y1 - y0);
    for (int row = 0; row < out.height; ++row)
        std::memcpy(out.Pixel(0, row), image.Pixel(x0, y0 + row), static_cast<std::size_t>(out.width) * 4);
    return out;
}

Image CropCentredSquare(const Image& image) {
    int side = std::min(image.width, image.height);
    int left = (image.width - side) / 2;
    int fromBottom = (image.height - side) / 2;
    // Crop counts rows from the top, so the bottom margin is converted. For an image 2 wide and 5
    // high, side is 2 and fromBottom 1, giving y = 2: two rows are dropped above and one below.
    return Crop(image, left, image.height - side - fromBottom, side, side);
}

Image ResizeBilinear(const Image& image, int width, int height) {
    if (width < 1 || height < 1 || image.IsEmpty()) return {};
    Image out(width, height);
    const double sx = static_cast<double>(image.width) / width, sy = static_cast<double>(image.height) / height;
    for (int y = 0; y < height; ++y) {
        // The half-pixel terms line up pixel centres. Halving 4 rows to 2 gives fy = 0.5 and 2.5,
        // an even mix of rows 0 and 1, then of 2 and 3. Enlarging can give values below 0 or past
        // the last row, hence the clamp.
        double fy = std::clamp((y + 0.5) * sy - 0.5, 0.0, image.height - 1.0);
        int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, image.height - 1);
        double ty = fy - y0;
        for (int x = 0; x < width; ++x) {
            double fx = std::clamp((x + 0.5) * sx - 0.5, 0.0, image.width - 1.0);
            int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, image.width - 1);
            double tx = fx - x0;
            const std::uint8_t *a = image.Pixel(x0, y0), *b = image.Pixel(x1, y0);
            const std::uint8_t *c = image.Pixel(x0, y1), *d = image.Pixel(x1, y1);
            std::uint8_t* o = out.Pixel(x, y);
            for (int ch = 0; ch < 4; ++ch) {
                double top = a[ch] + (b[ch] - a[ch]) * tx, bottom = c[ch] + (d[ch] - c[ch]) * tx;
                // A mix of four bytes stays within 0 to 255, so the cast cannot wrap.
                o[ch] = static_cast<std::uint8_t>(std::lround(top + (bottom - top) * ty));
            }
        }
    }
    return out;
}

std::vector<std::uint32_t> PackedPixels(const Image& image) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(image.width) * image.height);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::uint8_t* p = image.rgba.data() + i * 4;
        // Bytes 12 34 56 78 (hex) become 0x12345678 on any byte order. Widening before the shift
        // matters: a red of 128 or more shifted by 24 would not fit a signed int.
        out[i] = std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
    }
    return out;
}

}  // namespace engine::image
