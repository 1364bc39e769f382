#pragma once

#include <string>
#include <string_view>

#include "platform/engine/ui/Geometry.h"

namespace engine {
class GameObject;
}

// Test helpers that drive widgets the way a player does, through the event system: a click
// lands at the centre of the widget's rect and reaches whatever is on top there.
namespace engine::ui::harness {

// The object at `path` ("Canvas/Panel_Login/BTN_Next"), active or not; nullptr when absent.
GameObject* FindByPath(std::string_view path);
Vec2 CenterOf(const GameObject& object);

// Clicks at the widget's centre; true when the click reached the widget (or a child of it).
bool Click(std::string_view path);
bool Click(GameObject& object);
// Focuses the field by a click, types, and ends the edit with Enter when `submit` is set.
bool Type(std::string_view path, std::string_view text, bool submit = true);
// Presses at the widget's centre, moves by `delta` in `steps` moves, releases.
bool Drag(std::string_view path, Vec2 delta, int steps = 5);
// The plain text of a label (markup removed), or of an input field's text.
std::string TextOf(std::string_view path);

}  // namespace engine::ui::harness
