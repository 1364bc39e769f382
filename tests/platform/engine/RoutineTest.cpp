/*
 * Checks routines that components run over several frames: how long each kind of wait lasts, and
 * what ends a routine early. StartCoroutine runs a body at once up to its first wait, and
 * StepFrames resumes it when that wait is over. Disabling, deactivating or destroying the owner,
 * or calling a stop method, ends the routine and frees its frame. Tests see this through a
 * shared_ptr copied into the frame, whose use count or expiry shows when the frame is gone.
 */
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

    // Notes a tick before each wait, so Ticks(2) notes tick0 when started, tick1 one frame later
    // and "done" after the second.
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
        // The parent goes on only when Ticks has ended, so tick0, tick1 and "done" fall between
        // its own two entries.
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
    // Each entry carries its frame number. The realtime wait was started second but ends first,
    // since half speed stretches the scaled one alone.
    EXPECT_THAT(w.steps, ElementsAre("real@6", "scaled@12"));
}

TEST_F(Routines, StopsWithItsOwner) {
    w.StartCoroutine(w.Forever());
    // One reference is the component's member and the other is the copy inside the routine's
    // frame.
    EXPECT_EQ(w.alive.use_count(), 2);
    w.SetEnabled(false);
    EXPECT_EQ(w.alive.use_count(), 1);  // frame destroyed at once
}

}  // namespace

