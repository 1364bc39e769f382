#pragma once

#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/ui/Layout.h"

namespace engine::ui {

class Canvas;

// The rectangle of a widget inside its parent's: anchors (fractions of the parent rect),
// pivot (fraction of its own rect), anchored position (pivot offset from the anchor point)
// and size delta (size beyond what the anchors span). Scale and z-rotation are the object's
// transform's; the transform's local position is kept equal to the pivot's position in the
// parent (and a position written to the transform directly is taken back as the anchored
// position), so engine code that moves transforms moves widgets too. World space is screen
// pixels, y up, origin bottom-left.
class RectTransform : public engine::Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    // The RectTransform of the parent object, if any.
    RectTransform* Parent() const;

    // Local rect: the pivot is the origin.
    Rect rect() const;
    Vec2 size() const { return rect().Size(); }
    void SetSize(Vec2 size);
    void SetAnchors(Vec2 min, Vec2 max);
    // Stretches over the parent with the given insets from each side.
    void Stretch(float left = 0, float right = 0, float top = 0, float bottom = 0);

    Vec2 localPosition() const;
    void SetLocalPosition(Vec2 local);
    Vec2 position() const;  // the pivot in world space
    void SetPosition(Vec2 world);
    Vec2 localScale() const;
    void SetLocalScale(Vec2 scale);
    float rotation() const;  // z, degrees
    void SetRotation(float degrees);

    Affine LocalToWorld() const;
    // The rect and the local-to-world transform, for a walk down the tree that has its
    // parent's already (nullptr where the parent object has none): rect() and LocalToWorld()
    // each climb to the root, which a walk over every widget would pay at every level.
    struct Placement {
        Rect rect;
        Affine toWorld;
    };
    Placement PlaceUnder(const Placement* parent) const;
    std::array<Vec2, 4> WorldCorners() const;
    Rect WorldRect() const;
    bool ContainsScreenPoint(Vec2 screen) const;

    Anchoring anchoring() const { return {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta}; }

    // Brings the transform's local position in line with the anchors (taking a direct write
    // to the transform as the new anchored position first).
    void Sync() const;

private:
    Rect ParentRect() const;
    static Rect CanvasRect(const Canvas& canvas);
    Rect RectIn(const Rect& parentRect) const;
    void SyncIn(const Rect& parentRect) const;
    void SyncToCanvas(const Canvas& canvas) const;
    Affine LocalAffine() const;

    mutable Vec2 syncedLocal_{};
    mutable bool synced_ = false;
};

}  // namespace engine::ui
