/*
 * Runs a live camera preview and turns its latest frame into a JPEG file. Start opens the camera
 * and raises isAvaliableCamera; while that flag is down, Update does nothing. An Update that gets
 * a frame mirrors it into shown_, which feeds both the preview texture and the file.
 * TakeScreenshot drops the flag, encodes shown_ and passes the path to a component on the parent.
 */
#include "account/CaptureManager.h"

#include <filesystem>
#include <fstream>

#include "account/Normal_Profile.h"
#include "core/ResgisterManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/render/TextureStore.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Screen.h"

namespace {
constexpr const char* kPreviewTexture = "camera_preview";

// Fills each pixel from the column counted from the other edge: in a row 640 wide, x = 0 takes
// column 639 and x = 639 takes column 0.
engine::image::Image MirroredAcross(const engine::image::Image& image) {
    engine::image::Image out(image.width, image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) std::copy_n(image.Pixel(image.width - 1 - x, y), 4, out.Pixel(x, y));
    return out;
}
}  // namespace

void CaptureManager::Start() {
    if (BTN_Capture) {
        // Hidden until the camera has opened, so every early return below leaves it hidden.
        BTN_Capture->gameObject().SetActive(false);
        BTN_Capture->onClick.AddListener(engine::ui::OwnedBy(*this), [this] { TakeScreenshot(ParentObj.get()); });
    }
    const std::vector<camera::Device> devices = cameras ? cameras->List() : std::vector<camera::Device>{};
    if (devices.empty()) return NoCamera("No Camera deveice");
    const camera::Device* front = nullptr;
    // There is no break, so of several front cameras the last one listed is used.
    for (const camera::Device& device : devices)
        if (device.frontFacing) front = &device;
    if (front)
        frontCam = cameras->Open(*front, static_cast<int>(engine::ui::Screen::width()), static_cast<int>(engine::ui::Screen::height()));
    // Covers both a list without a front camera and an Open that gave nothing.
    if (!frontCam) return NoCamera("Unable to find front camera!");
    if (rawImage) rawImage->preserveAspect = true;
    isAvaliableCamera = true;
    if (BTN_Capture) BTN_Capture->gameObject().SetActive(true);
}

void CaptureManager::NoCamera(const std::string& line) {
    engine::Log::Info(line);
    if (TXT_Status) TXT_Status->text = line;
}

void CaptureManager::Update() {
    if (!isAvaliableCamera || !frontCam) return;
    if (auto frame = frontCam->NextFrame()) {
        // Mirrored in the pixels as the player sees them, so the capture is what was on screen.
        shown_ = MirroredAcross(*frame);
        // Swaps row y with row height - 1 - y, and stops halfway because going on would swap them
        // back. With height 5, rows 0 and 4 and rows 1 and 3 change places and row 2 stays.
        if (frontCam->verticallyMirrored())
            for (int y = 0; y < shown_->height / 2; ++y)
                std::swap_ranges(shown_->Pixel(0, y), shown_->Pixel(0, y) + shown_->width * 4, shown_->Pixel(0, shown_->height - 1 - y));
        engine::render::TextureStore::AddPixels(kPreviewTexture, shown_->width, shown_->height, engine::image::PackedPixels(*shown_));
        if (rawImage) rawImage->sprite = engine::render::TextureStore::MakeSprite(kPreviewTexture);
    }
    if (auto* rect = rawImage ? rawImage->gameObject().GetComponent<engine::ui::RectTransform>() : nullptr)
        rect->SetRotation(static_cast<float>(frontCam->rotationAngle()));
}

void CaptureManager::TakeScreenshot(engine::GameObject* parent) {
    isAvaliableCamera = false;
    if (BTN_Capture) BTN_Capture->gameObject().SetActive(false);
    // Empty when the button is tapped before the first frame has arrived.
    if (!shown_) return engine::Log::Warning("No camera picture to capture");
    const std::filesystem::path dir = folder.empty() ? engine::Application::persistentDataPath() : folder;
    const std::filesystem::path path = dir / ("capture_" + std::to_string(++captures_) + ".jpg");
    const auto jpeg = engine::image::EncodeJpeg(*shown_);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
    // A failed open leaves the stream failed too, so this one test covers it, and the parent gets
    // no path.
    if (!out) return engine::Log::Warning("The captured picture could not be written: " + path.string());
    out.close();
    engine::Log::Info("Result - Texture resolution: " + std::to_string(shown_->width) + " x " + std::to_string(shown_->height) +
                      "\nSaved at: " + path.string());
    if (!parent) return;
    // Registration comes first: a parent with both components gets the picture only there.
    if (auto* registration = parent->GetComponent<ResgisterManager>()) return registration->GetPictureFromCamera(path.string());
    if (auto* profile = parent->GetComponent<Normal_Profile>()) profile->SetAndSaveImage(path.string());
}
