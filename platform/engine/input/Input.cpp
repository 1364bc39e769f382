#include "platform/engine/input/Input.h"

#include <optional>

#include "platform/engine/Time.h"

namespace engine {
namespace {

constexpr Vector3 kAtRest{0, 0, -1};

// The sensor readings: process state of the platform, like the device's.
struct Sensors {
    std::optional<Vector3> fixed;
    double shakeUntil = -1;
};

Sensors& State() {
    static Sensors sensors;
    return sensors;
}

}  // namespace

Vector3 Input::acceleration() {
    const Sensors& s = State();
    if (s.fixed) return *s.fixed;
    if (Time::unscaledTime() < s.shakeUntil) {
        // Side to side, as a hand shakes a phone: about 2.6 g each way.
        const float side = Time::frameCount() % 2 == 0 ? 2.5f : -2.5f;
        return {side, 0.6f, -1};
    }
    return kAtRest;
}

void Input::SetAcceleration(Vector3 reading) { State().fixed = reading; }

void Input::ResetAcceleration() { State() = Sensors{}; }

void Input::Shake(float seconds) { State().shakeUntil = Time::unscaledTime() + seconds; }

}  // namespace engine
