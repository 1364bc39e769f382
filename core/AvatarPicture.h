#pragma once

// The avatar picture of the registration and profile screens: a picture file scaled so that
// its shorter side is the avatar's side and cut to the square at its lower-left corner, and the
// upload form that carries it to the backend's upload address.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/image/Image.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/gallery/ImagePicker.h"

struct AvatarPicture {
    engine::image::Image pixels;  // side x side, rows from the top
    engine::ui::Sprite sprite;    // the same pixels as a texture, pivot in the middle
};

// Picture files are checked before they are decoded: their size in bytes, and their sides as
// the header gives them.
inline constexpr std::uintmax_t kMaxPictureFileBytes = 8u << 20;
inline constexpr int kMaxPictureSide = 6000;

// The picture in the file at `path` at `side` pixels, shown as the texture `textureName`;
// none when the file is too large, not a PNG or JPEG, or cut short.
std::optional<AvatarPicture> LoadAvatarPicture(const std::string& path, int side, const std::string& textureName);

// The multipart form body of an avatar upload and its content type.
struct UploadForm {
    std::string body;
    std::string contentType;
};
UploadForm AvatarUploadForm(const engine::image::Image& picture);

// Posts `picture` as the avatar upload to the backend's upload address `url` and logs the
// answer; `done` learns whether the post went through. The backend's upload-complete message
// reports the stored upload.
void PostAvatar(const std::string& url, const engine::image::Image& picture, const engine::Component& owner,
                std::function<void(bool ok)> done);

// Where a picked picture comes from: the platform's gallery picker.
using PicturePicker = gallery::ImagePicker;
using NoPicturePicker = gallery::NoImagePicker;
