#pragma once

// Where the desktop keeps pictures, and the picture files found there. A listing never leaves
// its folders: links are not followed, and only regular PNG and JPEG files within the size
// limit are listed.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace gallery {

// The user's pictures folder ($XDG_PICTURES_DIR, else ~/Pictures); it may not exist yet.
std::filesystem::path PicturesFolder();

// The pictures folder and the app's data folder.
std::vector<std::filesystem::path> PictureFolders();

struct PictureFile {
    std::filesystem::path path;  // absolute
    std::string label;           // the path below its folder
};

// The PNG and JPEG files (by name) under `roots`, at most `maxBytes` each and `maxFiles` in
// all, sorted by label.
std::vector<PictureFile> ListPictures(const std::vector<std::filesystem::path>& roots, std::uintmax_t maxBytes,
                                      std::size_t maxFiles = 500);

}  // namespace gallery
