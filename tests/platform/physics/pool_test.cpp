/*
 * Shots on a PoolTable are run through real World steps and compared with what rigid-body formulas
 * predict for sliding, rolling, spin and restitution. FreeBall clears the way for tests of a
 * single ball or a single pair, while the break tests play the full rack. Times are counted in
 * steps of 0.02 s, so the tolerances leave room for a step or so. SpotOf turns positions back into
 * rack places, and BreakHash reduces a whole break to one number for the repeatability test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "platform/physics/scenarios/PoolTable.h"

namespace physics {
namespace {

using scenarios::PoolTable;

// Gravity used in the expected decelerations, friction times kG; it has to agree with the table's
// own gravity.
constexpr float kG = 10;
constexpr float kR = PoolTable::kBallRadius;

// Contact-point slip speed of a ball on the cloth (z grows into the table).
float Slip(const Body& ball) {
    const Vec3 v = ball.LinearVelocity(), w = ball.AngularVelocity();
    // The cross product adds (w.y * r, -w.x * r, 0). A ball rolling at v along +x has w.y = -v /
    // r, so the sum is 0, and spin about z adds nothing.
    const Vec3 u = v + w.Cross({0, 0, kR});
    return std::hypot(u.x, u.y);
}

// A table with every other ball far out of the way, so one ball runs free.
struct FreeBall {
    PoolTable table;
    // Refers into table, so table has to be declared first.
    Body& ball = table.Ball(0);
    FreeBall() {
        // The parked row runs from x = -4.6 to 1.0 at y = 1.7, while the cue ball starts at y = -1
        // and moves along x, well below it.
        for (int n = 1; n <= 15; ++n) table.PlaceBall(n, -5 + 0.4f * static_cast<float>(n), 1.7f);
        table.PlaceBall(0, -5, -1);
    }
};

TEST(PoolCloth, PlainSlideTurnsIntoRollAtFiveSeventhsOfTheSpeed) {
    FreeBall f;
    const float v0 = 5;
    f.ball.SetLinearVelocity({v0, 0, 0});
    double t = 0;
    // Friction slows the ball at mu * g and speeds up the contact point's spin at 5/2 mu * g, so
    // the slip v0 shrinks at 7/2 mu * g. It ends at t = 2 v0 / (7 mu g), when v0 - mu * g * t
    // leaves 5/7 of v0, about 3.57 of 5. The limit on t ends the loop if the slip does not vanish.
    while (Slip(f.ball) > 1e-4f && t < 5) {
        f.table.GetWorld().Step();
        t += 0.02;
    }
    const double expected = 2 * v0 / (7 * PoolTable::kSlidingFriction * kG);
    EXPECT_NEAR(t, expected, expected * 0.02 + 0.02);
    EXPECT_NEAR(f.ball.LinearVelocity().x, 5.0f / 7 * v0, 0.01f * 5.0f / 7 * v0 + 0.002f);
}

TEST(PoolCloth, RollingSpinningAndStopping) {
    FreeBall f;
    World& world = f.table.GetWorld();
    // Rolling at 1.3 along +x (w = (v_y, -v_x, 0) / r): it stops after 8.45 units, on the table.
    const float v0 = 1.3f;
    f.ball.SetLinearVelocity({v0, 0, 0});
    f.ball.SetAngularVelocity({0, -v0 / kR, 20});
    // 50 steps are one second, so the speed falls by exactly one deceleration. Stopping from 1.3
    // in 8.45 units means 1.69 / 16.9 = 0.1 per second squared, which makes v1 1.2.
    for (int i = 0; i < 50; ++i) world.Step();
    const float v1 = v0 - PoolTable::kRollingFriction * kG;
    EXPECT_NEAR(f.ball.LinearVelocity().x, v1, 0.001f);
    EXPECT_NEAR(f.ball.AngularVelocity().z, 20 - PoolTable::kSpinDeceleration, 0.01f);
    EXPECT_NEAR(f.ball.AngularVelocity().y, -f.ball.LinearVelocity().x / kR, 1e-3f);
    EXPECT_NEAR(f.ball.LinearVelocity().y, 0, 1e-6f) << "rolling keeps its heading";
    const int steps = f.table.StepUntilRest(2000);
    // The rest rule stops it a little before v reaches 0, once its rolling rate v/r is below 0.25.
    const double stopAt = (v1 - 0.25 * kR) / (PoolTable::kRollingFriction * kG);
    EXPECT_NEAR(steps * 0.02, stopAt, stopAt * 0.01 + 0.04);
}

// Travel is measured along x from the cue ball's place at the impact: negative is back towards the
// player. A limit of 1e9 leaves that side open.
struct StrokeCase {
    const char* name;
    float spinZ;  // offset of the strike point, + towards the cloth (draw)
    float minTravel, maxTravel;
};

TEST(PoolCloth, StunDrawAndFollow) {
    for (const StrokeCase& c : {StrokeCase{"stun", 0, -0.3f, 0.3f}, StrokeCase{"draw", 0.08f, -1e9f, -0.3f},
                                StrokeCase{"follow", -0.08f, 0.3f, 1e9f}}) {
        FreeBall f;
        Body& object = f.table.Ball(1);
        f.table.PlaceBall(0, -3, -0.6f);
        // The centres are 0.6 + 2r apart, so the cue ball crosses a gap of 0.6 before it touches.
        f.table.PlaceBall(1, -3 + 0.6f + 2 * kR, -0.6f);
        float impactX = 0, impactSpeed = 0, objectSpeed = 0;
        World& world = f.table.GetWorld();
        f.table.Strike({0.6f, 0, 0}, {0, 0, c.spinZ});
        // Watch the cue ball for 0.8 s after the impact, before the object ball can come back.
        for (int i = 0, after = 0; i < 400 && after < 40; ++i) {
            const float before = f.ball.LinearVelocity().x;
            world.Step();
            // impactSpeed doubles as the flag for "has hit". Counting comes before the detection
            // below, so the step of the impact itself is not counted and 40 full steps follow it.
            if (impactSpeed > 0) ++after;
            // The object ball starts at rest, so its first forward speed marks the step in which
            // the contact happened.
            if (impactSpeed == 0 && object.LinearVelocity().x > 0) {
                impactX = f.ball.Position().x;
                // It slid on for at most the step before the contact.
                impactSpeed = before - PoolTable::kSlidingFriction * kG * 0.02f;
                objectSpeed = object.LinearVelocity().x;
            }
        }
        ASSERT_GT(impactSpeed, 0) << c.name;
        const float travel = f.ball.Position().x - impactX;
        EXPECT_GT(travel, c.minTravel) << c.name;
        EXPECT_LT(travel, c.maxTravel) << c.name;
        if (c.spinZ == 0) {
            EXPECT_GE(objectSpeed, 0.97f * impactSpeed) << c.name;
        }
    }
}

// Ball against ball and against a cushion at speeds from a soft touch to twice the full
// strike, hitting at 16 different phases of a sub-step: nothing passes through and the
// rebound ratios are the materials' restitution.
TEST(PoolCollisions, RestitutionAndNoTunnellingAcrossSpeedsAndPhases) {
    for (float v : {0.5f, 2.0f, 20.5f, 41.0f}) {
        for (int phase = 0; phase < 16; ++phase) {
            for (bool cushion : {false, true}) {
                FreeBall f;
                // The expected values below take v as the speed at impact, so the cloth must not
                // slow the balls on the way.
                f.ball.SetSurface({});
                Body& object = f.table.Ball(1);
                object.SetSurface({});
                // v * 0.004 is the way covered in one sub-step, and the phase shifts the start by
                // sixteenths of it. At v = 41 that is 0.164, so phase 8 starts the ball 0.082
                // further back.
                const float offset = v * 0.004f * static_cast<float>(phase) / 16;
                const float x0 = PoolTable::kRight - 1.2f - offset;
                f.table.PlaceBall(0, x0, -0.6f);
                if (!cushion) f.table.PlaceBall(1, PoolTable::kRight - 0.6f, -0.6f);
                f.ball.SetLinearVelocity({v, 0, 0});
                const std::string where = "v " + std::to_string(v) + " phase " + std::to_string(phase) +
                                          (cushion ? " cushion" : " ball");
                // Step until the impact has happened; velocities are then post-contact.
                World& world = f.table.GetWorld();
                for (int i = 0; i < 400; ++i) {
                    world.Step();
                    if (cushion ? f.ball.LinearVelocity().x < 0 : object.LinearVelocity().x > 0) break;
                }
                if (cushion) {
                    // The cushion gives back 0.85 of the speed, with the sign turned round.
                    EXPECT_NEAR(f.ball.LinearVelocity().x, -0.85f * v, 0.005f * 0.85f * v) << where;
                    world.Step();
                    EXPECT_LT(f.ball.Position().x, PoolTable::kRight - kR + 1e-3f) << where;
                } else {
                    // A head-on hit between equal masses passes on (1 + e) / 2 of the speed, so
                    // 0.975 stands for a restitution of 0.95.
                    EXPECT_NEAR(object.LinearVelocity().x, 0.975f * v, 0.005f * v) << where;
                    EXPECT_LT(f.ball.Position().x, object.Position().x) << where;
                }
            }
        }
    }
}

TEST(PoolTableBreak, FullBreakStaysOnTheTableAndComesToRest) {
    // The fixed seed repeats the same eight break angles on every run, so a failing "seed" number
    // can be reproduced.
    std::mt19937 rng(2024);
    // In degrees: 0.3 is about 0.005 radians, enough to vary how the rack scatters while still
    // hitting it.
    std::uniform_real_distribution<float> jitter(-0.3f, 0.3f);
    for (int seed = 0; seed < 8; ++seed) {
        PoolTable table;
        const float angle = jitter(rng) * 3.14159265f / 180;
        table.Strike({PoolTable::kFullStrike * std::cos(angle), PoolTable::kFullStrike * std::sin(angle), 0});
        const int steps = table.StepUntilRest(1500);
        EXPECT_GT(steps, 0) << "seed " << seed;
        for (int n = 0; n < 16; ++n) {
            // Potted balls have left the playing surface, so OnTable is asked only of the others.
            if (!table.Potted(n)) {
                EXPECT_TRUE(table.OnTable(n)) << "seed " << seed << " ball " << n;
            }
        }
        EXPECT_GT(table.CushionTouches(), 3) << "seed " << seed;
    }
}

TEST(PoolTableBreak, TeleportIntoAPocketPotsExactlyOnce) {
    PoolTable table;
    table.Ball(5).SetPosition({PoolTable::kLeft + 0.1f, PoolTable::kTop - 0.1f, PoolTable::kBallZ});
    // The teleport alone pots nothing; the overlap with the pocket is noticed in the next step.
    table.GetWorld().Step();
    EXPECT_TRUE(table.Potted(5));
    EXPECT_EQ(table.PottedCount(), 1);
    // Gravity would give only 10 * 0.02 = 0.2 in one step, so a speed above 9 shows that potting
    // itself sends the ball down.
    EXPECT_GT(table.Ball(5).LinearVelocity().z, 9);
    for (int i = 0; i < 100; ++i) table.GetWorld().Step();
    EXPECT_EQ(table.PottedCount(), 1);
}

TEST(PoolTableBreak, SpinIsClampedAfterEveryStep) {
    PoolTable table;
    table.Strike({PoolTable::kFullStrike, 0, 0}, {0, 0.0825f, 0.0825f});
    for (int i = 0; i < 300; ++i) {
        table.GetWorld().Step();
        // The small factor allows for rounding when the length of the clamped vector is computed
        // again.
        ASSERT_LE(table.Ball(0).AngularVelocity().Length(), PoolTable::kMaxAngularVelocity * 1.0001f);
    }
    EXPECT_GT(table.StepUntilRest(1500), 0);
    for (int n = 0; n < 16; ++n) {
        if (table.Potted(n)) continue;
        // Compared with exact zeros: a ball at rest has its velocities cleared, not merely made
        // small.
        EXPECT_EQ(table.Ball(n).LinearVelocity(), Vec3{});
        EXPECT_EQ(table.Ball(n).AngularVelocity(), Vec3{});
    }
}

// Where ball n lies in the triangle, as (row, place), or (-1, -1) off every spot.
std::pair<int, int> SpotOf(PoolTable& table, int n) {
    const Vec3 p = table.Ball(n).Position();
    for (int row = 0; row <= 4; ++row) {
        for (int place = 0; place <= row; ++place) {
            // Rows are 1.8r apart and neighbours in a row 2r. Balls in adjacent rows are then
            // sqrt(1.8 * 1.8 + 1) = 2.06r apart, so they don't overlap. Row 2, place 1 gives y =
            // kSpotY + 2r - 2r, the middle line.
            const float x = PoolTable::kApexX + static_cast<float>(row) * 1.8f * kR;
            const float y = PoolTable::kSpotY + static_cast<float>(row) * kR - static_cast<float>(place) * 2 * kR;
            if (std::abs(p.x - x) < 1e-5f && std::abs(p.y - y) < 1e-5f) return {row, place};
        }
    }
    return {-1, -1};
}

TEST(PoolTableRack, FixedBallsKeepTheirSpotsWhateverTheChooserPicks) {
    std::mt19937 rng(11);
    // A chooser gets the number of open choices and returns an index. The empty one leaves the
    // choice to Rack, and "out of range" returns an index past the end, which must still give a
    // full rack. The last one holds rng by reference, so rng has to outlive the list's use.
    const std::vector<std::pair<const char*, PoolTable::SpotChooser>> choosers = {
        {"default", {}},
        {"last", [](int count) { return count - 1; }},
        {"out of range", [](int count) { return count + 3; }},
        {"random", [&rng](int count) { return std::uniform_int_distribution<int>(0, count - 1)(rng); }},
    };
    for (const auto& [name, chooser] : choosers) {
        PoolTable table;
        table.Rack(chooser);
        std::set<std::pair<int, int>> taken;
        for (int n = 1; n <= 15; ++n) {
            const auto spot = SpotOf(table, n);
            EXPECT_GE(spot.first, 0) << name << " ball " << n;
            // insert reports false for a spot already taken. Fifteen different spots fill the
            // triangle of 1 + 2 + 3 + 4 + 5.
            EXPECT_TRUE(taken.insert(spot).second) << name << " ball " << n << " shares a spot";
        }
        EXPECT_EQ(SpotOf(table, 8), std::make_pair(2, 1)) << name;
        EXPECT_EQ(SpotOf(table, 1), std::make_pair(4, 0)) << name;
        EXPECT_EQ(SpotOf(table, 15), std::make_pair(4, 4)) << name;
        EXPECT_EQ(SpotOf(table, 9), std::make_pair(4, 3)) << name;
        // The breaker's cue ball lies behind the head string, where the ball in hand may go.
        const Vec3 cue = table.Ball(0).Position();
        EXPECT_GE(cue.x, -5.165136f) << name;
        EXPECT_LE(cue.x, -2.735605f) << name;
        EXPECT_FLOAT_EQ(cue.y, PoolTable::kSpotY) << name;
    }
}

std::uint64_t BreakHash() {
    PoolTable table;
    table.Strike({PoolTable::kFullStrike, 0.01f, 0}, {0, 0.02f, 0.03f});
    table.StepUntilRest(1500);
    return scenarios::HashPoses(table.GetWorld());
}

TEST(PoolTableBreak, SameShotTwiceIsBitIdentical) {
    const std::uint64_t first = BreakHash();
    // A different shot on another table runs in between, so state shared between tables would
    // change the second hash.
    PoolTable other;
    other.Strike({1, 1, 0});
    other.StepUntilRest(300);
    EXPECT_EQ(BreakHash(), first);
}

}  // namespace
}  // namespace physics
