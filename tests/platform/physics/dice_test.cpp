#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/physics/scenarios/DiceTable.h"
#include "platform/physics/scenarios/PoolTable.h"

namespace physics {
namespace {

using scenarios::DiceTable;

// Shortest-arc rotation taking direction a to direction b (unit vectors, not opposite).
Quat FromTo(const Vec3& a, const Vec3& b) {
    const float d = a.Dot(b);
    if (d < -0.9999f) {
        // Opposite faces: half a turn about any axis at right angles.
        const Vec3 axis = std::fabs(a.x) < 0.9f ? a.Cross({1, 0, 0}) : a.Cross({0, 1, 0});
        return Quat::AxisAngle(axis, 3.14159265f);
    }
    const Vec3 c = a.Cross(b);
    const Quat q{c.x, c.y, c.z, 1 + d};
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

float LowestCorner(const std::vector<Pose>& recording) {
    float lowest = 1e9f;
    for (const Pose& p : recording) {
        for (int c = 0; c < 8; ++c) {
            const Vec3 corner{(c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f, (c & 4) ? 0.5f : -0.5f};
            lowest = std::min(lowest, p.position.y + p.rotation.Rotate(corner).y);
        }
    }
    return lowest;
}

// Every wanted pair of faces: the roll (its own draws per pair) settles well within the step
// limit, each die ends on a face, and a visible model turned by the shortest arc from the
// wanted face to the simulated one shows the wanted face on top, still after 200 more physics
// steps of the engine carrying on from the last recorded pose.
TEST(DiceRoll, EveryWantedPairComesUp) {
    DiceTable table;
    World& world = table.GetWorld();
    int worst = 0;
    for (int a = 1; a <= 6; ++a) {
        for (int b = 1; b <= 6; ++b) {
            const auto seed = static_cast<std::uint32_t>(a * 6 + b);
            const DiceTable::Roll roll = table.Throw(seed);
            ASSERT_TRUE(roll.settled) << a << "," << b;
            worst = std::max(worst, roll.steps);
            const int wanted[2] = {a, b};
            Quat model[2];
            for (int i = 0; i < 2; ++i) {
                ASSERT_NE(roll.faces[static_cast<std::size_t>(i)], 0);
                model[i] = FromTo(DiceTable::FaceDirection(wanted[i]),
                                  DiceTable::FaceDirection(roll.faces[static_cast<std::size_t>(i)]));
                table.Die(i).Teleport(roll.recording[static_cast<std::size_t>(i)].back());
            }
            world.SetAutoSimulation(true);
            for (int s = 0; s < 200; ++s) world.Step();
            world.SetAutoSimulation(false);
            for (int i = 0; i < 2; ++i) {
                const Pose p = table.Die(i).GetPose();
                EXPECT_EQ(DiceTable::TopFace(p), roll.faces[static_cast<std::size_t>(i)]) << "face changed after sleep";
                const Vec3 shown = p.rotation.Rotate(model[i].Rotate(DiceTable::FaceDirection(wanted[i])));
                EXPECT_GE(shown.y, 0.95f) << "wanted " << wanted[i];
            }
        }
    }
    EXPECT_LT(worst, 400);
}

bool SameRecording(const DiceTable::Roll& x, const DiceTable::Roll& y) {
    if (x.steps != y.steps || x.recording.size() != y.recording.size()) return false;
    for (std::size_t d = 0; d < x.recording.size(); ++d) {
        if (std::memcmp(x.recording[d].data(), y.recording[d].data(), x.recording[d].size() * sizeof(Pose)) != 0) {
            return false;
        }
    }
    return true;
}

TEST(DiceRoll, SameDrawsGiveTheSameTumbleAfterOtherRolls) {
    DiceTable table;
    const DiceTable::Roll first = table.Throw(99);
    table.Throw(5);
    table.Throw(6);
    EXPECT_TRUE(SameRecording(table.Throw(99), first));
    DiceTable fresh;
    EXPECT_TRUE(SameRecording(fresh.Throw(99), first));
}

// Tied to this library build and its compiler flags; when Bullet or the stepping changes on
// purpose, record the new values here.
TEST(DiceRoll, GoldenRoll) {
    DiceTable table;
    const DiceTable::Roll roll = table.Throw(12345);
    EXPECT_EQ(roll.steps, 35);
    EXPECT_EQ(scenarios::HashPoses(table.GetWorld()), 7631143508408213311u);
}

TEST(DiceRoll, SubStepsKeepThrownDiceOutOfTheFloor) {
    struct Case {
        int subSteps;
        bool staysOut;
    };
    for (const Case& c : {Case{12, true}, Case{1, false}}) {
        DiceTable table;
        World& world = table.GetWorld();
        world.SetStepping({0.02, c.subSteps, false});
        float lowest = 1e9f;
        for (std::uint32_t seed = 0; seed < 20; ++seed) {
            const DiceTable::Roll roll = table.Throw(seed);
            for (const auto& rec : roll.recording) lowest = std::min(lowest, LowestCorner(rec));
        }
        EXPECT_EQ(lowest >= -0.05f, c.staysOut) << c.subSteps << " sub-steps, lowest corner " << lowest;
    }
}

TEST(DiceRoll, WithoutAFloorDiceFallAway) {
    DiceTable table;
    const DiceTable::Roll roll = table.Throw(3, 1, false);
    EXPECT_FALSE(roll.settled);
    EXPECT_EQ(roll.steps, DiceTable::kMaxSteps);
    EXPECT_LT(roll.recording[0].back().position.y, -50000);
    EXPECT_EQ(DiceTable::TopFace(roll.recording[0].back()), 0);
}

}  // namespace
}  // namespace physics
