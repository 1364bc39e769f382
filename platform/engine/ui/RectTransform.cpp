/*
 * Works out a widget's rect, pivot position and world transform from its anchors, or from the
 * canvas and screen when it sits on a root canvas. Queries such as rect() and LocalToWorld() climb
 * through the parents, while PlaceUnder reuses a parent's result. The sync methods keep the
 * transform's local position and syncedLocal_ equal; LocalAffine reads syncedLocal_, so a sync
 * must come before it.
 */
#include "platform/engine/ui/RectTransform.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Screen.h"

namespace engine::ui {
namespace {

// A nested canvas gives nullptr here, so its anchors lay it out like any other widget.
const Canvas* DrivingCanvas(const RectTransform& rt) {
    const Canvas* canvas = rt.GetComponent<Canvas>();
    return canvas && canvas->isRootCanvas() ? canvas : nullptr;
}

}  // namespace

RectTransform* RectTransform::Parent() const {
    GameObject* p = gameObject().parent();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::ParentRect() const {
    const RectTransform* parent = Parent();
    return parent ? parent->rect() : Rect{};
}

Rect RectTransform::rect() const {
    if (const Canvas* canvas = DrivingCanvas(*this)) return CanvasRect(*canvas);
    return RectIn(ParentRect());
}

// The pivot is fixed at the middle, whatever the component's own pivot, to match the screen centre
// SyncToCanvas uses.
Rect RectTransform::CanvasRect(const Canvas& canvas) { return LocalRect(canvas.canvasSize(), {0.5f, 0.5f}); }

Rect RectTransform::RectIn(const Rect& parentRect) const { return LocalRect(Place(anchoring(), parentRect).size, pivot); }

void RectTransform::SetSize(Vec2 size) { sizeDelta = SizeDeltaFor(anchoring(), ParentRect(), size); }

// Size and position are read under the old anchors and solved again under the new ones, so the
// widget stays in place.
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    Sync();
    const Vec2 keepSize = size();
    const Vec2 keepPosition = localPosition();
    anchorMin = min;
    anchorMax = max;
    SetSize(keepSize);
    SetLocalPosition(keepPosition);
}

void RectTransform::Stretch(float left, float right, float top, float bottom) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {-(left + right), -(top + bottom)};
    // With left 10, right 30 and pivot 0.5, sizeDelta.x is -40 and this x is 5 - 15 = -10: the
    // pivot sits 10 left of the parent's middle.
    anchoredPosition = {left * (1 - pivot.x) - right * pivot.x, bottom * (1 - pivot.y) - top * pivot.y};
}

void RectTransform::Sync() const {
    if (const Canvas* canvas = DrivingCanvas(*this)) SyncToCanvas(*canvas);
    else SyncIn(ParentRect());
}

void RectTransform::SyncToCanvas(const Canvas& canvas) const {
    Vector3& lp = transform().localPosition;
    const float s = canvas.scaleFactor();
    lp = {Screen::width() / 2, Screen::height() / 2, lp.z};
    transform().localScale = {s, s, 1};
    syncedLocal_ = {lp.x, lp.y};
    synced_ = true;
}

void RectTransform::SyncIn(const Rect& parentRect) const {
    Vector3& lp = transform().localPosition;
    // A difference from the last synced value means other code wrote to the transform; it must
    // become the anchored position before Place runs, or the write would be lost. On the first
    // sync there is nothing to compare with, so the anchors win.
    if (synced_ && (lp.x != syncedLocal_.x || lp.y != syncedLocal_.y)) {
        const_cast<RectTransform*>(this)->anchoredPosition = AnchoredPositionFor(anchoring(), parentRect, {lp.x, lp.y});
    }
    const Vec2 pivotPosition = Place(anchoring(), parentRect).pivotPosition;
    lp.x = pivotPosition.x;
    lp.y = pivotPosition.y;
    syncedLocal_ = pivotPosition;
    synced_ = true;
}

Vec2 RectTransform::localPosition() const {
    Sync();
    return syncedLocal_;
}

void RectTransform::SetLocalPosition(Vec2 local) {
    anchoredPosition = AnchoredPositionFor(anchoring(), ParentRect(), local);
    Sync();
}

Vec2 RectTransform::position() const { return LocalToWorld().Apply({0, 0}); }

void RectTransform::SetPosition(Vec2 world) {
    const RectTransform* parent = Parent();
    SetLocalPosition(parent ? parent->LocalToWorld().Inverse().Apply(world) : world);
}

Vec2 RectTransform::localScale() const { return {transform().localScale.x, transform().localScale.y}; }

void RectTransform::SetLocalScale(Vec2 scale) {
    transform().localScale = {scale.x, scale.y, transform().localScale.z};
}

float RectTransform::rotation() const { return transform().localRotation.EulerAngles().z; }

void RectTransform::SetRotation(float degrees) { transform().localRotation = Quaternion::Euler(0, 0, degrees); }

Affine RectTransform::LocalAffine() const {
    return Affine::Translate(syncedLocal_) * Affine::Rotate(rotation()) * Affine::Scale(localScale());
}

Affine RectTransform::LocalToWorld() const {
    Sync();
    const RectTransform* parent = Parent();
    const Affine local = LocalAffine();
    return parent ? parent->LocalToWorld() * local : local;
}

// A walk has to place the parent first. With nullptr the widget is laid out in a default Rect and
// its local transform serves as its world transform.
RectTransform::Placement RectTransform::PlaceUnder(const Placement* parent) const {
    Rect r;
    if (const Canvas* canvas = DrivingCanvas(*this)) {
        SyncToCanvas(*canvas);
        r = CanvasRect(*canvas);
    } else {
        const Rect parentRect = parent ? parent->rect : Rect{};
        SyncIn(parentRect);
        r = RectIn(parentRect);
    }
    const Affine local = LocalAffine();
    return {r, parent ? parent->toWorld * local : local};
}

std::array<Vec2, 4> RectTransform::WorldCorners() const { return Corners(LocalToWorld(), rect()); }

Rect RectTransform::WorldRect() const { return Bounds(WorldCorners()); }

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    // Testing in local space keeps the answer right for a rotated widget, whose WorldRect also
    // covers area outside it.
    return rect().Contains(LocalToWorld().Inverse().Apply(screen));
}

}  // namespace engine::ui
