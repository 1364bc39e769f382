/*
 * Turns pointer positions into slider and scrollbar values and draws those values by moving
 * anchors. A press or drag becomes a fraction along the widget, then a value through Set, which
 * clamps, stores, redraws and finally notifies. Scrollbar replaces only the pointer mapping and
 * the drawing, because its handle takes up part of the track.
 */
#include "platform/engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

void SpanAlong(RectTransform& rt, bool vertical, float from, float to) {
    if (vertical) {
        rt.anchorMin = {0, from};
        rt.anchorMax = {1, to};
        rt.sizeDelta.y = 0;
    } else {
        rt.anchorMin = {from, 0};
        rt.anchorMax = {to, 1};
        rt.sizeDelta.x = 0;
    }
    rt.anchoredPosition = {vertical ? rt.anchoredPosition.x : 0, vertical ? 0 : rt.anchoredPosition.y};
}

}  // namespace

float Slider::normalizedValue() const {
    return maxValue == minValue ? 0 : (value_ - minValue) / (maxValue - minValue);
}

void Slider::Set(float v, bool notify) {
    // The bounds are sorted first because std::clamp needs low <= high, while minValue may exceed
    // maxValue.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    const bool changed = v != value_;
    value_ = v;
    // Redraws even when the value is unchanged, so a new range or direction shows after any set.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

float Slider::PointerFraction(const PointerEventData& e) const {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return 0;
    const Vec2 local = rt->LocalToWorld().Inverse().Apply(e.position);
    const Rect r = rt->rect();
    // The 1e-6 floor avoids dividing by zero on a widget without extent.
    float f = Vertical() ? (local.y - r.y) / std::max(r.height, 1e-6f) : (local.x - r.x) / std::max(r.width, 1e-6f);
    f = std::clamp(f, 0.0f, 1.0f);
    return Reversed() ? 1 - f : f;
}

void Slider::FollowPointer(PointerEventData& e) {
    if (IsInteractable()) SetNormalizedValue(PointerFraction(e));
}

void Slider::UpdateVisuals() {
    const float n = std::clamp(normalizedValue(), 0.0f, 1.0f);
    const float at = Reversed() ? 1 - n : n;
    // At 0.3 RightToLeft, the fill spans 0.7 to 1.
    if (fillRect) SpanAlong(*fillRect, Vertical(), Reversed() ? at : 0, Reversed() ? 1 : at);
    if (handleRect) SpanAlong(*handleRect, Vertical(), at, at);
}

void Scrollbar::FollowPointer(PointerEventData& e) {
    if (!IsInteractable()) return;
    // The handle's centre follows the pointer, within the room the handle leaves.
    const float room = 1 - size;
    // With size 0.2 and the pointer at 0.3: (0.3 - 0.1) / 0.8 = 0.25, which UpdateVisuals draws
    // from 0.2 to 0.4, centred on 0.3.
    SetNormalizedValue(room <= 0 ? 0 : std::clamp((PointerFraction(e) - size / 2) / room, 0.0f, 1.0f));
}

void Scrollbar::UpdateVisuals() {
    if (!handleRect) return;
    const float n = std::clamp(normalizedValue(), 0.0f, 1.0f);
    const float start = n * (1 - size);
    const float from = Reversed() ? 1 - start - size : start;
    SpanAlong(*handleRect, Vertical(), from, from + size);
}

}  // namespace engine::ui
