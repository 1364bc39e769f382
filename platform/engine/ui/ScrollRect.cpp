/*
 * Moves the content rect under a viewport and converts between its offset and a 0 to 1 position
 * per axis. Drag and wheel input go through MoveContent, while scrollbars and position setters go
 * through SetAxis; both measure in the viewport's space, move the content with MoveBy and end in
 * Changed. Changed refreshes the scrollbars before listeners hear of the new position.
 */
#include "platform/engine/ui/ScrollRect.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"

namespace engine::ui {
namespace {

float Get(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

const RectTransform* ViewOf(const ScrollRect& s) {
    return s.viewport ? s.viewport.get() : s.GetComponent<RectTransform>();
}

// Moves a rect by a delta given in the viewport's space.
void MoveBy(RectTransform& target, const RectTransform& view, Vec2 viewDelta) {
    // ApplyVector leaves translation out, as a delta has no origin. The delta goes through world
    // space into the space of the target's parent, where anchoredPosition is measured.
    const Vec2 world = view.LocalToWorld().ApplyVector(viewDelta);
    const RectTransform* parent = target.Parent();
    const Vec2 local = parent ? parent->LocalToWorld().Inverse().ApplyVector(world) : world;
    target.anchoredPosition = target.anchoredPosition + local;
}

}  // namespace

ScrollRect::Bounds ScrollRect::Measure() const {
    Bounds b{};
    const RectTransform* view = ViewOf(*this);
    // The zero bounds returned here read as position 0 and a full-size scrollbar handle.
    if (!view || !content) return b;
    const Rect viewRect = view->rect();
    const Affine toView = view->LocalToWorld().Inverse();
    auto corners = content->WorldCorners();
    for (auto& c : corners) c = toView.Apply(c);
    const Rect contentRect = ui::Bounds(corners);
    return {viewRect.Min(), viewRect.Size(), contentRect.Min(), contentRect.Size()};
}

// With a view from 0 to 100 and content from -50 to 250, 200 units are hidden and the result is 50
// / 200 = 0.25. Content dragged past an end gives a value below 0 or above 1, which Clamp relies
// on.
float ScrollRect::Axis(const Bounds& b, int axis) const {
    const float hidden = Get(b.contentSize, axis) - Get(b.viewSize, axis);
    // Content that fits would divide by zero or a negative number, so it reports one end or the
    // other.
    if (hidden <= 0.001f) return Get(b.viewMin, axis) > Get(b.contentMin, axis) ? 1.0f : 0.0f;
    return (Get(b.viewMin, axis) - Get(b.contentMin, axis)) / hidden;
}

Vec2 ScrollRect::normalizedPosition() const {
    const Bounds b = Measure();
    return {Axis(b, 0), Axis(b, 1)};
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    SetAxis(0, p.x);
    SetAxis(1, p.y);
}

void ScrollRect::SetAxis(int axis, float value) {
    const RectTransform* view = ViewOf(*this);
    if (!view || !content) return;
    const Bounds b = Measure();
    const float hidden = Get(b.contentSize, axis) - Get(b.viewSize, axis);
    if (hidden <= 0.001f) return;
    Vec2 delta{};
    // Solves Axis for the content's position: in the example there, value 0.75 gives 0 - 150 + 50
    // = -100, moving the content's start from -50 to -150.
    At(delta, axis) = Get(b.viewMin, axis) - value * hidden - Get(b.contentMin, axis);
    if (Get(delta, axis) == 0) return;
    MoveBy(*content, *view, delta);
    Changed();
}

void ScrollRect::OnDrag(PointerEventData& e) {
    const RectTransform* view = ViewOf(*this);
    // The inverse transform undoes the canvas scale, so the content keeps up with the pointer.
    if (view) MoveContent(view->LocalToWorld().Inverse().ApplyVector(e.delta));
}

// Turning the wheel up brings the content's top into view: the content moves down.
void ScrollRect::OnScroll(PointerEventData& e) {
    const Vec2 turn = e.scrollDelta * scrollSensitivity;
    // The wheel drives the horizontal axis only when vertical is off.
    MoveContent(vertical ? Vec2{0, -turn.y} : Vec2{-turn.y, 0});
}

void ScrollRect::MoveContent(Vec2 delta) {
    const RectTransform* view = ViewOf(*this);
    if (!view || !content) return;
    const Bounds b = Measure();
    const bool axisOn[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        const bool scrollable = Get(b.contentSize, axis) > Get(b.viewSize, axis);
        // A switched-off axis stays put in both modes; content that fits is held still only when
        // clamped.
        if (!axisOn[axis] || (movementType == MovementType::Clamped && !scrollable)) At(delta, axis) = 0;
    }
    MoveBy(*content, *view, delta);
    // Clamping needs the moved position, so it follows the move. Its SetAxis calls Changed too, so
    // one drag can notify listeners more than once.
    Clamp();
    Changed();
}

void ScrollRect::Clamp() {
    if (movementType != MovementType::Clamped) return;
    const Vec2 n = normalizedPosition();
    for (int axis = 0; axis < 2; ++axis) {
        const float v = Get(n, axis);
        if (v < 0 || v > 1) SetAxis(axis, std::clamp(v, 0.0f, 1.0f));
    }
}

void ScrollRect::Changed() {
    UpdateScrollbars();
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::UpdateScrollbars() {
    const Bounds b = Measure();
    Scrollbar* bars[2] = {horizontalScrollbar.get(), verticalScrollbar.get()};
    for (int axis = 0; axis < 2; ++axis) {
        if (!bars[axis]) continue;
        const float contentSize = Get(b.contentSize, axis);
        // The handle shows the visible share: a view of 100 over content of 300 gives about 0.33.
        bars[axis]->size = contentSize > 0 ? std::clamp(Get(b.viewSize, axis) / contentSize, 0.0f, 1.0f) : 1.0f;
        // Setting the value without notifying keeps this update from coming back through the
        // listeners added in Start.
        bars[axis]->SetValueWithoutNotify(std::clamp(Axis(b, axis), 0.0f, 1.0f));
    }
}

// A scrollbar assigned after this runs is still updated by UpdateScrollbars, but moving it does
// not scroll the content.
void ScrollRect::Start() {
    if (horizontalScrollbar) {
        horizontalScrollbar->onValueChanged.AddListener(OwnedBy(*this), [this](float v) { SetAxis(0, v); });
    }
    if (verticalScrollbar) {
        verticalScrollbar->onValueChanged.AddListener(OwnedBy(*this), [this](float v) { SetAxis(1, v); });
    }
    UpdateScrollbars();
}

}  // namespace engine::ui
