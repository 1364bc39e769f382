#pragma once

// A pulse: the widget grows smoothly from its own scale to that scale times `intensity` and
// back, over and over. The depth scale is left alone.

#include "platform/engine/Component.h"

class ScaleAnimator : public engine::Component {
public:
    float intensity = 1.2f;
    float animSpeed = 1;
    bool isScale = true;  // growing, or shrinking back
    float t = 0;          // progress of the current half-pulse
    float startScaleX = 0;
    float startScaleY = 0;
    float endScaleX = 0;
    float endScaleY = 0;

    void Start() override;
    void Update() override;

private:
    void SetScale(float x, float y);
};
