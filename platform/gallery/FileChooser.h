#pragma once

// The desktop's image picker: a page drawn above every screen that lists the picture files of
// its folders, a page of rows at a time, and returns the path of the one clicked. The files
// are only listed here; whoever receives the path still checks the file before decoding it.

#include <filesystem>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/gallery/Folders.h"
#include "platform/gallery/ImagePicker.h"

namespace gallery {

class FileChooser final : public ImagePicker {
public:
    static constexpr const char* kCanvasName = "Canvas_Gallery";
    static constexpr int kRowsPerPage = 8;

    FileChooser(std::vector<std::filesystem::path> folders, std::uintmax_t maxBytes)
        : folders_(std::move(folders)), maxBytes_(maxBytes) {}

    void PickImage(const std::string& mimeType, int maxSize, std::function<void(const std::string&)> done) override;

private:
    void ShowPage(engine::GameObject& canvas, std::size_t first);
    void Finish(const std::string& path);

    std::vector<std::filesystem::path> folders_;
    std::uintmax_t maxBytes_;
    std::vector<PictureFile> files_;
    std::function<void(const std::string&)> done_;
    engine::Ref<engine::GameObject> canvas_;
};

}  // namespace gallery
