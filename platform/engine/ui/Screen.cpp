#include "platform/engine/ui/Screen.h"

#include <utility>

namespace engine::ui {
namespace {

// The device's screen: process state of the platform, like the engine's clock.
struct ScreenState {
    float width = 1920;
    float height = 1080;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

}  // namespace

float Screen::width() { return State().width; }
float Screen::height() { return State().height; }

void Screen::SetSize(float width, float height) {
    State().width = width;
    State().height = height;
}

Orientation Screen::orientation() {
    return State().height > State().width ? Orientation::Portrait : Orientation::Landscape;
}

void Screen::SetOrientation(Orientation o) {
    if (orientation() != o) std::swap(State().width, State().height);
}

}  // namespace engine::ui
