#pragma once

// A spinner: the widget turns about the axis facing the viewer at a steady rate. The angle is
// taken from the game clock each frame, so it does not drift with the frame rate.

#include "platform/engine/Component.h"

class Rotator : public engine::Component {
public:
    int speed = 40;  // degrees per second
    int dir = 1;     // 1 or -1

    void Update() override;
};
