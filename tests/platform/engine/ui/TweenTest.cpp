/*
 * Runs tweens on a real canvas and steps the engine to see how they move, finish, loop and stop.
 * The fixture builds one panel, the tests start tweens on it, and StepFrames drives them.
 * Callbacks count into locals, which separates a tween that completed from one that was killed or
 * lost its target.
 */
#include <gtest/gtest.h>

#include "platform/engine/Harness.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Builders.h"
#include "platform/engine/ui/Screen.h"
#include "platform/engine/ui/Tween.h"

namespace engine::ui {
namespace {

struct Tweens : ::testing::Test {
    Tweens() {
        Screen::SetSize(1920, 1080);
        canvas = &CreateCanvas("Canvas");
        panel = &CreateImage(*canvas, "PANEL_MENU", Centre(200, 100));
        rt = panel->GetComponent<RectTransform>();
    }
    // Each stepped frame lasts 0.1 s, which the expected values below rely on.
    engine::testing::Harness engine{0.1};
    GameObject* canvas = nullptr;
    GameObject* panel = nullptr;
    RectTransform* rt = nullptr;
};

TEST_F(Tweens, MoveReachesTheTargetAndCompletesOnce) {
    int completed = 0;
    tween::Move(*rt, {1160, 540}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    engine.StepFrames(2);
    // The panel starts at the screen centre, x 960. After 0.2 of 0.5 s it has covered 40 percent
    // of 200, so it is at 1040.
    EXPECT_NEAR(rt->position().x, 1040, 0.01f);
    engine.StepFrames(10);
    EXPECT_EQ(rt->position(), (Vec2{1160, 540}));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tween::ActiveCount(), 0);
}

TEST_F(Tweens, DelayLoopsAndUnscaledTime) {
    // The time scale is static state, so the test sets it back to 1 at its end.
    Time::SetTimeScale(0.5f);
    float scaled = 0;
    float unscaled = 0;
    tween::Value(*panel, 0.0f, 1.0f, 1.0f, [&](float v) { scaled = v; }).SetEase(Ease::Linear).SetDelay(0.2f);
    tween::Value(*panel, 0.0f, 1.0f, 1.0f, [&](float v) { unscaled = v; }).SetEase(Ease::Linear).SetUnscaled();
    engine.StepFrames(6);  // 0.6 s real, 0.3 s scaled
    // Of the 0.3 s of scaled time, 0.2 goes to the delay and 0.1 is left as progress.
    EXPECT_NEAR(scaled, 0.1f, 1e-4f);
    EXPECT_NEAR(unscaled, 0.6f, 1e-4f);
    Time::SetTimeScale(1.0f);
}

TEST_F(Tweens, YoyoScaleForeverUntilKilledWithCompletion) {
    int completed = 0;
    auto pulse = tween::Scale(*rt, {1.2f, 1.2f}, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completed; });
    engine.StepFrames(50);
    EXPECT_TRUE(pulse.IsActive());
    // After 5 s, ten half-second loops have brought the scale back to about 1, so the 1.2 checked
    // below comes from Kill(true) jumping to the target value.
    pulse.Kill(true);
    EXPECT_FALSE(pulse.IsActive());
    EXPECT_NEAR(rt->localScale().x, 1.2f, 1e-5f);
    EXPECT_EQ(completed, 1);
}

TEST_F(Tweens, RunsWhileTheTargetIsInactiveAndStopsWithItsDestruction) {
    int completed = 0;
    int steps = 0;
    tween::Fade(*panel->GetComponent<Image>(), 0.0f, 1.0f).OnComplete([&] { ++completed; }).OnUpdate([&] { ++steps; });
    panel->SetActive(false);
    engine.StepFrames(3);
    EXPECT_EQ(steps, 3);
    Destroy(*panel);
    // Two seconds outlast the one-second fade, so a tween that survived the destruction would have
    // completed by now.
    engine.StepFrames(20);  // the image is freed: touching it again would be a use after free
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(tween::ActiveCount(), 0);
}

TEST_F(Tweens, KillWithoutCompletingLeavesTheValueWhereItWas) {
    int completed = 0;
    tween::MoveLocal(*rt, {100, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    engine.StepFrames(5);
    tween::Kill(*rt);
    engine.StepFrames(5);
    // Five frames cover half of the 100 units, and the five frames after the kill add nothing.
    EXPECT_NEAR(rt->localPosition().x, 50, 0.01f);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(tween::IsTweening(*rt));
}

}  // namespace
}  // namespace engine::ui
