#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/Device.h"

namespace engine::render {

struct AppOptions {
    bool headless = false;    // frames without a window, sound or drawing
    std::string screenshot;   // draw off-screen (no display needed) and write the last frame here
    long long frames = 0;     // frames to run; 0: until stopped (a screenshot takes at least one)
    int width = 1280;         // the window's or the off-screen target's size, in pixels
    int height = 720;
    std::string title = "Tarmolin";
};

struct AppResult {
    bool ok = true;  // false: the screen could not be made or the screenshot not written
    long long frames = 0;
};

// Runs the app in one of three ways: in a desktop window with sound and input (falling back
// to headless when there is no display), headless, or off-screen for a screenshot. `start`
// runs once the screen exists (it loads the first scene; false stops at once). Frames then
// run until `frames` have run, `stop` turns true or the window is closed. Headless and
// screenshot runs step the fixed frame time; a window steps the measured one.
AppResult RunApp(const AppOptions& options, const std::function<bool()>& start, const std::atomic<bool>* stop = nullptr);

// Turns the screen (ui::Screen) when the app asks the device for another orientation
// (Device::SetOrientation); call once per frame.
class OrientationFollower {
public:
    void Update();

private:
    std::optional<ScreenOrientation> last_;
};

}  // namespace engine::render
