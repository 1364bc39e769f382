/*
 * Maps a tween's linear progress to eased progress. Evaluate clamps the input, settles the linear
 * case and the end point itself, then finds the family's "in" curve and applies it directly,
 * mirrored, or as two half-size copies. The lookup relies on the order of the Ease values matching
 * the table of curves.
 */
#include "platform/engine/ui/Easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::ui {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;

using Curve = float (*)(float);

float Power(float t, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}

float InSine(float t) { return 1.0f - std::cos(t * kPi / 2.0f); }
// The power alone would give about 0.001 at 0, so the start is pinned to 0.
float InExpo(float t) { return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f); }
float InCirc(float t) { return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t)); }
// Ends at 1 whatever kBack is, since (kBack + 1) - kBack = 1.
float InBack(float t) { return (kBack + 1.0f) * t * t * t - kBack * t * t; }
float InElastic(float t) {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * (2.0f * kPi / 3.0f));
}
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    auto arc = [](float u, float top) { return n * u * u + top; };
    if (t < 2.0f / d) return arc(t - 1.5f / d, 0.75f);
    if (t < 2.5f / d) return arc(t - 2.25f / d, 0.9375f);
    return arc(t - 2.625f / d, 0.984375f);
}
float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }

// Every family is written once as its "in" curve; out and in-out follow by symmetry.
float Out(Curve in, float t) { return 1.0f - in(1.0f - t); }
// At 0.25 this is in(0.5) / 2, at 0.75 it is 1 - in(0.5) / 2.
float InOut(Curve in, float t) {
    return t < 0.5f ? in(2.0f * t) / 2.0f : 1.0f - in(2.0f - 2.0f * t) / 2.0f;
}

template <int N>
float InPow(float t) { return Power(t, N); }

// Not for Linear, whose index would be -1. OutCubic has index 4: family 4 / 3 = 1, InPow<3>, and
// variant 4 % 3 = 1, out.
Curve InCurve(Ease ease, int& variant) {
    static constexpr Curve kFamilies[] = {InPow<2>, InPow<3>, InPow<4>, InPow<5>, InSine,
                                          InExpo,   InCirc,   InBack,   InElastic, InBounce};
    const int index = static_cast<int>(ease) - static_cast<int>(Ease::InQuad);
    variant = index % 3;
    return kFamilies[index / 3];
}

}  // namespace

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (ease == Ease::Linear) return t;
    if (t >= 1.0f) return 1.0f;
    int variant = 0;
    const Curve in = InCurve(ease, variant);
    switch (variant) {
        case 0: return in(t);
        case 1: return Out(in, t);
        default: return InOut(in, t);
    }
}

}  // namespace engine::ui
