/*
 * Turns plain positions and drag readings into guide lines, cue turns, slider steps and impulse
 * sizes, keeping no state; both guide lines rest on the angle AngleBetweenThreePoints finds at the
 * contact.
 */
#include "games/snooker/table/SnookerAim.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace SNOOKER::aim {
namespace {

Vec2 TurnMinus90(Vec2 v) { return {v.y, -v.x}; }
Vec2 TurnPlus90(Vec2 v) { return {-v.y, v.x}; }

}  // namespace

float AngleBetweenThreePoints(Vec2 a, Vec2 b, Vec2 c) {
    const Vec2 u = a - b, w = c - b;
    const float lu = std::hypot(u.x, u.y), lw = std::hypot(w.x, w.y);
    if (lu <= 0 || lw <= 0) return 0;
    // Rounding can carry the quotient slightly past 1 or -1, where acos gives NaN.
    const float cosine = std::clamp((u.x * w.x + u.y * w.y) / (lu * lw), -1.0f, 1.0f);
    return std::acos(cosine) * 180.0f / std::numbers::pi_v<float>;
}

BallLines LinesAtContact(Vec2 a, Vec2 e, Vec2 p) {
    const Vec2 d = p - e;
    BallLines lines;
    float alpha = AngleBetweenThreePoints(a, e, p + d * 2);
    // Mirroring keeps the factor between 1 and 2: an angle of 60 becomes 120, so the line is 1.33
    // times d.
    if (alpha < 90) alpha = 180 - alpha;
    lines.objectBall = {p, p + d * (alpha / 90)};
    const float beta = AngleBetweenThreePoints(a, e, e + TurnMinus90(d * 2));
    // A straight shot gives a beta of 90 and no length; a beta of 45 gives half of d, turned to
    // the other side.
    const Vec2 end = beta < 90 ? e + TurnPlus90(d) * ((90 - beta) / 90) : e + TurnMinus90(d) * ((beta - 90) / 90);
    lines.cueBall = {e, end};
    return lines;
}

float AimTurn(float h, float v, Vec2 pointer, Vec2 cueBall, float movedWorld) {
    float a = 0;
    if (std::abs(h) > std::abs(v)) {
        a = pointer.y > cueBall.y ? -h : h;
    } else {
        a = pointer.x < cueBall.x ? -v : v;
    }
    // A move of 0.2 gives 20 * 0.05 = 1; from 0.6 upwards the cap of 3 holds.
    return a * std::min(std::max(100 * movedWorld, 0.5f) * 0.05f, 3.0f);
}

int PowerSteps(float sliderY, float startY, float endY) {
    if (endY == startY) return 0;
    return static_cast<int>(std::abs((sliderY - startY) / (endY - startY)) * 50);
}

float SliderPosition(float startY, float endY, float dy) {
    // std::clamp needs endY no greater than startY.
    return std::clamp(startY + dy, endY, startY);
}

Vec2 ClampSpin(Vec2 knob, Vec2 centre) {
    const Vec2 d = knob - centre;
    const float length = std::hypot(d.x, d.y);
    if (length <= kSpinRadius) return knob;
    return centre + d * (kSpinRadius / length);
}

Offset SpinOffset(Vec2 delta) { return {0, -delta.x / 20, -delta.y / 20}; }

float ImpulseScale(int steps, int cuePower) {
    return static_cast<float>(steps) * (static_cast<float>(cuePower + 1) * 0.001f + 0.03f);
}

}  // namespace SNOOKER::aim
