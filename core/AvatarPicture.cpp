#include "core/AvatarPicture.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/FileUtil.h"
#include "platform/engine/render/TextureStore.h"

namespace {

constexpr const char* kBoundary = "TarmolinAvatarForm7f3a";

}  // namespace

std::optional<AvatarPicture> LoadAvatarPicture(const std::string& path, int side, const std::string& textureName) {
    auto bytes = engine::ReadFile(path);
    if (!bytes) return std::nullopt;
    auto decoded = engine::image::Decode(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
    if (!decoded || decoded->IsEmpty()) return std::nullopt;
    // The shorter side becomes `side`; the longer keeps the aspect ratio, truncated.
    const bool wide = decoded->width >= decoded->height;
    const double scale = static_cast<double>(side) / (wide ? decoded->height : decoded->width);
    int width = wide ? std::max(side, static_cast<int>(decoded->width * scale)) : side;
    int height = wide ? side : std::max(side, static_cast<int>(decoded->height * scale));
    engine::image::Image scaled = engine::image::ResizeBilinear(*decoded, width, height);
    // The square at the origin corner, the lower left: the bottom rows of a top-down image.
    AvatarPicture picture;
    picture.pixels = engine::image::Crop(scaled, 0, height - side, side, side);
    engine::render::TextureStore::AddPixels(textureName, side, side, engine::image::PackedPixels(picture.pixels));
    picture.sprite = engine::render::TextureStore::MakeSprite(textureName);
    picture.sprite.pivot = {0.5f, 0.5f};
    return picture;
}

UploadForm AvatarUploadForm(const engine::image::Image& picture) {
    auto png = engine::image::EncodePng(picture);
    const std::string boundary = kBoundary;
    std::string body = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"somefiled\"\r\n\r\nsomedata\r\n";
    body += "--" + boundary +
            "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"profile.png\"\r\nContent-Type: image/png\r\n\r\n";
    body.append(png.begin(), png.end());
    body += "\r\n--" + boundary + "--\r\n";
    return {std::move(body), "multipart/form-data; boundary=" + boundary};
}
