/*
 * Sets item sizes each frame from the distance to the screen's centre. Start has to run first,
 * because it stores the item's own size and the enlarged one; Update works from these two and not
 * from the current size, so growth does not build up.
 */
#include "core/ui/ModeItem.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Screen.h"

namespace {

using engine::ui::RectTransform;
using engine::ui::Vec2;

constexpr float kZoom = 1.5f;

RectTransform& Rect(const engine::Component& item) { return *item.gameObject().GetComponent<RectTransform>(); }

}  // namespace

void ModeItem::Start() {
    normalSize = Rect(*this).size();
    zoomSize = {normalSize.x * kZoom, normalSize.y * kZoom};
    screen_width = engine::ui::Screen::width();
}

void ModeItem::Update() {
    RectTransform& rect = Rect(*this);
    const float half = screen_width * 0.5f;
    const float d = std::abs(rect.position().x - half);
    // An item centred off the screen keeps its last size, and a screen without width would divide
    // by zero below.
    if (d > half || half <= 0) return;
    // Runs from 0 at the edge to 1 in the middle: at x 250 on a screen 1000 wide it is 0.5, and an
    // item 200 wide becomes 250.
    const float near = (half - d) / half;
    rect.SetSize({normalSize.x + (zoomSize.x - normalSize.x) * near, normalSize.y + (zoomSize.y - normalSize.y) * near});
}

void ModeItem_Vertical::Start() {
    normalSize = Rect(*this).size();
    zoomSize = {normalSize.x * kZoom, normalSize.y * kZoom};
}

void ModeItem_Vertical::Update() {
    RectTransform& rect = Rect(*this);
    // World space has its origin at the screen's bottom-left corner: the distance to the
    // centre line is measured from the screen's middle.
    const float a = std::abs(rect.position().y - engine::ui::Screen::height() * 0.5f);
    // An item 220 high grows to 330, so the limit is 55; there 330 - 110 gives 220 again and the
    // height changes without a jump.
    if (a > (zoomSize.y - normalSize.y) * 0.5f) return;
    rect.SetSize({zoomSize.x - 2 * a, zoomSize.y - 2 * a});
}
