/*
 * The tests build small scenes in a bare World and check its contract: settings, step timing and
 * hooks, forces and sleep, contact events, layers and materials. Sphere and StaticBox make the
 * body descriptions, and EventLog turns events into lines of text that are easy to compare. Many
 * expected values follow from the default step of 0.02 s and gravity of 9.81. Exact comparisons
 * are used where a body must not have moved at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/World.h"

namespace physics {
namespace {

// Name and tag get the same text, so events can be matched by either. The type keeps its default,
// which gives a body that moves.
BodyDesc Sphere(const char* name, Vec3 at, float radius = 0.5f) {
    BodyDesc d;
    d.name = d.tag = name;
    d.shape = SphereShape{radius};
    d.pose.position = at;
    return d;
}

// half holds half extents: a floor with half height 0.5 placed at y = -0.5 has its top at y = 0.
BodyDesc StaticBox(const char* name, Vec3 half, Vec3 at) {
    BodyDesc d;
    d.name = d.tag = name;
    d.type = BodyType::Static;
    d.shape = BoxShape{half};
    d.pose.position = at;
    return d;
}

TEST(PhysicsWorld, RestoreDefaultsBringsBackEverySetting) {
    World world;
    // Every value differs from its default, so a setting that RestoreDefaults missed would show up
    // below.
    const WorldSettings changed{{0, 0, 10}, 0, 0.000001f, 0.0001f, 10, 3, 2};
    world.SetSettings(changed);
    EXPECT_EQ(world.Settings(), changed);
    world.RestoreDefaults();
    const WorldSettings& s = world.Settings();
    EXPECT_EQ(s.gravity, (Vec3{0, -9.81f, 0}));
    EXPECT_EQ(s.bounceThreshold, 2);
    EXPECT_FLOAT_EQ(s.sleepThreshold, 0.005f);
    EXPECT_FLOAT_EQ(s.defaultContactOffset, 0.01f);
    EXPECT_EQ(s.solverIterations, 6);
    EXPECT_EQ(s.solverVelocityIterations, 1);
    EXPECT_EQ(s.timeScale, 1);
}

TEST(PhysicsWorld, GravityChangeReachesSleepingBodies) {
    World world;
    Body& ball = world.CreateBody(Sphere("b", {0, 0, 0}));
    ball.Sleep();
    world.SetSettings(WorldSettings{{0, 0, 10}});
    ball.WakeUp();
    world.Step();
    // One step at the new gravity gives 10 * 0.02 = 0.2, less a little drag. A y speed of 0 shows
    // that nothing of the old gravity is left.
    EXPECT_GT(ball.LinearVelocity().z, 0.19f);
    EXPECT_FLOAT_EQ(ball.LinearVelocity().y, 0);
}

TEST(PhysicsWorld, AutomaticStepsFollowScaledFrameTime) {
    World world(WorldSettings{{0, 0, 0}, 2, 0.005f, 0.01f, 6, 1, 2});
    std::vector<std::string> calls;
    const int first = world.AddStepHook([&] { calls.push_back("guard"); });
    world.AddStepHook([&] { calls.push_back("strike"); });
    int after = 0;
    world.AddStepHook([&] { ++after; }, World::StepPhase::AfterSimulation);
    int steps = 0;
    for (int frame = 0; frame < 60; ++frame) steps += world.AdvanceRealTime(1.0 / 60);
    // 60 frames of 1/60 s at time scale 2 are 2 game seconds: 100 steps of 0.02.
    EXPECT_EQ(steps, 100);
    EXPECT_EQ(world.StepCount(), 100u);
    // Two hooks in 100 steps make 200 calls, and within a step they run in the order they were
    // added.
    ASSERT_EQ(calls.size(), 200u);
    EXPECT_EQ(calls[0], "guard");
    EXPECT_EQ(calls[1], "strike");
    world.RemoveStepHook(first);
    world.SetAutoSimulation(false);
    // Time passed in while automatic simulation is off is dropped, not saved up: the next 0.019
    // still yields no step.
    EXPECT_EQ(world.Advance(1.0), 0);
    world.SetAutoSimulation(true);
    // Advance takes game time, so the time scale of 2 is not applied; otherwise 0.019 would count
    // as 0.038 and yield a step. The next 0.001 completes the 0.02.
    EXPECT_EQ(world.Advance(0.019), 0);
    EXPECT_EQ(world.Advance(0.001), 1);
    // One more call, not two, since the first hook has been removed.
    EXPECT_EQ(calls.size(), 201u);
    world.Simulate(0.05);
    EXPECT_EQ(calls.size(), 201u) << "a manual step runs no step hooks";
    // 100 steps, the one from Advance and the manual one: hooks of the AfterSimulation phase run
    // for Simulate too.
    EXPECT_EQ(after, 102);
}

TEST(PhysicsWorld, ForceActsOverOneWholeStepAndIsThenCleared) {
    World world(WorldSettings{{0, 0, 0}}, StepConfig{0.02, 12, false});
    BodyDesc d = Sphere("b", {0, 0, 0});
    d.mass = 2;
    d.angularDrag = 0;
    Body& body = world.CreateBody(d);
    body.WakeUp();
    body.AddForce({10, 0, 0});
    // 10 * 0.05 / 2 = 0.25. Applying the force once for each of the 12 sub-steps at full length
    // would give twelve times as much.
    world.Simulate(0.05);
    // dv = F dt / m, however many sub-steps the step has.
    EXPECT_NEAR(body.LinearVelocity().x, 0.25f, 1e-5f);
    // A second step without a new AddForce leaves the speed alone, which shows that the force was
    // cleared.
    world.Simulate(0.05);
    EXPECT_NEAR(body.LinearVelocity().x, 0.25f, 1e-5f);
}

TEST(PhysicsWorld, ImpulseAtPointChangesVelocityAtOnceAndSpins) {
    World world(WorldSettings{{0, 0, 0}});
    BodyDesc d = Sphere("b", {1, 2, 3}, 0.5f);
    d.mass = 0.5f;
    Body& body = world.CreateBody(d);
    // Put to sleep first to show that an impulse wakes the body. No step follows, so the speeds
    // read below were changed by the call itself: 1 / 0.5 = 2.
    body.Sleep();
    body.AddImpulseAtPoint({1, 0, 0}, {1, 2.1f, 3});
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_FLOAT_EQ(body.LinearVelocity().x, 2);
    // w = (r x J) / I with I = 0.4 m r^2 = 0.05: r x J = (0, 0.1, 0) x (1, 0, 0) = (0, 0, -0.1).
    EXPECT_NEAR(body.AngularVelocity().z, -2, 1e-5f);
}

TEST(PhysicsWorld, SleepGivesExactZerosAndVelocityWakes) {
    World world;
    Body& body = world.CreateBody(Sphere("b", {0, 5, 0}));
    // Lets the body pick up some falling speed, so that Sleep has something to clear.
    world.Step();
    body.Sleep();
    EXPECT_TRUE(body.IsSleeping());
    EXPECT_EQ(body.LinearVelocity(), Vec3{});
    const Vec3 at = body.Position();
    world.Step();
    EXPECT_EQ(body.Position(), at);
    EXPECT_TRUE(body.IsSleeping());
    body.SetLinearVelocity({1, 0, 0});
    EXPECT_FALSE(body.IsSleeping());
}

TEST(PhysicsWorld, BodyFallsAsleepOnTheFloor) {
    World world;
    world.CreateBody(StaticBox("Floor", {5, 0.5f, 5}, {0, -0.5f, 0}));
    BodyDesc d;
    d.shape = BoxShape{};
    // The box starts 0.1 above its resting height of 0.5.
    d.pose.position = {0, 0.6f, 0};
    Body& box = world.CreateBody(d);
    int step = 0;
    while (!box.IsSleeping() && step < 500) {
        world.Step();
        ++step;
    }
    EXPECT_TRUE(box.IsSleeping());
    EXPECT_NEAR(box.Position().y, 0.5f, 0.01f);
}

TEST(PhysicsWorld, GravitySwitchConstraintsAndMaxAngularVelocity) {
    World world;
    BodyDesc d = Sphere("b", {0, 0, 0});
    d.useGravity = false;
    d.maxAngularVelocity = 100;
    d.constraints = kFreezePositionX;
    Body& body = world.CreateBody(d);
    body.SetAngularVelocity({0, 300, 0});
    body.AddImpulse({1, 0, 0});
    // The x axis is frozen, so the impulse along it must not shift the body, and without gravity
    // it stays exactly at the origin.
    world.Step();
    EXPECT_EQ(body.Position(), Vec3{});
    // Clamped after each sub-step; the angular drag of the later sub-steps takes a little more.
    EXPECT_LE(body.AngularVelocity().Length(), 100);
    EXPECT_GT(body.AngularVelocity().Length(), 99.9f);
    body.SetUseGravity(true);
    body.SetConstraints(kFreezeNone);
    world.Step();
    // One step of gravity gives about -0.196, so the switch has taken effect at once.
    EXPECT_LT(body.LinearVelocity().y, -0.1f);
}

TEST(PhysicsWorld, KinematicBodyIgnoresGravityAndComesBack) {
    World world;
    Body& body = world.CreateBody(Sphere("b", {0, 0, 0}));
    body.SetKinematic(true);
    for (int i = 0; i < 10; ++i) world.Step();
    EXPECT_EQ(body.Position(), Vec3{});
    body.SetKinematic(false);
    world.Step();
    // Back as a dynamic body it must fall within a single step; a body left asleep would hang in
    // place.
    EXPECT_LT(body.Position().y, 0);
    EXPECT_FALSE(body.IsKinematic());
}

struct EventLog {
    std::vector<std::string> lines;
    // The handler captures this, so the log has to stay alive while the world is stepped.
    void Attach(World& world) {
        world.SetEventHandler([this](const ContactEvent& e) {
            // Indexed by the numeric value of EventKind, so the texts must stay in the order of
            // that enum.
            static const char* kinds[] = {"enter", "exit", "trigger-enter", "trigger-exit"};
            lines.push_back(e.self->Name() + " " + kinds[static_cast<int>(e.kind)] + " " + e.other->Name() +
                            "/" + e.other->Tag());
        });
    }
};

TEST(PhysicsWorld, CollisionEnterReachesBothBodiesWithContacts) {
    World world;
    world.CreateBody(StaticBox("Floor", {5, 0.5f, 5}, {0, -0.5f, 0}));
    Body& ball = world.CreateBody(Sphere("Ball", {0, 1, 0}));
    std::vector<ContactEvent> events;
    world.SetEventHandler([&](const ContactEvent& e) { events.push_back(e); });
    for (int i = 0; i < 30 && events.empty(); ++i) world.Step();
    // One contact is reported twice, once with each body as self.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].self->Name(), "Floor");
    EXPECT_EQ(events[1].self, &ball);
    EXPECT_EQ(events[1].other->Tag(), "Floor");
    ASSERT_FALSE(events[1].contacts.empty());
    // The normal points from the other body towards self, so the ball sees it pointing up from the
    // floor.
    EXPECT_NEAR(events[1].contacts[0].normal.y, 1, 1e-4f);
    EXPECT_NEAR(events[1].contacts[0].point.y, 0, 0.05f);
    EXPECT_GT(events[1].relativeVelocity.y, 1) << "the floor comes at the falling ball";
    for (int i = 0; i < 30; ++i) world.Step();
    EXPECT_EQ(events.size(), 2u) << "a resting contact enters once";
}

TEST(PhysicsWorld, TriggerEnterAfterTeleportAndExitOnLeaving) {
    World world(WorldSettings{{0, 0, 0}});
    BodyDesc t = Sphere("Pot1", {5, 0, 0}, 0.3f);
    t.type = BodyType::Static;
    t.isTrigger = true;
    world.CreateBody(t);
    Body& ball = world.CreateBody(Sphere("Ball1", {0, 0, 0}, 0.2f));
    EventLog log;
    log.Attach(world);
    // Lands 0.1 from the trigger's centre, well within the 0.3 + 0.2 at which the two spheres
    // touch.
    ball.SetPosition({5, 0.1f, 0});
    world.Step();
    world.Step();
    // Two steps but only one pair of lines: staying inside the trigger does not enter it again.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[1], "Ball1 trigger-enter Pot1/Pot1");
    ball.SetPosition({0, 0, 0});
    world.Step();
    ASSERT_EQ(log.lines.size(), 4u);
    EXPECT_EQ(log.lines[3], "Ball1 trigger-exit Pot1/Pot1");
    // A trigger pushes nothing.
    ball.SetPosition({5, 0, 0});
    world.Step();
    EXPECT_EQ(ball.Position(), (Vec3{5, 0, 0}));
}

TEST(PhysicsWorld, LayerMatrixAndDisabledColliders) {
    World world(WorldSettings{{0, 0, 0}});
    world.SetLayerCollision(8, 9, false);
    // Asked with the layers swapped, since the matrix is symmetric.
    EXPECT_FALSE(world.LayersCollide(9, 8));
    EXPECT_TRUE(world.LayersCollide(8, 8));
    BodyDesc a = Sphere("a", {0, 0, 0});
    a.layer = 8;
    // Centres 0.8 apart with radii of 0.5 overlap by 0.2, so the bodies would be pushed apart if
    // their layers collided.
    BodyDesc b = Sphere("b", {0.8f, 0, 0});
    b.layer = 9;
    Body& ba = world.CreateBody(a);
    Body& bb = world.CreateBody(b);
    world.Step();
    EXPECT_EQ(ba.Position(), Vec3{});
    bb.SetLayer(8);
    world.Step();
    EXPECT_LT(ba.Position().x, 0) << "re-layered bodies that already overlap collide";
    // Switching off one of the two colliders is enough, even with both bodies in exactly the same
    // place.
    ba.SetColliderEnabled(false);
    ba.ResetTo({{0.8f, 0, 0}, {}});
    bb.ResetTo({{0.8f, 0, 0}, {}});
    world.Step();
    EXPECT_EQ(ba.Position(), (Vec3{0.8f, 0, 0}));
}

TEST(PhysicsWorld, MaterialCombineRulesAndPairTable) {
    World world;
    const MaterialId soft = world.AddMaterial({0.2f, 0.4f});
    const MaterialId hard = world.AddMaterial({0.6f, 0.8f, Combine::Maximum, Combine::Multiply});
    Body& a = world.CreateBody(Sphere("a", {0, 0, 0}));
    Body& b = world.CreateBody(Sphere("b", {5, 0, 0}));
    struct Case {
        MaterialId ma, mb;
        float friction, restitution;
    };
    // With the default material the values are averaged: (0.2 + 0.6) / 2 = 0.4 and (0.4 + 0) / 2 =
    // 0.2. Against hard its own rules win over averaging: the larger friction, 0.6, and the
    // product 0.4 * 0.8 = 0.32.
    for (const Case& c : {Case{soft, soft, 0.2f, 0.4f}, Case{soft, kDefaultMaterial, 0.4f, 0.2f},
                          Case{soft, hard, 0.6f, 0.32f}}) {
        a.SetMaterial(c.ma);
        b.SetMaterial(c.mb);
        EXPECT_FLOAT_EQ(world.CombinedFriction(a, b), c.friction);
        EXPECT_FLOAT_EQ(world.CombinedRestitution(a, b), c.restitution);
    }
    world.SetMaterialPair(hard, soft, {0.05f, 0.95f});
    // The loop left a soft and b hard, so this asks for the pair just entered; its 0.95 replaces
    // the computed 0.32.
    EXPECT_FLOAT_EQ(world.CombinedRestitution(b, a), 0.95f);
}

TEST(PhysicsWorld, RestitutionBouncesOnlyAboveTheBounceThreshold) {
    struct Case {
        float drop, bounceThreshold;
        bool bounces;
    };
    // A drop of 2 lands at sqrt(2 * 9.81 * 2) = 6.3, above the threshold of 2. A drop of 0.1 lands
    // at 1.4, which is below 2 but above 0.
    for (const Case& c : {Case{2, 2, true}, Case{0.1f, 2, false}, Case{0.1f, 0, true}}) {
        World world(WorldSettings{{0, -9.81f, 0}, c.bounceThreshold});
        // Maximum keeps the full 0.9 against the floor's default material; averaging would halve
        // it.
        const MaterialId bouncy = world.AddMaterial({0.5f, 0.9f, Combine::Average, Combine::Maximum});
        world.CreateBody(StaticBox("Floor", {5, 0.5f, 5}, {0, -0.5f, 0}));
        BodyDesc d = Sphere("b", {0, 0.5f + c.drop, 0});
        d.material = bouncy;
        Body& ball = world.CreateBody(d);
        float maxUp = 0;
        for (int i = 0; i < 100; ++i) {
            world.Step();
            maxUp = std::max(maxUp, ball.LinearVelocity().y);
        }
        EXPECT_EQ(maxUp > 0.05f, c.bounces) << "drop " << c.drop << " threshold " << c.bounceThreshold;
    }
}

TEST(PhysicsWorld, DestroyingABodyDuringEventsIsSafe) {
    World world;
    world.CreateBody(StaticBox("Floor", {5, 0.5f, 5}, {0, -0.5f, 0}));
    Body& ball = world.CreateBody(Sphere("Ball", {0, 0.6f, 0}));
    int calls = 0;
    world.SetEventHandler([&](const ContactEvent& e) {
        ++calls;
        // The floor's event comes first, so the ball is destroyed before its own event is due.
        // That event is then dropped, which leaves one call and one body; the ball reference must
        // not be used afterwards.
        if (e.self->Name() == "Floor") world.DestroyBody(*e.other);
    });
    (void)ball;
    for (int i = 0; i < 10; ++i) world.Step();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(world.Bodies().size(), 1u);
}

}  // namespace
}  // namespace physics
