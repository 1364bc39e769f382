#pragma once

// Shares a picture through the device's share sheet: a shot of the whole screen as drawn at
// the end of the current frame, or a given picture. Either is written as a PNG over the same
// file in the user's pictures folder. Failures end the share without a message.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/image/Image.h"

class ScreenShotController : public engine::Component {
public:
    static constexpr const char* kFileName = "shared img.png";
    static constexpr const char* kSubject = "Subject goes here";

    // Set by the build; the user's pictures folder when empty.
    std::string folder;

    engine::Routine TakeScreenShotAndShare(std::string sharetext);
    engine::Routine ShareImage(engine::image::Image ss, std::string sharetext);

private:
    void WriteAndShare(const engine::image::Image& picture, const std::string& sharetext) const;
};
