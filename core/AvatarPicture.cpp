/*
 * Turns a picture file into a square avatar and uploads an avatar image to the backend. Loading is
 * a chain of checks, each ending in an empty result, and only then is the image scaled, cropped
 * and registered as a texture under the caller's name. Uploading encodes the image as PNG, wraps
 * it in a multipart body and reports the outcome through a callback.
 */
#include "core/AvatarPicture.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/engine/FileUtil.h"
#include "platform/engine/Log.h"
#include "platform/engine/web/WebRequest.h"
#include "platform/engine/render/TextureStore.h"

namespace {

constexpr const char* kBoundary = "TarmolinAvatarForm7f3a";

// A JPEG whose end marker is missing was cut short; the decoder would fill the rest with grey.
bool EndsLikeJpeg(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8) return true;  // not a JPEG: the decoder judges
    // Only the last 1024 bytes are searched, so a few bytes after the end marker do no harm. In a
    // shorter file the search stops before the two start bytes.
    const std::size_t from = bytes.size() > 1024 ? bytes.size() - 1024 : 2;
    for (std::size_t i = bytes.size() - 1; i > from; --i)
        if (bytes[i - 1] == 0xFF && bytes[i] == 0xD9) return true;
    return false;
}

}  // namespace

std::optional<AvatarPicture> LoadAvatarPicture(const std::string& path, int side, const std::string& textureName) {
    std::error_code error;
    const auto fileBytes = std::filesystem::file_size(path, error);
    // Tested before the read, so an oversized file is not loaded into memory; a missing file sets
    // the error and ends here too.
    if (error || fileBytes > kMaxPictureFileBytes) return std::nullopt;
    auto bytes = engine::ReadFile(path);
    if (!bytes) return std::nullopt;
    const std::span data(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
    if (!EndsLikeJpeg(data)) return std::nullopt;
    auto decoded = engine::image::Decode(data, kMaxPictureSide);
    if (!decoded || decoded->IsEmpty()) return std::nullopt;
    // The shorter side becomes `side`; the longer keeps the aspect ratio, truncated.
    const bool wide = decoded->width >= decoded->height;
    // With side 128, a 400x300 picture gets the scale 128/300 and becomes 170x128, and a 300x400
    // one becomes 128x170.
    const double scale = static_cast<double>(side) / (wide ? decoded->height : decoded->width);
    // Rounding could leave a square picture one pixel short of the side; the maximum keeps the
    // crop below inside the image.
    int width = wide ? std::max(side, static_cast<int>(decoded->width * scale)) : side;
    int height = wide ? side : std::max(side, static_cast<int>(decoded->height * scale));
    engine::image::Image scaled = engine::image::ResizeBilinear(*decoded, width, height);
    // The square at the origin corner, the lower left: the bottom rows of a top-down image.
    AvatarPicture picture;
    // A wide picture is cut from row 0; the 128x170 one is cut from row 42 and loses its top.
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
    // The line break before the closing delimiter belongs to the delimiter, not to the PNG data.
    body += "\r\n--" + boundary + "--\r\n";
    return {std::move(body), "multipart/form-data; boundary=" + boundary};
}

void PostAvatar(const std::string& url, const engine::image::Image& picture, const engine::Component& owner,
                std::function<void(bool ok)> done) {
    UploadForm form = AvatarUploadForm(picture);
    // The size is logged first because the next statement moves the body away.
    engine::Log::Info("Avatar upload of " + std::to_string(form.body.size()) + " bytes");
    engine::web::WebRequest::Post(url, std::move(form.body), form.contentType)
        .Send(owner, [done = std::move(done)](const engine::web::Response& response) {
            if (!response.Succeeded()) {
                // Without an error text the log shows the status code instead.
                engine::Log::Warning("The avatar upload failed: " +
                                     (response.error.empty() ? std::to_string(response.status) : response.error));
                if (done) done(false);
                return;
            }
            engine::Log::Info("Avatar upload answer: " + response.Text());
            if (done) done(true);
        });
}
