/*
 * Adds every step to one running total and works out the delay, loop number and direction afresh
 * from it, so no per-loop state has to be kept in step.
 */
#include "platform/engine/ui/TweenClock.h"

#include <cmath>

namespace engine::ui {

float TweenClock::FinalProgress() const {
    // Two Yoyo loops run forth and back, so they end at progress 0; three end at 1.
    const bool endsBackwards = timing_.loopType == LoopType::Yoyo && timing_.loops > 0 && timing_.loops % 2 == 0;
    return Evaluate(timing_.ease, endsBackwards ? 0.0f : 1.0f);
}

TweenClock::Sample TweenClock::Advance(float dt) {
    elapsed_ += dt > 0 ? dt : 0;
    Sample s;
    const float t = elapsed_ - timing_.delay;
    if (t < 0) return s;
    s.started = true;
    const float d = timing_.duration;
    const bool forever = timing_.loops < 0;
    const int loops = timing_.loops < 1 && !forever ? 1 : timing_.loops;
    if (d <= 0 || (!forever && t >= d * static_cast<float>(loops))) {
        s.eased = FinalProgress();
        s.finished = !forever || d <= 0;
        return s;
    }
    // With duration 2 and Yoyo, t = 2.5 gives loop 1 and local 0.25; odd loops run backwards, so
    // 0.75 is eased.
    const float loopIndex = std::floor(t / d);
    const float local = (t - loopIndex * d) / d;
    const bool backwards = timing_.loopType == LoopType::Yoyo && static_cast<long long>(loopIndex) % 2 == 1;
    s.eased = Evaluate(timing_.ease, backwards ? 1.0f - local : local);
    return s;
}

}  // namespace engine::ui
