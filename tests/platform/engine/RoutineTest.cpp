#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"

namespace {

using engine::NextFrame;
using engine::Routine;
using engine::WaitForSeconds;
using engine::WaitForSecondsRealtime;
using ::testing::ElementsAre;

// A component whose routines note their steps.
class Worker : public engine::Component {
public:
    std::vector<std::string> steps;
    std::shared_ptr<int> alive = std::make_shared<int>(0);  // counts frames holding a lock

    Routine Ticks(int n) {
        for (int i = 0; i < n; ++i) {
            steps.push_back("tick" + std::to_string(i));
            co_await NextFrame{};
        }
        steps.push_back("done");
    }
    Routine Scaled(float s) {
        co_await WaitForSeconds{s};
        steps.push_back("scaled@" + std::to_string(engine::Time::frameCount()));
    }
    Routine Realtime(float s) {
        co_await WaitForSecondsRealtime{s};
        steps.push_back("real@" + std::to_string(engine::Time::frameCount()));
    }
    Routine Parent() {
        steps.push_back("parent");
        co_await Ticks(2);
        steps.push_back("parent-after");
    }
    Routine Forever() {
        std::shared_ptr<int> hold = alive;  // released when the frame is destroyed
        for (;;) co_await NextFrame{};
    }
};

struct Routines : ::testing::Test {
    engine::testing::Harness h;
    Worker& w = engine::GameObject::Create("W").AddComponent<Worker>();
};

TEST_F(Routines, RunsToFirstWaitThenOncePerFrame) {
    w.StartCoroutine(w.Ticks(2));
    EXPECT_THAT(w.steps, ElementsAre("tick0"));
    h.StepFrames(1);
    EXPECT_THAT(w.steps, ElementsAre("tick0", "tick1"));
    h.StepFrames(1);
    EXPECT_THAT(w.steps, ElementsAre("tick0", "tick1", "done"));
}

TEST_F(Routines, AwaitingARoutineWaitsForIt) {
    w.StartCoroutine(w.Parent());
    h.StepFrames(4);
    EXPECT_THAT(w.steps, ElementsAre("parent", "tick0", "tick1", "done", "parent-after"));
}

TEST_F(Routines, ScaledWaitHonoursTimeScaleRealtimeWaitDoesNot) {
    engine::Time::SetTimeScale(0.5f);
    w.StartCoroutine(w.Scaled(0.1f));    // 0.1 s scaled = 12 frames at half speed
    w.StartCoroutine(w.Realtime(0.1f));  // 6 frames
    h.StepFrames(20);
    EXPECT_THAT(w.steps, ElementsAre("real@6", "scaled@12"));
}

TEST_F(Routines, StopsWithItsOwner) {
    w.StartCoroutine(w.Forever());
    EXPECT_EQ(w.alive.use_count(), 2);
    w.SetEnabled(false);
    EXPECT_EQ(w.alive.use_count(), 1);  // frame destroyed at once
}

}  // namespace
