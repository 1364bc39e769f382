/*
 * Turns a capture of the screen or a caller's image into a PNG file and hands its path to the
 * share sheet. Both routines wait one frame and then meet in WriteAndShare, which does the
 * encoding, writing and sharing.
 */
#include "account/ScreenShotController.h"

#include <filesystem>
#include <fstream>

#include "platform/engine/Log.h"
#include "platform/engine/render/Renderer.h"
#include "platform/gallery/Folders.h"
#include "platform/share/Share.h"

// The text is taken by value because the routine goes on after its caller has returned; a
// reference could dangle across the wait.
engine::Routine ScreenShotController::TakeScreenShotAndShare(std::string sharetext) {
    // The frame loop draws after the routines run: one frame later the whole frame is drawn.
    co_await engine::NextFrame{};
    engine::render::Renderer* renderer = engine::render::Renderer::Active();
    if (!renderer) co_return;
    const engine::render::Picture shot = renderer->Capture();
    engine::image::Image picture(shot.width, shot.height);
    for (std::size_t i = 0; i < shot.rgba.size(); ++i) {
        std::uint8_t* p = picture.rgba.data() + i * 4;
        // Each pixel is unpacked from the top byte down: 0x11223344 gives 0x11, 0x22, 0x33, and
        // the low byte is dropped in favour of 255.
        const std::uint32_t px = shot.rgba[i];
        p[0] = static_cast<std::uint8_t>(px >> 24), p[1] = static_cast<std::uint8_t>(px >> 16), p[2] = static_cast<std::uint8_t>(px >> 8);
        p[3] = 255;  // the screen has no transparency
    }
    WriteAndShare(picture, sharetext);
}

engine::Routine ScreenShotController::ShareImage(engine::image::Image ss, std::string sharetext) {
    co_await engine::NextFrame{};
    WriteAndShare(ss, sharetext);
}

void ScreenShotController::WriteAndShare(const engine::image::Image& picture, const std::string& sharetext) const {
    const auto png = engine::image::EncodePng(picture);
    // Leaving before the file is opened keeps the previous picture from being truncated.
    if (png.empty()) return;
    const std::filesystem::path dir = folder.empty() ? gallery::PicturesFolder() : std::filesystem::path(folder);
    std::error_code error;
    // With an error code the call does not throw; if the folder is still missing, opening the file
    // fails and the stream check below ends the share.
    std::filesystem::create_directories(dir, error);
    const std::filesystem::path path = dir / kFileName;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out) return;
    // Closed before sharing, so that buffered bytes are in the file when it is read.
    out.close();
    engine::Log::Info("Screenshot written to " + path.string());
    share::ShareFile(path.string(), kSubject, sharetext);
}
