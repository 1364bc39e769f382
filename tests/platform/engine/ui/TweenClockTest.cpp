/*
 * Checks the timing logic of tweens with hand-fed time steps and no engine. Each Advance adds to
 * the elapsed time and returns a sample, so the order and size of the steps decide the expected
 * values.
 */
#include <gtest/gtest.h>

#include "platform/engine/ui/TweenClock.h"

namespace engine::ui {
namespace {

TweenTiming Linear(float duration) {
    TweenTiming t;
    t.duration = duration;
    t.ease = Ease::Linear;
    return t;
}

TEST(TweenClock, DelayThenProgressThenFinish) {
    TweenTiming timing = Linear(1.0f);
    timing.delay = 0.5f;
    TweenClock clock(timing);
    EXPECT_FALSE(clock.Advance(0.25f).started);
    // The total is 0.75, and time beyond the 0.5 delay counts at once, giving 0.25.
    auto s = clock.Advance(0.5f);
    EXPECT_TRUE(s.started);
    EXPECT_NEAR(s.eased, 0.25f, 1e-6f);
    s = clock.Advance(10.0f);
    EXPECT_TRUE(s.finished);
    EXPECT_FLOAT_EQ(s.eased, 1.0f);
}

TEST(TweenClock, YoyoGoesBackAndEvenLoopsEndAtTheStart) {
    TweenTiming timing = Linear(1.0f);
    timing.loops = 2;
    timing.loopType = LoopType::Yoyo;
    TweenClock clock(timing);
    EXPECT_NEAR(clock.Advance(0.75f).eased, 0.75f, 1e-6f);
    EXPECT_NEAR(clock.Advance(0.5f).eased, 0.75f, 1e-6f);  // 0.25 into the way back
    // The total of 2.25 passes both one-second loops, and the second one ends back at 0.
    const auto end = clock.Advance(1.0f);
    EXPECT_TRUE(end.finished);
    EXPECT_FLOAT_EQ(end.eased, 0.0f);
}

TEST(TweenClock, RestartLoopsAndForever) {
    TweenTiming timing = Linear(1.0f);
    timing.loops = -1;
    TweenClock clock(timing);
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(clock.Advance(0.25f).finished);
    EXPECT_NEAR(clock.Advance(0.0f).eased, 0.0f, 1e-3f);  // 25 s: a loop just restarted
    TweenClock instant(Linear(0.0f));
    // A zero duration finishes on the first Advance, even with no time passed.
    EXPECT_TRUE(instant.Advance(0.0f).finished);
}

}  // namespace
}  // namespace engine::ui
