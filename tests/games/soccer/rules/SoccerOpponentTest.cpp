/*
 * Checks how the computer picks a disc, a point to aim at and a strength, and how it draws its
 * keeper place and formation. DecideShot joins the parts: it chooses the shooter, shifts the aim
 * from the ball's centre and returns a shot in the form CheckShot accepts. A ScriptedChance
 * supplies the draws and shows when none was needed. The computer plays towards negative x, so a
 * disc behind the ball has the larger x.
 */
#include <gtest/gtest.h>

#include <vector>

#include "games/soccer/rules/SoccerOpponent.h"
#include "tests/games/soccer/rules/SoccerTestSupport.h"

namespace SOCCER {
namespace {

using test::ScriptedChance;

TEST(SoccerOpponent, ShooterIsTheNearestDiscBehindTheBall) {
    const Vec3 ball{0, 0, -0.5f};
    struct Case {
        const char* name;
        std::vector<Vec3> discs;
        int drawn;  // what the chance answers if asked
        int expected;
        bool asksChance;
    };
    // A disc is behind when its x exceeds the ball's by more than 1.5. In the first case the disc
    // at x -2 is the closest of all, but it is in front, so {3, 1} at about 3.16 wins. If none is
    // behind, the draw runs over all discs, including those in front.
    const Case cases[] = {
        {"nearest behind", {{10, 0, -0.5f}, {3, 1, -0.5f}, {-2, 0, -0.5f}, {5, 0, -0.5f}}, 0, 1, false},
        {"equal distances take the later", {{3, 1, -0.5f}, {3, -1, -0.5f}, {8, 0, -0.5f}}, 0, 1, false},
        {"exactly 1.5 behind is not behind", {{1.5f, 0, -0.5f}, {9, 0, -0.5f}}, 0, 1, false},
        {"none behind: drawn at random", {{1.5f, 0, -0.5f}, {-3, 0, -0.5f}, {0, 4, -0.5f}}, 2, 2, true},
    };
    for (const Case& c : cases) {
        ScriptedChance chance;
        chance.indices = {c.drawn};
        EXPECT_EQ(ChooseShooter(c.discs, ball, chance), c.expected) << c.name;
        EXPECT_EQ(chance.countsAsked.size(), c.asksChance ? 1u : 0u) << c.name;
        if (c.asksChance) {
            EXPECT_EQ(chance.countsAsked[0], static_cast<int>(c.discs.size())) << c.name;
        }
    }
}

TEST(SoccerOpponent, AimOffsetBands) {
    const float s = 2;
    struct Case {
        float angle, dy, expected;
    };
    // Up to an angle of 10, or a dy of at most 0.5 either way, the aim stays on the centre. Beyond
    // that the offset grows in steps and points against dy. The edges 1, 2 and 3 belong to the
    // lower step: with s = 2, dy 2 gives -1 and 2.5 gives -1.25.
    const Case cases[] = {
        {10, 4, 0},          {9, 4, 0},            {30, 0.5f, 0},       {30, -0.5f, 0},
        {30, 0.75f, -0.8f},  {30, 1, -0.8f},       {30, 1.5f, -1},      {30, 2, -1},
        {30, 2.5f, -1.25f},  {30, 3, -1.25f},      {30, 3.5f, -1.6f},   {30, -1, 0.8f},
        {30, -3, 1.25f},     {10.01f, -4, 1.6f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(AimOffsetY(c.angle, c.dy, s), c.expected) << "angle " << c.angle << " dy " << c.dy;
    }
}

TEST(SoccerOpponent, KickOffShotAimsBesideTheBallWithItsStrength) {
    // Shooter above the ball and well off the line to the goal: aims below the ball's centre.
    const std::vector<Vec3> discs = {{12, 5, -0.5f}, {6, 3.5f, -0.5f}};
    OpponentView view;
    view.discs = discs;
    view.ball = {2, -0.75f, -0.5f};
    view.discScale = 2;
    ScriptedChance chance;
    const OpponentShot decision = DecideShot(view, 1, chance);
    EXPECT_EQ(decision.shooter, 1);
    // The shooter is an index from 0, while the shot names its disc from 1.
    EXPECT_EQ(decision.shot.unitIndex, 2);
    // dy 4.25 lies in the top band: s / 1.25 below the ball's centre.
    EXPECT_FLOAT_EQ(decision.aimPoint.y, -0.75f - 1.6f);
    EXPECT_EQ(decision.directionToTarget, decision.aimPoint - discs[1]);
    EXPECT_FLOAT_EQ(Length(decision.shot.impulse), 1.125f);
    EXPECT_LT(decision.shot.impulse.x, 0);
    // The computer's shot has to pass the same check as a player's, so its strength and disc
    // number must stay within those bounds.
    EXPECT_EQ(CheckShot(test::StartedMatch(GAME_TYPE::KICKOFF), Side::Owner, decision.shot), IntentCheck::Legal);
}

TEST(SoccerOpponent, PenaltyShotAimsWithinTheBallAndKeeperDraws) {
    const std::vector<Vec3> discs = {{0, -0.75f, -0.5f}};
    OpponentView view;
    view.discs = discs;
    view.ball = {-5, -0.81f, -0.5f};
    view.ballScale = 0.8f;
    view.phase = GAME_TYPE::PENALTY;
    ScriptedChance chance;
    chance.ranges = {0.5f};
    const OpponentShot decision = DecideShot(view, 1, chance);
    ASSERT_EQ(chance.rangesAsked.size(), 1u);
    // The draw spans one ball scale to either side of the centre. The scripted 0.5 gives -0.81 +
    // 0.5 = -0.31.
    EXPECT_EQ(chance.rangesAsked[0], std::make_pair(-0.8f, 0.8f));
    EXPECT_FLOAT_EQ(decision.aimPoint.y, -0.31f);
    EXPECT_EQ(decision.shooter, 0);

    ScriptedChance keeper;
    keeper.ranges = {1.8f};
    EXPECT_FLOAT_EQ(DrawKeeperSite(keeper), 1.8f);
    EXPECT_EQ(keeper.rangesAsked[0], std::make_pair(kKeeperMinY, kKeeperMaxY));

    ScriptedChance formation;
    formation.indices = {4};
    EXPECT_EQ(DrawKickOffFormation(formation), GAME_FORMATION::FORMATION_11111);
    EXPECT_EQ(formation.countsAsked[0], 5);
}

TEST(SoccerOpponent, ShotStraightAtTheGoalAimsAtTheCentre) {
    // Shooter, ball and goal centre on one line: angle 0, the ball's centre.
    const std::vector<Vec3> discs = {{6, -0.75f, -0.5f}};
    OpponentView view;
    view.discs = discs;
    view.ball = {2, -0.75f, -0.5f};
    ScriptedChance chance;
    const OpponentShot decision = DecideShot(view, 1, chance);
    EXPECT_EQ(decision.aimPoint, view.ball);
    EXPECT_FLOAT_EQ(UnsignedAngle({1, 0, 0}, {0, 2, 0}), 90);
    // A zero vector has no direction; the angle is defined as 0 so that no NaN reaches the aim.
    EXPECT_EQ(UnsignedAngle({}, {1, 0, 0}), 0);
}

}  // namespace
}  // namespace SOCCER
