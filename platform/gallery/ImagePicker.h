#pragma once

// The device's image picker as the screens call it: `done` receives the path of the chosen
// image file, or "" when the player cancels.

#include <functional>
#include <string>

namespace gallery {

class ImagePicker {
public:
    virtual ~ImagePicker() = default;
    virtual void PickImage(const std::string& mimeType, int maxSize, std::function<void(const std::string&)> done) = 0;
};

// The picker where the platform has none: the player always cancels.
class NoImagePicker final : public ImagePicker {
public:
    void PickImage(const std::string&, int, std::function<void(const std::string&)> done) override {
        if (done) done("");
    }
};

}  // namespace gallery
