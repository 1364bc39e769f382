#include <gtest/gtest.h>

#include <cmath>

#include "games/snooker/table/SnookerAim.h"
#include "games/snooker/table/Snooker_GameManager.h"

namespace SNOOKER::aim {
namespace {

float Length(Segment s) { return std::hypot(s.to.x - s.from.x, s.to.y - s.from.y); }

TEST(SnookerGuideLines, StraightShotAndRightAngledCut) {
    constexpr float kTwoRadii = 0.38f;
    struct Case {
        const char* name;
        Vec2 objectBall;               // seen from a contact at (1, 0) with the cue ball coming from (0, 0)
        float objectLength, cueLength;  // in units of the ball-to-contact distance
        Vec2 cueDirection;              // where the cue ball's line heads, (0, 0) for none
    };
    const Case cases[] = {
        {"straight", {1 + kTwoRadii, 0}, 2, 0, {0, 0}},
        {"90 degree cut, ball above", {1, kTwoRadii}, 1, 1, {1, 0}},
        {"90 degree cut, ball below", {1, -kTwoRadii}, 1, 1, {1, 0}},
        {"half-ball cut", {1 + kTwoRadii * 0.7071f, kTwoRadii * 0.7071f}, 1.5f, 0.5f, {0.7071f, -0.7071f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BallLines lines = LinesAtContact({0, 0}, {1, 0}, c.objectBall);
        EXPECT_NEAR(lines.objectBall.from.x, c.objectBall.x, 1e-5f);
        EXPECT_NEAR(Length(lines.objectBall), c.objectLength * kTwoRadii, 1e-3f);
        // The object ball leaves along the line of centres.
        const Vec2 d = lines.objectBall.to - lines.objectBall.from;
        EXPECT_NEAR(d.x * (c.objectBall.y - 0) - d.y * (c.objectBall.x - 1), 0, 1e-4f);
        EXPECT_NEAR(Length(lines.cueBall), c.cueLength * kTwoRadii, 1e-3f);
        if (c.cueLength > 0) {
            const Vec2 cue = lines.cueBall.to - lines.cueBall.from;
            const float l = Length(lines.cueBall);
            EXPECT_NEAR(cue.x / l, c.cueDirection.x, 1e-3f);
            EXPECT_NEAR(cue.y / l, c.cueDirection.y, 1e-3f);
        }
    }
}

TEST(SnookerPower, StepsFromTheSliderAndTheImpulse) {
    // The slider runs from 0 down to -400.
    const struct {
        float dy;
        int steps;
    } pulls[] = {{0, 0}, {50, 0}, {-8, 1}, {-200, 25}, {-399, 49}, {-400, 50}, {-900, 50}};
    for (const auto& p : pulls) {
        SCOPED_TRACE(p.dy);
        EXPECT_EQ(PowerSteps(SliderPosition(0, -400, p.dy), 0, -400), p.steps);
    }
    EXPECT_NEAR(ImpulseScale(50, 10), 2.05f, 1e-5f);
    EXPECT_EQ(ImpulseScale(0, 10), 0);
}

TEST(SnookerSpin, KnobStaysOnItsCircleAndMovesThePointAlongFixedAxes) {
    const Vec2 inside = ClampSpin({1, 1}, {0, 0});
    EXPECT_FLOAT_EQ(inside.x, 1);
    const Vec2 outside = ClampSpin({30, 40}, {0, 0});
    EXPECT_NEAR(std::hypot(outside.x, outside.y), kSpinRadius, 1e-5f);
    EXPECT_NEAR(outside.x / outside.y, 0.75f, 1e-5f);
    // Up: the point moves toward the viewer (smaller z); right: toward -y.
    const Offset up = SpinOffset({0, kSpinRadius});
    EXPECT_FLOAT_EQ(up.x, 0);
    EXPECT_NEAR(up.z, -kSpinRadius / 20, 1e-6f);
    EXPECT_NEAR(SpinOffset({1, 0}).y, -0.05f, 1e-6f);
}

TEST(SnookerAimTurn, SmallMovesTurnSlowlyAndLargeOnesFast) {
    const float slow = AimTurn(1, 0, {0, -1}, {0, 0}, 0.001f);
    const float fast = AimTurn(1, 0, {0, -1}, {0, 0}, 1.0f);
    EXPECT_NEAR(slow, 0.025f, 1e-6f);
    EXPECT_NEAR(fast, 3, 1e-6f);
    // Above the cue ball a move to the right turns the cue the other way.
    EXPECT_LT(AimTurn(1, 0, {0, 1}, {0, 0}, 1.0f), 0);
    EXPECT_LT(AimTurn(0, 1, {-1, 0}, {0, 0}, 1.0f), 0);
}

TEST(SnookerCloth, BothDevicesOfAMatchTakeTheClothFromItsId) {
    EXPECT_EQ(TableNumberOf("abc0a2"), 0);
    EXPECT_EQ(TableNumberOf("abc0a3"), 1);
    EXPECT_EQ(TableNumberOf("abc0A3"), 1);
    EXPECT_EQ(TableNumberOf("zz"), 0);
    EXPECT_EQ(TableNumberOf("ab-x12"), 0);
}

}  // namespace
}  // namespace SNOOKER::aim
