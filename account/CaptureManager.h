#pragma once

// The capture page: the front camera's live picture, mirrored like a mirror, and one picture
// taken of it for an avatar. It hands the picture to the screen that opened it (registration
// or the profile page) as the path of a JPEG file. Without a camera the page says so and
// offers no capture button.

#include <memory>
#include <optional>
#include <string>

#include "platform/camera/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/image/Image.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"

class CaptureManager : public engine::Component {
public:
    // Set in the scene.
    engine::Ref<engine::ui::Image> rawImage;
    engine::Ref<engine::ui::Button> BTN_Capture;
    engine::Ref<engine::ui::Text> TXT_Status;  // what the page shows when there is no camera
    engine::Ref<engine::GameObject> ParentObj;  // the screen the picture goes to
    std::shared_ptr<camera::Cameras> cameras;
    // Where captured pictures are written.
    std::string folder;

    std::unique_ptr<camera::Stream> frontCam;
    bool isAvaliableCamera = false;

    void Start() override;
    void Update() override;

    void TakeScreenshot(engine::GameObject* parent);

private:
    void NoCamera(const std::string& line);

    std::optional<engine::image::Image> shown_;  // the preview as drawn: mirrored
    int captures_ = 0;
};
