#pragma once

#include <string>
#include <string_view>

#include "platform/engine/ui/Geometry.h"

namespace engine {
class GameObject;
}

// Test helpers that drive widgets the way a player does, through the event system: a press
// lands at the centre of the widget's rect. A press a player could not make there (the point
// is off the screen, or another widget is on top of it) is not made: the running test fails
// with what is in the way, and the call returns false. A missing path fails the test too.
namespace engine::ui::harness {

// The object at `path` ("Canvas/Panel_Login/BTN_Next"), active or not; nullptr when absent.
GameObject* FindByPath(std::string_view path);
Vec2 CenterOf(const GameObject& object);

// Whether a player could press the widget at its centre now; never fails the test, for
// tests of what covers or hides a widget.
bool CanReach(std::string_view path);
// Clicks at the widget's centre; true when the click was made.
bool Click(std::string_view path);
bool Click(GameObject& object);
// Turns the mouse wheel by `wheel` notches (> 0 up) over the widget's centre.
bool Scroll(std::string_view path, float wheel);
// Focuses the field by a click, types, and ends the edit with Enter when `submit` is set.
bool Type(std::string_view path, std::string_view text, bool submit = true);
// Presses at the widget's centre, moves by `delta` in `steps` moves, releases.
bool Drag(std::string_view path, Vec2 delta, int steps = 5);
// The plain text of a label (markup removed), or of an input field's text.
std::string TextOf(std::string_view path);

}  // namespace engine::ui::harness