namespace {

using engine::Completion;
using engine::GameObject;
using engine::SceneManager;

// A routine that keeps running after each step only as long as its frame is alive; every
// resume after the owner is gone would show up here (and under ASan).
class Looper : public engine::Component {
public:
    // Points into the fixture, so the count can still be read after the component is destroyed.
    int* resumes;
    std::shared_ptr<int> frameAlive;
    explicit Looper(int* r) : resumes(r), frameAlive(std::make_shared<int>(0)) {}
    Routine Loop() {
        std::shared_ptr<int> hold = frameAlive;
        for (;;) {
            co_await NextFrame{};
            ++*resumes;
        }
    }
    // Stops its own routine while running. A coroutine can be left only where it suspends, so the
    // body carries on to its next wait and ends there.
    Routine SelfStop() {
        ++*resumes;
        StopAllCoroutines();
        co_await NextFrame{};
        ++*resumes;  // never reached
    }
    Routine DestroyOwnerAndLoad() {
        // Ties the marker to this frame as well: a weak_ptr to it expires only when both the
        // component and the frame are gone.
        std::shared_ptr<int> hold = frameAlive;
        co_await NextFrame{};
        engine::Destroy(gameObject());
        SceneManager::LoadScene("Other");
        ++*resumes;  // still runs until the next wait; the frame then dies
        co_await NextFrame{};
        ++*resumes;  // never reached
    }
};

struct RoutineSafety : ::testing::Test {
    engine::testing::Harness h;
    int resumes = 0;
    GameObject& parent = GameObject::Create("P");
    // Sits on a child object, so that tests can destroy or deactivate the parent and see the
    // effect reach the routine.
    Looper& looper = parent.CreateChild("L").AddComponent<Looper>(&resumes);
    ~RoutineSafety() override { SceneManager::ClearRegistry(); }
};

TEST_F(RoutineSafety, OwnerDestroyedStopsItsRoutine) {
    looper.StartCoroutine(looper.Loop());
    // Adds nothing to the use count, and can be asked after looper itself is gone.
    std::weak_ptr<int> frame = looper.frameAlive;
    h.StepFrames(2);
    EXPECT_EQ(resumes, 2);
    engine::Destroy(parent);
    h.StepFrames(3);
    EXPECT_EQ(resumes, 2);  // the destroy phase comes after the routines of its frame
    EXPECT_TRUE(frame.expired());  // component freed, and the frame's copy with it
}

TEST_F(RoutineSafety, ParentDeactivatedStopsChildsRoutine) {
    auto handle = looper.StartCoroutine(looper.Loop());
    h.StepFrames(1);
    parent.SetActive(false);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(looper.frameAlive.use_count(), 1);
    parent.SetActive(true);
    h.StepFrames(2);
    EXPECT_EQ(resumes, 1);  // not restarted by re-activation
}

TEST_F(RoutineSafety, RoutineThatStopsItself) {
    auto handle = looper.StartCoroutine(looper.SelfStop());
    // The routine stopped itself inside StartCoroutine, before the handle was returned, so the
    // handle is over from the start.
    EXPECT_FALSE(handle.IsRunning());
    h.StepFrames(2);
    EXPECT_EQ(resumes, 1);
}

TEST_F(RoutineSafety, RoutineThatDestroysItsOwnerAndLoadsAScene) {
    SceneManager::Register("Other", [](engine::Scene& s) { s.CreateGameObject("Fresh"); });
    std::weak_ptr<int> frame = looper.frameAlive;
    looper.StartCoroutine(looper.DestroyOwnerAndLoad());
    h.StepFrames(3);
    EXPECT_EQ(resumes, 1);
    EXPECT_TRUE(frame.expired());
    EXPECT_NE(GameObject::Find("Fresh"), nullptr);
}

TEST_F(RoutineSafety, StopCoroutineByHandleAndAwaitingAHandle) {
    auto loop = looper.StartCoroutine(looper.Loop());
    std::vector<std::string> steps;
    // A coroutine lambda's frame refers to the lambda object for its captures, so waiter has to
    // live as long as its routine. The handle is a parameter taken by value and is therefore
    // copied into the frame.
    auto waiter = [&](engine::RoutineHandle target) -> Routine {
        co_await target;
        steps.push_back("target over");
    };
    looper.StartCoroutine(waiter(loop));
    h.StepFrames(2);
    // A stopped routine counts as over for whoever awaits its handle; otherwise the waiter would
    // hang for good.
    looper.StopCoroutine(loop);
    EXPECT_FALSE(loop.IsRunning());
    h.StepFrames(2);
    EXPECT_THAT(steps, ElementsAre("target over"));
}

// An event the routine waits on that also hands over a result, the way a request would.
struct Reply {
    // Copies of a Reply share this slot, so a value set through the test's copy is seen whichever
    // copy the routine waits on.
    std::shared_ptr<std::optional<int>> value = std::make_shared<std::optional<int>>();
    // IsReady ends the wait and Result becomes the value of the co_await. Result dereferences the
    // optional, so it may be called only once IsReady is true.
    bool IsReady() const { return value->has_value(); }
    int Result() const { return **value; }
};

TEST_F(RoutineSafety, CompletionWaitUntilAndWaitables) {
    std::vector<std::string> steps;
    Completion done;
    Reply reply;
    bool flag = false;
    auto body = [&]() -> Routine {
        co_await done;
        steps.push_back("completion");
        co_await engine::WaitUntil{[&] { return flag; }};
        steps.push_back("until");
        int v = co_await reply;
        steps.push_back("reply " + std::to_string(v));
    };
    looper.StartCoroutine(body());
    h.StepFrames(3);
    EXPECT_TRUE(steps.empty());
    // Each step from here satisfies just the next wait and gives it one frame, so the three waits
    // end one after another.
    done.Set();
    h.StepFrames(1);
    flag = true;
    h.StepFrames(1);
    *reply.value = 7;
    h.StepFrames(1);
    EXPECT_THAT(steps, ElementsAre("completion", "until", "reply 7"));
}

TEST_F(RoutineSafety, RealDeltaDrivesRealtimeWaits) {
    h.runner().SetRealDelta(0.05);  // real time runs three times faster than frame time
    std::vector<long long> at;
    auto body = [&]() -> Routine {
        co_await WaitForSecondsRealtime{0.3f};
        at.push_back(engine::Time::frameCount());
        co_await WaitForSeconds{0.3f};
        at.push_back(engine::Time::frameCount());
    };
    looper.StartCoroutine(body());
    h.StepFrames(30);
    // The realtime wait takes 0.3 / 0.05 = 6 frames. The scaled one still counts 1/60 s a frame
    // and takes 0.3 * 60 = 18 more, ending at 24.
    EXPECT_THAT(at, ElementsAre(6, 24));
}

TEST_F(RoutineSafety, RefusedOnAnInactiveOwner) {
    looper.SetEnabled(false);
    // Calling Loop() makes a routine even though the owner is disabled. Refusing it must free that
    // frame too, which the use count of 1 confirms.
    auto handle = looper.StartCoroutine(looper.Loop());
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(looper.frameAlive.use_count(), 1);
}

}  // namespace
