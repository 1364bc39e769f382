#pragma once

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Theme.h"

// Shorthands for scene builders and tests: each makes a named object with the components a
// widget of that kind carries, so builders read as a list of widgets. Colours, sizes and
// fonts left out come from Theme::Current().
namespace engine::ui {

// Where a widget sits in its parent.
struct Box {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{};
    Vec2 size{100, 100};
};

// A fixed size around a point offset from the parent's centre.
inline Box Centre(float width, float height, float x = 0, float y = 0) { return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, y}, {width, height}}; }
// Stretched over the parent, inset on every side.
inline Box Fill(float inset = 0) { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * inset, -2 * inset}}; }

RectTransform& Place(GameObject& object, const Box& box);

// A root canvas of the active scene with its scaler's reference resolution.
GameObject& CreateCanvas(const std::string& name, Vec2 referenceResolution = kLandscape, int sortingOrder = 0);
// A rect with no graphic, for grouping and rows: a click on it reaches whatever lies under it.
GameObject& MakePassThroughPanel(GameObject& parent, const std::string& name, const Box& box = Fill());
// A coloured rect that catches the pointer: nothing under it can be clicked through it (a
// clear colour makes an invisible click guard).
GameObject& MakeBlockingPanel(GameObject& parent, const std::string& name, const Box& box = Fill(),
                              Color color = Theme::Current().dialog);
GameObject& CreateImage(GameObject& parent, const std::string& name, const Box& box,
                        Color color = Theme::Current().image);
// A label; it never catches the pointer, so it does not hide the widget it sits on.
GameObject& CreateText(GameObject& parent, const std::string& name, const Box& box, std::string text = {},
                       float fontSize = Theme::Current().label.size);
// An image with a button and a child label "Text".
GameObject& CreateButton(GameObject& parent, const std::string& name, const Box& box, std::string label = {});
// An image with a toggle and a check mark child "Checkmark".
GameObject& CreateToggle(GameObject& parent, const std::string& name, const Box& box, bool isOn = false);
// An image with an input field, a label "Text" and a placeholder "Placeholder".
GameObject& CreateInputField(GameObject& parent, const std::string& name, const Box& box,
                             ContentType type = ContentType::Standard, std::string placeholder = {});

}  // namespace engine::ui
