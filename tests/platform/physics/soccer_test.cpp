/*
 * Impulses are applied to discs on a SoccerPitch, frames of 1/60 s are run until it reports itself
 * settled, and the travel, speed or resting place is compared with the expected one. The friction
 * test switches off the other bodies so that one disc glides freely, and the random shots keep the
 * full formation. The post test steps the World directly, because it watches contact events and
 * exact positions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/physics/scenarios/SoccerPitch.h"

namespace physics {
namespace {

using scenarios::SoccerPitch;

constexpr double kFrame = 1.0 / 60;

// Walls go as well as discs, since the walk covers the world's whole body list; the disc can then
// glide further than the pitch is long.
void IsolateAllBut(SoccerPitch& pitch, const Body& keep) {
    for (Body* body : pitch.GetWorld().Bodies()) {
        if (body != &keep) body->SetColliderEnabled(false);
    }
}

// Returns the frame, counted from 1, in which the pitch settled, or -1 when maxFrames ran out, so
// callers test for a result above 0.
int RunUntilSettled(SoccerPitch& pitch, int maxFrames) {
    for (int frame = 1; frame <= maxFrames; ++frame) {
        pitch.RunFrame(kFrame);
        if (pitch.Settled()) return frame;
    }
    return -1;
}

TEST(SoccerPitchTest, FreeDiscTravelsAsThePitchFrictionPredicts) {
    struct Case {
        float impulse, distance;
    };
    // A disc starting at v stops after v^2 / (2a), here with 2a = 7. The impulse 1.5 gives v = 15
    // and 225 / 7 = 32.1 units; 0.25 gives v = 2.5 and 0.89 units.
    for (const Case& c : {Case{1.5f, 15.0f * 15 / 7}, Case{0.25f, 2.5f * 2.5f / 7}}) {
        SoccerPitch pitch;
        Body& disc = pitch.Disc(0);
        IsolateAllBut(pitch, disc);
        disc.ResetTo({{-16, -0.75f, SoccerPitch::kZ}, {}});
        disc.AddImpulse({c.impulse, 0, 0});
        ASSERT_GT(RunUntilSettled(pitch, 2000), 0);
        EXPECT_NEAR(disc.Position().x + 16, c.distance, c.distance * 0.03f) << c.impulse;
        EXPECT_FLOAT_EQ(disc.Position().z, SoccerPitch::kZ);
    }
}

TEST(SoccerPitchTest, HeadOnShotGivesTheBallTheElasticShare) {
    SoccerPitch pitch;
    Body& disc = pitch.Disc(3);
    Body& ball = pitch.Ball();
    disc.ResetTo({{-3, -0.75f, SoccerPitch::kZ}, {}});
    disc.AddImpulse({SoccerPitch::kFullShot, 0, 0});
    float peak = 0;
    for (int i = 0; i < 60; ++i) {
        pitch.RunFrame(kFrame);
        // The peak is kept because friction slows the ball as soon as it has been hit.
        peak = std::max(peak, ball.LinearVelocity().x);
    }
    const float md = SoccerPitch::kDiscMass, mb = SoccerPitch::kBallMass;
    // A body of mass md hitting a resting one of mass mb passes on (1 + e) * md / (md + mb) of its
    // speed, with e = 0.8 and 15 as the speed of a full shot. The 3 % tolerance also has to cover
    // what the disc loses on its way to the ball.
    const float expected = (1 + 0.8f) * md / (md + mb) * 15;
    EXPECT_NEAR(peak, expected, expected * 0.03f);
}

TEST(SoccerPitchTest, RandomFullPowerShotsSettleInsideThePitch) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> pick(0, SoccerPitch::kDiscs - 1);
    std::uniform_real_distribution<float> heading(-3.14159265f, 3.14159265f);
    SoccerPitch pitch;
    int worst = 0;
    for (int shot = 0; shot < 30; ++shot) {
        // The pitch is reused, so the formation is set up again before each shot.
        pitch.PlaceFormation();
        const float a = heading(rng);
        pitch.Disc(pick(rng)).AddImpulse({SoccerPitch::kFullShot * std::cos(a), SoccerPitch::kFullShot * std::sin(a), 0});
        const int frames = RunUntilSettled(pitch, 300);
        EXPECT_GT(frames, 0) << "shot " << shot;
        worst = std::max(worst, frames);
        EXPECT_TRUE(pitch.Inside(pitch.Ball())) << "shot " << shot;
        for (int i = 0; i < SoccerPitch::kDiscs; ++i) EXPECT_TRUE(pitch.Inside(pitch.Disc(i))) << "shot " << shot;
    }
    EXPECT_LT(worst, 300);
}

TEST(SoccerPitchTest, BallStopsDeadAtAPostAndGlidingDiscPassesThrough) {
    SoccerPitch pitch;
    World& world = pitch.GetWorld();
    Body& ball = pitch.Ball();
    world.SetEventHandler([&](const ContactEvent& e) {
        if (e.kind == EventKind::CollisionEnter && e.self == &ball && e.other->Tag() == "gatePost") {
            ball.SetLinearVelocity({});
        }
    });
    ball.ResetTo({{12, SoccerPitch::kMouthTop - 0.25f, SoccerPitch::kZ}, {}});
    ball.SetLinearVelocity({10, 0, 0});
    bool stopped = false;
    for (int i = 0; i < 60 && !stopped; ++i) {
        world.Step();
        // The bound on x rules out a ball that came to rest before reaching the post; it starts at
        // 12.
        stopped = ball.LinearVelocity() == Vec3{} && ball.Position().x > 15;
    }
    EXPECT_TRUE(stopped);

    Body& glider = pitch.Disc(0);
    const Body& other = pitch.Disc(1);
    // With its collider on, placing the disc right on top of another would push the two apart.
    // Switched off, neither may move at all, hence the exact comparisons below.
    glider.SetColliderEnabled(false);
    const Vec3 target = other.Position();
    glider.ResetTo({target, {}});
    world.Step();
    EXPECT_EQ(glider.Position(), target);
    EXPECT_EQ(other.LinearVelocity(), Vec3{});
    glider.SetColliderEnabled(true);
}

}  // namespace
}  // namespace physics
