/*
 * Checks which life-cycle calls a component gets, and in what order, as its object is created,
 * switched on and off and destroyed. Most tests attach a Recorder, act or step frames, and compare
 * the exact list, clearing it where only later calls matter. Awake, OnEnable and OnDisable come
 * from within the call that causes them, whereas Start and Update wait for a frame and destruction
 * for the end of one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Runner.h"
#include "tests/platform/engine/Recorder.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct Lifecycle : ::testing::Test {
    std::vector<std::string> log;  // outlives the harness, which destroys the recorders
    engine::testing::Harness h;
};

TEST_F(Lifecycle, AwakeAndOnEnableAtOnceStartBeforeFirstUpdate) {
    auto& obj = engine::GameObject::Create("A");
    obj.AddComponent<Recorder>(log, "a");
    EXPECT_THAT(log, ElementsAre("a.Awake", "a.OnEnable"));
    log.clear();
    h.StepFrames(2);
    // Start comes once, ahead of the first Update; the second frame has just Update and
    // LateUpdate.
    EXPECT_THAT(log, ElementsAre("a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"));
}

TEST_F(Lifecycle, DeactivateAndDestroy) {
    auto& obj = engine::GameObject::Create("A");
    obj.AddComponent<Recorder>(log, "a");
    h.StepFrames(1);
    log.clear();
    obj.SetActive(false);
    EXPECT_THAT(log, ElementsAre("a.OnDisable"));
    h.StepFrames(1);
    EXPECT_THAT(log, ElementsAre("a.OnDisable"));
    log.clear();
    obj.SetActive(true);
    // Turns false once the object is gone, so its lifetime can be tested where a plain reference
    // would dangle.
    engine::Ref<engine::GameObject> ref = obj;
    engine::Destroy(obj);
    EXPECT_TRUE(ref);  // deferred to the end of the frame
    h.StepFrames(1);
    // A frame ran, yet there is no Update: an object marked for destruction no longer takes part.
    // It was enabled, so OnDisable comes before OnDestroy.
    EXPECT_THAT(log, ElementsAre("a.OnEnable", "a.OnDisable", "a.OnDestroy"));
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, ChildOfInactiveParentGetsNothing) {
    auto& parent = engine::GameObject::Create("P");
    parent.SetActive(false);
    auto& child = parent.CreateChild("C");
    bool called = false;
    auto& rec = child.AddComponent<Recorder>(log, "c");
    rec.RegisterMessage("Ping", [&] { called = true; });
    h.StepFrames(2);
    EXPECT_THAT(log, IsEmpty());  // not even Awake
    // activeSelf is the child's own flag and stays true. activeInHierarchy also needs the parent
    // active, and it goes along with whether callbacks, messages and Find reach the child.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.SendMessage("Ping"));
    EXPECT_EQ(engine::GameObject::Find("P/C"), nullptr);
    EXPECT_FALSE(called);

    parent.SetActive(true);
    EXPECT_THAT(log, ElementsAre("c.Awake", "c.OnEnable"));
    EXPECT_TRUE(child.SendMessage("Ping"));
    EXPECT_TRUE(called);
    EXPECT_EQ(engine::GameObject::Find("P/C"), &child);
}

TEST_F(Lifecycle, DisabledComponentAwakesButWaitsForEnable) {
    auto& obj = engine::GameObject::Create("A");
    auto& rec = obj.AddComponent<Recorder>(log, "a");
    rec.SetEnabled(false);
    h.StepFrames(1);
    // The component is enabled when added, so disabling it gives OnEnable and then OnDisable
    // before any frame. Start is not lost but comes in the first frame after it is enabled again.
    EXPECT_THAT(log, ElementsAre("a.Awake", "a.OnEnable", "a.OnDisable"));
    log.clear();
    rec.SetEnabled(true);
    h.StepFrames(1);
    EXPECT_THAT(log, ElementsAre("a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"));
}

TEST_F(Lifecycle, DestroyingAComponentLeavesItsObject) {
    auto& obj = engine::GameObject::Create("A");
    auto& rec = obj.AddComponent<Recorder>(log, "a");
    engine::Ref<Recorder> ref = rec;
    engine::Destroy(rec);
    h.StepFrames(1);  // no Start or Update once destroy was asked for
    EXPECT_THAT(log, ElementsAre("a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"));
    EXPECT_FALSE(ref);
    EXPECT_EQ(obj.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(engine::GameObject::Find("A"), &obj);
}

// A component that fights its own deactivation from OnDisable.
class Stubborn : public engine::Component {
public:
    explicit Stubborn(int& count) : enables(count) {}
    int& enables;  // outlives the component
    void OnEnable() override { enables++; }
    // Runs inside SetActive(false), so the object is active again by the time that call returns.
    void OnDisable() override { gameObject().SetActive(true); }
};

TEST_F(Lifecycle, ReentrantActivationFromCallbacks) {
    auto& obj = engine::GameObject::Create("A");
    int enables = 0;
    auto& s = obj.AddComponent<Stubborn>(enables);
    obj.SetActive(false);
    EXPECT_TRUE(obj.activeSelf());
    EXPECT_TRUE(s.isActiveAndEnabled());
    // One OnEnable came from AddComponent and one from the reactivation inside OnDisable.
    EXPECT_EQ(enables, 2);
    engine::Destroy(obj);  // a doomed object is not brought back
    h.StepFrames(1);
    // Destruction calls OnDisable again, and its SetActive(true) must do nothing this time, or the
    // count would be 3.
    EXPECT_EQ(enables, 2);
}

}  // namespace
