#pragma once

#include <cstdint>

union SDL_Event;

namespace engine {

// Turns a window's SDL events into the event system's calls (ui::EventSystem::current):
// the left mouse button and the first finger are the pointer, the mouse wheel scrolls what is
// under the mouse, typed text and Backspace go to
// the focused input field, Enter submits it. F2, or shaking the window from side to side,
// shakes the device (Input::Shake). Positions become screen pixels with y up.
class SdlInput {
public:
    // The window's size in its own units and in pixels (they differ on high-density screens).
    void SetGeometry(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
    // True when the event was input and was used.
    bool Handle(const SDL_Event& event);

private:
    bool Pointer(int kind, float x, float y);
    void WindowMoved(int x, int y, std::uint32_t timestamp);

    float scaleX_ = 1;
    float scaleY_ = 1;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    bool touchActive_ = false;
    std::int64_t finger_ = 0;
    // Window shake: the last position, the direction of travel and the reversals seen lately.
    int lastX_ = 0;
    bool haveLast_ = false;
    int direction_ = 0;
    int reversals_ = 0;
    std::uint32_t firstReversal_ = 0;
};

}  // namespace engine
