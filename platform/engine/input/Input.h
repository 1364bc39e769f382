#pragma once

#include "platform/engine/Math.h"

namespace engine {

// What the device's sensors read, for components that poll them every frame. A desktop has
// no accelerometer: it reads as a phone lying face up, (0, 0, -1) in units of gravity, and
// a shake (a key or a shaken window, see SdlInput) makes it read strong, alternating
// jolts for a moment.
class Input {
public:
    static constexpr float kShakeSeconds = 0.4f;

    static Vector3 acceleration();
    // A fixed reading until ResetAcceleration (tests, tools).
    static void SetAcceleration(Vector3 reading);
    static void ResetAcceleration();
    // Jolts of more than two gravities for `seconds` of unscaled time from now.
    static void Shake(float seconds = kShakeSeconds);
};

}  // namespace engine
