#pragma once

#include "platform/engine/ui/Easing.h"

namespace engine::ui {

enum class LoopType { Restart, Yoyo };

struct TweenTiming {
    float duration = 0;
    float delay = 0;
    Ease ease = kDefaultEase;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
};

// The time side of a tween: delay, loops, yoyo and easing turned into the eased progress to
// apply after each step. Free of targets so that it can be tested alone.
class TweenClock {
public:
    struct Sample {
        bool started = false;  // the delay has passed
        float eased = 0;       // eased progress of the current loop
        bool finished = false;
    };

    explicit TweenClock(TweenTiming timing) : timing_(timing) {}

    Sample Advance(float dt);
    // The progress of the tween's end, as completing it at once applies.
    float FinalProgress() const;
    const TweenTiming& Timing() const { return timing_; }
    float Elapsed() const { return elapsed_; }

private:
    TweenTiming timing_;
    float elapsed_ = 0;
};

}  // namespace engine::ui
