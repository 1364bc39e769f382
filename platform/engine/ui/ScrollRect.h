#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Event.h"
#include "platform/engine/ui/EventSystem.h"

namespace engine::ui {

class RectTransform;
class Scrollbar;

// A scroll view: dragging or the mouse wheel moves `content` inside `viewport` (its own rect
// when unset).
// Normalized position per axis: 0 shows the content's left or bottom end, 1 its right or top.
class ScrollRect : public engine::Component, public PointerHandler {
public:
    enum class MovementType { Unrestricted, Clamped };

    engine::Ref<RectTransform> content;
    engine::Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    engine::Ref<Scrollbar> horizontalScrollbar;
    engine::Ref<Scrollbar> verticalScrollbar;
    Event<Vec2> onValueChanged;
    float scrollSensitivity = 60;  // view units one wheel notch moves the content

    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x) { SetAxis(0, x); }
    void SetVerticalNormalizedPosition(float y) { SetAxis(1, y); }

    void Start() override;
    void LateUpdate() override { UpdateScrollbars(); }
    unsigned HandledPointerEvents() const override { return kBeginDrag | kDrag | kEndDrag | kScroll; }
    void OnDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

private:
    struct Bounds {
        Vec2 viewMin, viewSize, contentMin, contentSize;
    };
    Bounds Measure() const;
    void MoveContent(Vec2 viewDelta);
    float Axis(const Bounds& b, int axis) const;
    void SetAxis(int axis, float value);
    void Clamp();
    void Changed();
    void UpdateScrollbars();
};

}  // namespace engine::ui
