/*
 * Runs game objects with physics bodies through harness frames and checks that transform, body and
 * component events agree. The helpers build shape descriptions, and Make turns one into a placed
 * object whose PhysicsBody joins the shared physics world. Physics state is global, so the fixture
 * resets it before and after each test. Listener writes contact events into the fixture's log,
 * which the tests then read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Time.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsBody.h"

namespace {

using engine::GameObject;
using engine::Physics;
using engine::PhysicsBody;
using engine::Vector3;

// The log is declared before the harness and so destroyed after it, because Listener components
// keep a reference to it. The constructor body runs once the harness exists and the destructor
// body while it still does, so both resets happen with an engine in place.
struct PhysicsBinding : ::testing::Test {
    std::vector<std::string> log;
    engine::testing::Harness h;
    PhysicsBinding() { Physics::Reset(); }
    ~PhysicsBinding() override { Physics::Reset(); }
};

physics::BodyDesc Ball(float radius = 0.5f) {
    physics::BodyDesc d;
    d.shape = physics::SphereShape{radius};
    return d;
}

physics::BodyDesc Floor() {
    physics::BodyDesc d;
    d.type = physics::BodyType::Static;
    d.shape = physics::BoxShape{{10, 0.5f, 10}};
    return d;
}

GameObject& Make(const char* name, Vector3 at, physics::BodyDesc desc, const char* tag = "Untagged") {
    GameObject& o = GameObject::Create(name);
    o.tag = tag;
    // The position is set before the body is added, so the transform already holds the start point
    // when PhysicsBody is created. The description came in by value, which is why it can be moved
    // from here.
    o.transform.SetPosition(at);
    o.AddComponent<PhysicsBody>(std::move(desc));
    return o;
}

struct Listener : engine::Component, engine::CollisionListener {
    explicit Listener(std::vector<std::string>& l) : log(l) {}
    void OnCollisionEnter(const engine::Collision& c) override {
        log.push_back("enter " + c.gameObject->name + "/" + c.gameObject->tag);
    }
    void OnTriggerEnter(PhysicsBody& other) override { log.push_back("trigger " + other.gameObject().name); }
    std::vector<std::string>& log;
};

TEST_F(PhysicsBinding, TransformFollowsTheBodyAndDestroyRemovesIt) {
    GameObject& ball = Make("Ball", {0, 10, 0}, Ball());
    h.StepFrames(30);
    EXPECT_LT(ball.transform.position().y, 9);
    // Compared without tolerance: after a step the transform must hold the very value the body
    // has.
    EXPECT_EQ(ball.transform.position().y, ball.GetComponent<PhysicsBody>()->position().y);
    EXPECT_EQ(Physics::AllBodies().size(), 1u);
    engine::Destroy(ball);
    // Removal is checked after one more frame, both in the list of components and in the simulated
    // world.
    h.StepFrames(1);
    EXPECT_TRUE(Physics::AllBodies().empty());
    EXPECT_TRUE(Physics::World().Bodies().empty());
}

TEST_F(PhysicsBinding, MovedTransformTeleportsTheBodyKeepingItsVelocity) {
    // Without gravity y stays at the value it is given, and any movement in x comes from the
    // velocity alone.
    Physics::SetGravity({0, 0, 0});
    GameObject& ball = Make("Ball", {0, 0, 0}, Ball());
    auto* body = ball.GetComponent<PhysicsBody>();
    body->SetVelocity({1, 0, 0});
    h.StepFrames(1);
    ball.transform.SetPosition({5, 5, 5});
    h.StepFrames(1);
    // The teleport lands on x = 5. The kept speed of 1 unit a second must then carry the body a
    // little further, but by less than 0.05 in one frame.
    EXPECT_GT(body->position().x, 5);
    EXPECT_LT(body->position().x, 5.05f);
    EXPECT_FLOAT_EQ(body->position().y, 5);
    EXPECT_FLOAT_EQ(body->velocity().x, 1);
}

TEST_F(PhysicsBinding, ContactEventsReachTheObjectsComponents) {
    Make("Floor", {0, -0.5f, 0}, Floor(), "Floor");
    GameObject& ball = Make("Ball", {0, 0.6f, 0}, Ball(), "Ball");
    ball.AddComponent<Listener>(log);
    // Radius 2 around x = 3 reaches down to x = 1, while the ball at x = 0 ends at 0.5. They don't
    // touch at first, so the floor contact is the single log entry.
    physics::BodyDesc trigger = Ball(2);
    trigger.type = physics::BodyType::Static;
    trigger.isTrigger = true;
    Make("Pot1", {3, 0.5f, 0}, trigger);
    h.StepFrames(10);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "enter Floor/Floor");
    ball.transform.SetPosition({3, 0.6f, 0});
    h.StepFrames(2);
    // Searched for rather than indexed, since other events may be logged around the teleport as
    // well.
    EXPECT_NE(std::find(log.begin(), log.end(), "trigger Pot1"), log.end());
}

TEST_F(PhysicsBinding, FixedUpdatesRunOncePerPhysicsStepAtTheTimeScale) {
    physics::WorldSettings s;
    // The scale is set through the physics settings and must show up in engine time too.
    s.timeScale = 2;
    Physics::SetSettings(s);
    EXPECT_EQ(engine::Time::timeScale(), 2);
    GameObject& o = GameObject::Create("Controller");
    auto& owner = o.AddComponent<Listener>(log);
    int first = 0, second = 0;
    Physics::AddFixedUpdate(owner, [&] { ++first; });
    Physics::AddFixedUpdate(owner, [&] {
        ++second;
        // Equality holds only if the first callback has already run in this step; in the reverse
        // order second would be one ahead.
        EXPECT_EQ(first, second) << "in the order they were added";
    });
    h.StepFrames(60);
    // Sixty frames at double speed give 100 fixed steps, so the count follows physics steps and
    // not frames.
    EXPECT_EQ(first, 100);
    // Callbacks are tied to their owner: at the same rate the six frames below would have added
    // ten calls, but a disabled owner gets none.
    owner.SetEnabled(false);
    h.StepFrames(6);
    EXPECT_EQ(first, 100);
    Physics::RestoreDefaults();
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(Physics::settings(), physics::WorldSettings{});
}

TEST_F(PhysicsBinding, ManualSimulationWithAutomaticSteppingOff) {
    GameObject& ball = Make("Ball", {0, 10, 0}, Ball());
    Physics::SetAutoSimulation(false);
    h.StepFrames(10);
    EXPECT_EQ(ball.transform.position().y, 10);
    // A manual step moves the body and writes the transform before returning, with no frame in
    // between.
    Physics::Simulate(0.05f);
    EXPECT_LT(ball.transform.position().y, 10) << "the transform follows at once";
    Physics::SetAutoSimulation(true);
}

TEST_F(PhysicsBinding, InactiveObjectsHaveNoBodyAndComeBackWhereTheyAre) {
    GameObject& ball = Make("Ball", {0, 0, 0}, Ball());
    auto* body = ball.GetComponent<PhysicsBody>();
    // Layer and gravity flag are changed after creation, so the component has to remember them
    // while it has no body.
    body->SetLayer(8);
    body->SetUseGravity(false);
    ball.SetActive(false);
    EXPECT_EQ(body->body(), nullptr);
    EXPECT_TRUE(Physics::World().Bodies().empty());
    // Moved while no body exists; the new body must start from here and not from its old place.
    ball.transform.SetPosition({2, 0, 0});
    ball.SetActive(true);
    ASSERT_NE(body->body(), nullptr);
    EXPECT_EQ(body->layer(), 8);
    EXPECT_FALSE(body->useGravity());
    EXPECT_EQ(body->position(), (Vector3{2, 0, 0}));
    auto hit = Physics::Raycast({-5, 0, 0}, {1, 0, 0}, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, body);
    // From x = -5 to the centre at x = 2 is 7, less the radius of 0.5.
    EXPECT_NEAR(hit->distance, 6.5f, 1e-4f);
}

}  // namespace
