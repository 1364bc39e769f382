#include "core/ui/ScaleAnimator.h"

#include <algorithm>

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace {

// Cubic ease in and out between two values, with the progress clamped to 0..1.
float SmoothStep(float from, float to, float progress) {
    const float p = std::clamp(progress, 0.0f, 1.0f);
    const float eased = -2 * p * p * p + 3 * p * p;
    return to * eased + from * (1 - eased);
}

// A half-pulse lasts two thirds of a second at speed 1.
constexpr float kPulseRate = 1.5f;

}  // namespace

void ScaleAnimator::Start() {
    startScaleX = transform().localScale.x;
    startScaleY = transform().localScale.y;
    endScaleX = startScaleX * intensity;
    endScaleY = startScaleY * intensity;
}

void ScaleAnimator::Update() {
    // The unscaled step is the frame's duration divided by the time scale, and stays defined
    // when the game is paused at a time scale of 0.
    t += animSpeed * engine::Time::unscaledDeltaTime() * kPulseRate;
    const float scaleX = transform().localScale.x;
    if (isScale) {
        if (scaleX < endScaleX) {
            SetScale(SmoothStep(startScaleX, endScaleX, t), SmoothStep(startScaleY, endScaleY, t));
        } else {
            isScale = false;
            t = 0;
        }
    } else if (scaleX > startScaleX) {
        SetScale(SmoothStep(endScaleX, startScaleX, t), SmoothStep(endScaleY, startScaleY, t));
    } else {
        isScale = true;
        t = 0;
    }
}

void ScaleAnimator::SetScale(float x, float y) {
    transform().localScale.x = x;
    transform().localScale.y = y;
}
