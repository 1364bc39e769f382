#pragma once

// The avatar picture of the registration and profile screens: a picture file scaled so that
// its shorter side is the avatar's side and cut to the square at its lower-left corner, and the
// upload form that carries it to the backend's upload address.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/image/Image.h"
#include "platform/engine/ui/Graphic.h"

struct AvatarPicture {
    engine::image::Image pixels;  // side x side, rows from the top
    engine::ui::Sprite sprite;    // the same pixels as a texture, pivot in the middle
};

// The picture in the file at `path` at `side` pixels, shown as the texture `textureName`;
// none when the file cannot be read or decoded.
std::optional<AvatarPicture> LoadAvatarPicture(const std::string& path, int side, const std::string& textureName);

// The multipart form body of an avatar upload and its content type.
struct UploadForm {
    std::string body;
    std::string contentType;
};
UploadForm AvatarUploadForm(const engine::image::Image& picture);

// Where a picked picture comes from: the platform's gallery picker. `done` receives the path
// of the chosen image file, or "" when the player cancels.
class PicturePicker {
public:
    virtual ~PicturePicker() = default;
    virtual void PickImage(const std::string& mimeType, int maxSize, std::function<void(const std::string&)> done) = 0;
};

// The picker where the platform has none: the player always cancels.
class NoPicturePicker final : public PicturePicker {
public:
    void PickImage(const std::string&, int, std::function<void(const std::string&)> done) override {
        if (done) done("");
    }
};
