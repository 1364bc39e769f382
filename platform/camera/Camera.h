#pragma once

// The device's cameras as the capture page uses them: list them, open a stream on one at a
// size, and read its newest frame every frame. A desktop webcam faces the user, so every V4L2
// capture device counts as a front camera.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/image/Image.h"

namespace camera {

struct Device {
    std::string path;  // e.g. /dev/video0
    std::string name;
    bool frontFacing = true;
};

class Stream {
public:
    virtual ~Stream() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Degrees the picture must turn to stand upright, and whether it arrives upside down.
    virtual int rotationAngle() const { return 0; }
    virtual bool verticallyMirrored() const { return false; }
    // The newest frame since the last call; none while no new one has arrived.
    virtual std::optional<engine::image::Image> NextFrame() = 0;
};

class Cameras {
public:
    virtual ~Cameras() = default;
    virtual std::vector<Device> List() = 0;
    // None when the device cannot stream.
    virtual std::unique_ptr<Stream> Open(const Device& device, int width, int height) = 0;
};

// The system's cameras: V4L2 capture devices in `folder`.
std::shared_ptr<Cameras> SystemCameras(std::filesystem::path folder = "/dev");

}  // namespace camera
