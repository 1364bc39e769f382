/*
 * Handle takes each SDL event, converts positions to screen pixels and passes the input to the
 * current ui::EventSystem. SetGeometry has to supply the sizes first, since both the flip to y-up
 * and the finger positions depend on them. Window moves go to WindowMoved instead, which counts
 * turns of direction across calls and ends in Input::Shake. Pointer, wheel and text input reports
 * false while there is no event system.
 */
#include "platform/engine/input/SdlInput.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/engine/input/Input.h"
#include "platform/engine/ui/EventSystem.h"

namespace engine {
namespace {

enum Kind { kDown, kMove, kUp };

// A shake is three turns of direction, each after a sizeable move, within 0.8 seconds.
constexpr int kShakeMinStep = 12;
constexpr int kShakeReversals = 3;
constexpr std::uint32_t kShakeWindowMs = 800;

}  // namespace

void SdlInput::SetGeometry(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    // Mouse positions arrive in window units: a window 800 wide with 1600 pixels gives a scale of
    // 2. A window without size falls back to 1 instead of dividing by zero.
    scaleX_ = windowWidth > 0 ? static_cast<float>(pixelWidth) / static_cast<float>(windowWidth) : 1;
    scaleY_ = windowHeight > 0 ? static_cast<float>(pixelHeight) / static_cast<float>(windowHeight) : 1;
    pixelWidth_ = pixelWidth;
    pixelHeight_ = pixelHeight;
}

bool SdlInput::Pointer(int kind, float x, float y) {
    ui::EventSystem* events = ui::EventSystem::current.get();
    if (!events) return false;
    // SDL counts y from the top: at a height of 600, y = 50 becomes 550.
    const float py = static_cast<float>(pixelHeight_) - y;
    if (kind == kDown) events->PointerDown(x, py);
    else if (kind == kMove) events->PointerMove(x, py);
    else events->PointerUp(x, py);
    return true;
}

bool SdlInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as fingers too; their mouse copies would press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            return Pointer(e.type == SDL_MOUSEBUTTONDOWN ? kDown : kUp, static_cast<float>(e.button.x) * scaleX_,
                           static_cast<float>(e.button.y) * scaleY_);
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            return Pointer(kMove, static_cast<float>(e.motion.x) * scaleX_, static_cast<float>(e.motion.y) * scaleY_);
        case SDL_MOUSEWHEEL: {
            ui::EventSystem* events = ui::EventSystem::current.get();
            if (!events || e.wheel.which == SDL_TOUCH_MOUSEID) return false;
            // With a flipped wheel SDL reports the opposite sign; negating it makes both kinds
            // scroll alike.
            const float turn = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
            events->Scroll(static_cast<float>(e.wheel.mouseX) * scaleX_,
                           static_cast<float>(pixelHeight_) - static_cast<float>(e.wheel.mouseY) * scaleY_, turn);
            return true;
        }
        case SDL_FINGERDOWN:
            // Further fingers are ignored until the followed one lifts.
            if (touchActive_) return false;
            touchActive_ = true;
            finger_ = e.tfinger.fingerId;
            // Finger positions are fractions of the window, so they take the pixel size and not
            // the scale: 0.5 of 1600 is 800.
            return Pointer(kDown, e.tfinger.x * static_cast<float>(pixelWidth_), e.tfinger.y * static_cast<float>(pixelHeight_));
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (!touchActive_ || e.tfinger.fingerId != finger_) return false;
            const bool up = e.type == SDL_FINGERUP;
            // Released before the pointer call, so the next finger is accepted even when no event
            // system was there to hear this one lift.
            if (up) touchActive_ = false;
            return Pointer(up ? kUp : kMove, e.tfinger.x * static_cast<float>(pixelWidth_),
                           e.tfinger.y * static_cast<float>(pixelHeight_));
        }
        case SDL_TEXTINPUT:
            if (!ui::EventSystem::current) return false;
            ui::EventSystem::current->TypeText(e.text.text);
            return true;
        case SDL_KEYDOWN: {
            const SDL_Keycode key = e.key.keysym.sym;
            // Handled ahead of the event system lookup, so that a shake works without any UI.
            if (key == SDLK_F2) {
                Input::Shake();
                return true;
            }
            ui::EventSystem* events = ui::EventSystem::current.get();
            if (!events) return false;
            if (key == SDLK_BACKSPACE) events->Backspace();
            else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) events->Submit();
            else return false;
            return true;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event != SDL_WINDOWEVENT_MOVED) return false;
            WindowMoved(e.window.data1, e.window.data2, e.window.timestamp);
            return true;
        default:
            return false;
    }
}

void SdlInput::WindowMoved(int x, int, std::uint32_t timestamp) {
    // The first position is only a baseline; there is no earlier one to measure from.
    if (!haveLast_) {
        haveLast_ = true;
        lastX_ = x;
        return;
    }
    const int step = x - lastX_;
    // lastX_ stays put for a small step, so slow drags add up: from 100, moves to 105 and 110 are
    // passed over, and 115 counts as a step of 15.
    if (std::abs(step) < kShakeMinStep) return;
    lastX_ = x;
    const int dir = step > 0 ? 1 : -1;
    // direction_ is 0 until the first sizeable move, which therefore is no turn.
    if (direction_ != 0 && dir != direction_) {
        // The time runs from the first turn of the series. Turns at 1000, 1300 and 1700 ms make a
        // shake; at 1000, 1500 and 1900 the last is 900 ms late and becomes the first of a new
        // series. The unsigned difference stays right when the millisecond counter wraps.
        if (reversals_ == 0 || timestamp - firstReversal_ > kShakeWindowMs) {
            reversals_ = 0;
            firstReversal_ = timestamp;
        }
        if (++reversals_ >= kShakeReversals) {
            Input::Shake();
            reversals_ = 0;
        }
    }
    direction_ = dir;
}

}  // namespace engine
