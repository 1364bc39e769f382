#pragma once

#include "platform/engine/ui/Selectable.h"

namespace engine::ui {

class RectTransform;

// A value between minValue and maxValue set by pressing or dragging along the widget.
// onValueChanged fires only when the value really changes.
class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Event<float> onValueChanged;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    engine::Ref<RectTransform> fillRect;    // stretched from the start to the value
    engine::Ref<RectTransform> handleRect;  // placed at the value

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * n); }

    unsigned HandledPointerEvents() const override { return kDown | kBeginDrag | kDrag; }
    void OnPointerDown(PointerEventData& e) override { FollowPointer(e); }
    void OnDrag(PointerEventData& e) override { FollowPointer(e); }
    void Start() override { UpdateVisuals(); }

protected:
    bool Vertical() const { return direction == Direction::BottomToTop || direction == Direction::TopToBottom; }
    bool Reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
    // Where along the widget the pointer is, 0 at the start of the direction and 1 at its end.
    float PointerFraction(const PointerEventData& e) const;
    virtual void FollowPointer(PointerEventData& e);
    virtual void UpdateVisuals();
    void Set(float v, bool notify);

    float value_ = 0;
};

// A slider over 0..1 whose handle spans `size` of the track: the scroll bars of scroll views.
class Scrollbar : public Slider {
public:
    float size = 0.2f;

protected:
    void FollowPointer(PointerEventData& e) override;
    void UpdateVisuals() override;
};

}  // namespace engine::ui
