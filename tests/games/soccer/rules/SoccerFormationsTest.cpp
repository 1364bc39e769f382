/*
 * Checks where discs and the ball stand before a shot, and where a disc lying in a goal is put
 * back. The formation tests compare known coordinates and then rules that hold for whole
 * formations, such as mirrored sides and no two discs in one place. The placement tests pass a
 * ScriptedChance, which gives random draws fixed answers and keeps what was asked, so both the
 * result and the request can be compared.
 */
#include <gtest/gtest.h>

#include <vector>

#include "games/soccer/rules/SoccerFormations.h"
#include "games/soccer/rules/SoccerPlaces.h"
#include "tests/games/soccer/rules/SoccerTestSupport.h"

namespace SOCCER {
namespace {

using test::ScriptedChance;

// Disc numbers in the case names count from 1 and the index from 0, so disc 4 is index 3. The
// other side has x negated and y unchanged. An index or formation outside the table gives a zero
// vector instead of failing.
TEST(SoccerFormations, TablePlacesAndOutOfRange) {
    struct Case {
        const char* name;
        GAME_FORMATION formation;
        int index;
        Side side;
        Vec3 expected;
    };
    const auto bad = static_cast<GAME_FORMATION>(7);
    const Case cases[] = {
        {"11111 disc 4", GAME_FORMATION::FORMATION_11111, 3, Side::Owner, {-5, 4.75f, -0.5f}},
        {"11111 disc 5 on the same line", GAME_FORMATION::FORMATION_11111, 4, Side::Owner, {-1.5f, 4.75f, -0.5f}},
        {"131 keeper on the other side", GAME_FORMATION::FORMATION_131, 0, Side::Other, {15, -0.75f, -0.5f}},
        {"1121 disc 3", GAME_FORMATION::FORMATION_1121, 2, Side::Owner, {-7, 2.75f, -0.5f}},
        {"14 disc 5 on the other side", GAME_FORMATION::FORMATION_14, 4, Side::Other, {11, -6.25f, -0.5f}},
        {"penalty attacker", GAME_FORMATION::FORMATION_PENALTY_ATTACKER, 0, Side::Other, {0, -0.75f, -0.5f}},
        {"penalty keeper parks disc 2", GAME_FORMATION::FORMATION_PENALTY_KEEPER, 1, Side::Owner, {-20, 4.25f, -0.5f}},
        {"disc beyond 5", GAME_FORMATION::FORMATION_122, 5, Side::Owner, {}},
        {"negative disc", GAME_FORMATION::FORMATION_122, -1, Side::Owner, {}},
        {"formation outside the table", bad, 0, Side::Other, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(PositionInFormation(c.formation, c.index, c.side), c.expected) << c.name;
}

TEST(SoccerFormations, KickOffFormationsAreMirroredAndOnOwnHalfOfThePitch) {
    for (const GAME_FORMATION formation : kKickOffFormations) {
        const auto owner = FormationPlaces(formation, Side::Owner);
        const auto other = FormationPlaces(formation, Side::Other);
        for (std::size_t i = 0; i < owner.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "formation " << static_cast<int>(formation) << " disc " << i + 1);
            EXPECT_EQ(other[i].x, -owner[i].x);
            EXPECT_EQ(other[i].y, owner[i].y);
            // The x limits are strict, so a disc on the centre line or on the goal line would
            // fail, while the y limits may be touched.
            EXPECT_LT(owner[i].x, 0);
            EXPECT_GT(owner[i].x, -limit_x);
            EXPECT_GE(owner[i].y, kFreeMinY);
            EXPECT_LE(owner[i].y, kFreeMaxY);
            // Comparing with earlier discs only covers each pair once.
            for (std::size_t j = 0; j < i; ++j) EXPECT_NE(owner[i], owner[j]);
        }
    }
}

TEST(SoccerFormations, PenaltyFormationsUseOnlyTheFirstDiscOnThePitch) {
    for (const Side kicker : {Side::Owner, Side::Other}) {
        const auto keeper = FormationPlaces(PenaltyFormation(Opposite(kicker), kicker), Opposite(kicker));
        const auto attacker = FormationPlaces(PenaltyFormation(kicker, kicker), kicker);
        EXPECT_EQ(attacker[0].x, 0);
        // The keeper stands before the goal the kicker attacks, behind the ball.
        const Vec3 ball = BallStart(GAME_TYPE::PENALTY, kicker);
        EXPECT_FLOAT_EQ(keeper[0].x, kicker == Side::Owner ? 15 : -15);
        EXPECT_GT(std::abs(keeper[0].x), std::abs(ball.x));
        // A positive product means ball and keeper are on the same half: 5 * 15 and -5 * -15 both
        // give 75.
        EXPECT_GT(ball.x * keeper[0].x, 0);
        for (std::size_t i = 1; i < keeper.size(); ++i) {
            // Parked discs must count as lying in a goal even when shifted by 1 either way. At x
            // -20 that means -19 and -21, both past the line at -16.2.
            EXPECT_TRUE(IsInGoal(keeper[i].x + 1) && IsInGoal(keeper[i].x - 1));
            EXPECT_TRUE(IsInGoal(attacker[i].x));
        }
    }
}

TEST(SoccerFormations, OnlyTheFiveKickOffFormationsCanBeChosen) {
    // The loop overshoots 0..4 at both ends, so each edge is checked from inside and outside.
    for (int value = -1; value <= 7; ++value) {
        EXPECT_EQ(IsKickOffFormation(value), value >= 0 && value <= 4) << value;
    }
    EXPECT_EQ(KickOffFormation(3), GAME_FORMATION::FORMATION_14);
}

TEST(SoccerPlaces, GoalLinesAndBallStart) {
    // The line itself belongs to the goal: 16.2 is in, 16.19 is not. The side returned is the one
    // defending that goal, not the one that scores there.
    EXPECT_EQ(GoalOwnerAt(16.2f), Side::Other);
    EXPECT_EQ(GoalOwnerAt(-16.2f), Side::Owner);
    EXPECT_EQ(GoalOwnerAt(16.19f), std::nullopt);
    EXPECT_EQ(GoalOwnerAt(-16.19f), std::nullopt);
    EXPECT_EQ(BallStart(GAME_TYPE::KICKOFF, Side::Other), (Vec3{0, -0.81f, -0.7f}));
    EXPECT_EQ(BallStart(GAME_TYPE::PENALTY, Side::Owner).x, 5);
    EXPECT_EQ(BallStart(GAME_TYPE::PENALTY, Side::Other).x, -5);
}

TEST(SoccerPlaces, FreePlaceFromTheGapsNearX) {
    const Vec3 farBall{0, 0, -0.5f};
    {
        ScriptedChance chance;
        chance.indices = {0, 1};
        // Only the first disc is near x 10; the one at x -12 takes no room there. The disc at y
        // -0.75 leaves two gaps, index 0 below it and index 1 above, so each call asks for one of
        // 2.
        const std::vector<Vec3> one = {{10.5f, -0.75f, -0.5f}, {-12, 3, -0.5f}};
        EXPECT_FLOAT_EQ(*FreePlaceAt(10, one, farBall, chance), -5.125f);
        EXPECT_FLOAT_EQ(*FreePlaceAt(10, one, farBall, chance), 3.375f);
        EXPECT_EQ(chance.countsAsked, (std::vector<int>{2, 2}));
    }
    {
        ScriptedChance chance;
        chance.ranges = {1.25f};
        // With nothing near x there are no gaps to choose between, so y is drawn once over the
        // whole free range.
        EXPECT_FLOAT_EQ(*FreePlaceAt(10, {}, farBall, chance), 1.25f);
        ASSERT_EQ(chance.rangesAsked.size(), 1u);
        EXPECT_EQ(chance.rangesAsked[0], std::make_pair(kFreeMinY, kFreeMaxY));
    }
    {
        // The ball near x occupies its y too.
        ScriptedChance chance;
        // The ball is 2 away in x, and the answer is the same lower place that a disc at this y
        // gave.
        EXPECT_FLOAT_EQ(*FreePlaceAt(-10, {}, Vec3{-8, -0.75f, -0.5f}, chance), -5.125f);
    }
}

TEST(SoccerPlaces, DiscInAGoalMovesToTenThenSevenOrStays) {
    // Neighbours never more than 5 apart at x 10 (window 7..13), free at x 7 (window 4..10).
    const std::vector<Vec3> crowded = {{16.5f, 0, -0.5f},  {12, -5.5f, -0.5f}, {12, -1, -0.5f},
                                       {12, 3.5f, -0.5f}, {-3, 0, -0.5f}};
    const Vec3 ball{0, 0, -0.5f};
    ScriptedChance chance;
    chance.ranges = {2};
    // At x 10 the discs at y -5.5, -1 and 3.5 are 4.5 apart, too close for another. Nothing stands
    // near x 7, so y is the scripted 2.
    EXPECT_EQ(OutOfGoalTarget(crowded[0], crowded, ball, chance), (Vec3{7, 2, -0.5f}));

    std::vector<Vec3> blocked = crowded;
    blocked.push_back({6, -5.5f, -0.5f});
    blocked.push_back({6, -1, -0.5f});
    blocked.push_back({6, 3.5f, -0.5f});
    EXPECT_EQ(OutOfGoalTarget(crowded[0], blocked, ball, chance), std::nullopt);

    // The target stays on the disc's own half. A disc at 16.1 is short of the goal line, so it
    // gets no target even on an empty pitch.
    EXPECT_EQ(OutOfGoalTarget({-17, 1, -0.5f}, {}, ball, chance)->x, -10);
    EXPECT_EQ(OutOfGoalTarget({16.1f, 1, -0.5f}, {}, ball, chance), std::nullopt);
}

}  // namespace
}  // namespace SOCCER
