/*
 * Exercises the rule functions that decide, score and carry out a single seed's move, without
 * table, clock or random dice. Starting states come from NewGame, Placed and Rolled; MakeMove then
 * returns a new state together with an event describing the move, and the tests compare both.
 * Positions are route indexes counted from each colour's own start, so two colours meet only where
 * their indexes give the same track square. The order of placing matters, because it becomes the
 * order of arrival on a shared square.
 */
#include <gtest/gtest.h>

#include "tests/games/ludo/rules/LudoTestSupport.h"

namespace LUDO {
namespace {

using test::Placed;
using test::Position;
using test::Rolled;

// One row of the table below: where seed 0 stands, the steps asked for and the expected answer.
struct CanMoveCase {
    int position;
    int steps;
    bool allowed;
};

class LudoCanMove : public testing::TestWithParam<CanMoveCase> {};

// No roll is made here: the steps go straight to CheckIfCanMove, so the answer comes from the
// seed's position and not from Steps_List.
TEST_P(LudoCanMove, FollowsYardAndHomeRules) {
    const CanMoveCase& c = GetParam();
    const GameState state = Placed(NewGame(2), 0, {c.position});
    EXPECT_EQ(CheckIfCanMove(state, {0, 0}, c.steps), c.allowed)
        << "position " << c.position << " steps " << c.steps;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LudoCanMove,
    testing::Values(CanMoveCase{kYardPosition, 6, true},   // only a 6 leaves the yard
                    CanMoveCase{kYardPosition, 1, false}, CanMoveCase{kYardPosition, 5, false},
                    CanMoveCase{0, 0, false},               // a 0 never moves
                    CanMoveCase{0, 6, true}, CanMoveCase{50, 6, true},
                    CanMoveCase{kHomeIndex - 3, 3, true},   // reaches home exactly
                    CanMoveCase{kHomeIndex - 3, 4, false},  // would overshoot
                    CanMoveCase{kHomeIndex - 1, 1, true},
                    CanMoveCase{kHomeIndex, 1, false},      // at home a seed never moves
                    CanMoveCase{kHomeIndex, 6, false}),
    [](const testing::TestParamInfo<CanMoveCase>& instance) {
        // Test names may hold only letters, digits and underscores, so the yard, which is -1,
        // needs a word. With home at 56, the row kHomeIndex - 3 with 3 steps becomes
        // From53_Steps3. Names must also be unique, so a new row needs a new pair of position and
        // steps.
        const CanMoveCase& c = instance.param;
        const std::string from = c.position == kYardPosition ? "Yard"
                                 : c.position == kHomeIndex  ? "Home"
                                                             : std::to_string(c.position);
        return "From" + from + "_Steps" + std::to_string(c.steps);
    });

TEST(LudoMoves, LeavingTheYardStopsOnTheStartSquareAndUsesTheSix) {
    const GameState state = Rolled(NewGame(2), 6, 3);
    // MakeMove takes a seed number but no seat; the seed belongs to the current player, here seat
    // 0.
    const MoveResult moved = MakeMove(state, 2, 6);
    EXPECT_EQ(Position(moved.state, 0, 2), 0);
    EXPECT_EQ(moved.state.Steps_List, std::vector<int>{3});
    EXPECT_EQ(moved.event.from, kYardPosition);
    EXPECT_EQ(moved.event.to, 0);
    EXPECT_FALSE(moved.event.captured);
    EXPECT_THROW(MakeMove(moved.state, 1, 3), std::logic_error) << "the 3 cannot take a yard seed out";
    EXPECT_THROW(MakeMove(moved.state, 2, 6), std::logic_error) << "the 6 is used up";
}

TEST(LudoMoves, SeedsOnTheWayNeverBlock) {
    // Yellow at 10; five seeds, its own and red's, on the track squares 11..15 ahead (red's
    // route index r lies on track square 26 + r, modulo 52).
    GameState state = Placed(NewGame(2), 0, {10, 11, 12});
    // 26 + 39 = 65, and 65 modulo 52 is 13, so red's three seeds stand on track squares 13, 14 and
    // 15.
    state = Placed(state, 1, {39, 40, 41});
    // Guards the setup: if the two colours' routes did not line up as assumed, the walk below
    // would pass over empty squares and prove nothing.
    ASSERT_EQ(SeedsOnSquare(state, RouteSquare(SeedColour::Yellow, 13)).size(), 1u);
    state = Rolled(state, 5, 2);
    const MoveResult moved = MakeMove(state, 0, 5);
    EXPECT_EQ(moved.event.landing, 15);
    EXPECT_EQ(moved.event.captured, (SeedRef{1, 2})) << "only the square where the walk ends captures";
    EXPECT_EQ(Position(moved.state, 1, 0), 39) << "squares passed are untouched";
    // The earlier move left state untouched, so this one starts again from 10 and uses the 2 to
    // reach 12, where yellow's seed 2 stands.
    EXPECT_EQ(Position(MakeMove(state, 0, 2).state, 0, 0), 12) << "it may stop on its own seed";
}

TEST(LudoMoves, CaptureSendsTheEarliestOtherSeedHomeAndTheCapturerJumpsHome) {
    // Four players; yellow's index 20 is track 20: green index 7, red index 46, blue index 33.
    GameState state = NewGame(4);
    // Red sits in seat 2 and is placed before green in seat 1, so a rule that picked the victim by
    // seat number instead of arrival would fail here. Both share the square: 26 + 46 = 72, which
    // is 20 modulo 52.
    state = Placed(state, 2, {46});  // red arrives first
    state = Placed(state, 1, {7});   // then green
    state = Placed(state, 0, {18});
    state = Rolled(state, 2, 1);
    // The score is asked for before the move and must already foresee the capture at 18 + 2 = 20.
    ASSERT_EQ(GetMoveScore(state, {0, 0}, 2), kScoreCapture);
    const MoveResult moved = MakeMove(state, 0, 2);
    EXPECT_EQ(moved.event.captured, (SeedRef{2, 0}));
    // landing is the square where the walk ends and the capture happens; to is where the seed
    // finally rests, which differs after a capture.
    EXPECT_EQ(moved.event.landing, 20);
    EXPECT_EQ(moved.event.to, kHomeIndex);
    EXPECT_EQ(Position(moved.state, 2, 0), kYardPosition);
    EXPECT_EQ(Position(moved.state, 1, 0), 7) << "one capture per arrival";
    EXPECT_EQ(Position(moved.state, 0, 0), kHomeIndex);
    EXPECT_FALSE(moved.event.wonGame);
}

TEST(LudoMoves, OwnSeedsShareASquareWithoutCapture) {
    GameState state = Rolled(Placed(NewGame(2), 0, {4, 6}), 2, 5);
    EXPECT_EQ(GetMoveScore(state, {0, 0}, 2), 0);
    const MoveResult moved = MakeMove(state, 0, 2);
    EXPECT_FALSE(moved.event.captured);
    // Seeds on a square are listed in arrival order: seed 1 stood on 6 already, seed 0 came there
    // from 4.
    EXPECT_EQ(SeedsOnSquare(moved.state, RouteSquare(SeedColour::Yellow, 6)),
              (std::vector<SeedRef>{{0, 1}, {0, 0}}));
}

TEST(LudoMoves, ComingOutOntoAnOccupiedStartSquareCaptures) {
    // Yellow's start square is red's index 26 in a two-player game.
    GameState state = Rolled(Placed(NewGame(2), 1, {26}), 6, 1);
    // Both reasons to score apply, since 26 + 26 = 52 wraps to track square 0, but leaving the
    // yard decides the score. The capture still takes place when the move is made.
    EXPECT_EQ(GetMoveScore(state, {0, 0}, 6), kScoreLeaveYard) << "leaving the yard scores as such";
    const MoveResult moved = MakeMove(state, 0, 6);
    EXPECT_EQ(moved.event.captured, (SeedRef{1, 0}));
    EXPECT_EQ(Position(moved.state, 0, 0), kHomeIndex);
    EXPECT_EQ(Position(moved.state, 1, 0), kYardPosition);
}

TEST(LudoMoves, ScoresRankHomeOverCaptureOverLeavingTheYard) {
    GameState state = Placed(NewGame(2), 0, {kYardPosition, kHomeIndex - 4, 30, 31});
    state = Placed(state, 1, {8});  // red index 8 is track 34: yellow index 34
    // GetMoveScore takes the steps as an argument, so no roll is needed. With a 4, seed 1 goes
    // from 52 to 56 and is home, seed 2 from 30 to 34 meets red, and seed 3 from 31 to 35 finds
    // nobody. A score of 0 covers both that plain move and seed 0's impossible one, so it does not
    // tell whether a move is legal.
    EXPECT_EQ(GetMoveScore(state, {0, 0}, 6), kScoreLeaveYard);
    EXPECT_EQ(GetMoveScore(state, {0, 0}, 4), 0);
    EXPECT_EQ(GetMoveScore(state, {0, 1}, 4), kScoreReachHome);
    EXPECT_EQ(GetMoveScore(state, {0, 2}, 4), kScoreCapture);
    EXPECT_EQ(GetMoveScore(state, {0, 3}, 4), 0);
}

TEST(LudoMoves, TheFourthSeedHomeWinsForItsPlayer) {
    // Three seeds at home leave the game open; the last one needs exactly 3, from 53 to 56.
    GameState state = Placed(NewGame(2), 0, {kHomeIndex, kHomeIndex, kHomeIndex, kHomeIndex - 3});
    EXPECT_EQ(state.phase, TurnPhase::WaitingForRoll);
    const MoveResult moved = MakeMove(Rolled(state, 3, 5), 3, 3);
    EXPECT_TRUE(moved.event.wonGame);
    EXPECT_EQ(moved.state.winner, 0);
    EXPECT_EQ(moved.state.phase, TurnPhase::Finished);
    EXPECT_TRUE(LegalMoves(moved.state).empty());
}

TEST(LudoMoves, InACupGroupGameOneSeedHomeWinsAndSoDoesACapture) {
    ASSERT_EQ(SeedsHomeToWin(16), 1);
    ASSERT_EQ(SeedsHomeToWin(4), 4);
    // Red's index 26 is yellow's start square, so the 6 captures on leaving the yard. The capturer
    // jumps home, and that one seed is enough to win this game.
    GameState state = Placed(NewGame(2, SeedsHomeToWin(16)), 1, {26});
    const MoveResult moved = MakeMove(Rolled(state, 6, 2), 0, 6);
    EXPECT_TRUE(moved.event.wonGame);
    EXPECT_EQ(moved.state.winner, 0);
}

TEST(LudoMoves, PlacingSeedsTakesOverPositionsWithoutCapture) {
    GameState state = Placed(NewGame(2), 1, {26});
    state = PlaceSeed(state, {0, 0}, 0);  // on the same square, nobody is sent back
    EXPECT_EQ(Position(state, 1, 0), 26);
    EXPECT_EQ(SeedsOnSquare(state, RouteSquare(SeedColour::Yellow, 0)),
              (std::vector<SeedRef>{{1, 0}, {0, 0}}));
    // Both calls go one past the end: kHomeIndex is the last position and 3 the last seed number.
    EXPECT_THROW(PlaceSeed(state, {0, 0}, kHomeIndex + 1), std::out_of_range);
    EXPECT_THROW(PlaceSeed(state, {0, 4}, 0), std::out_of_range);
}

TEST(LudoMoves, LegalMovesListEachSeedWithEachDistinctValue) {
    GameState state = Rolled(Placed(NewGame(2), 0, {kYardPosition, 3, kHomeIndex, kHomeIndex - 2}), 6, 2);
    // The list runs by seed, then by value in rolled order. The yard seed can use only the 6, the
    // seed at 3 can use both, the one at home neither, and the one at 54 only the 2, because 54 +
    // 6 would overshoot 56.
    EXPECT_EQ(LegalMoves(state), (std::vector<LegalMove>{{0, 6}, {1, 6}, {1, 2}, {3, 2}}));
    state = Rolled(NewGame(2), 3, 3);
    EXPECT_TRUE(LegalMoves(state).empty());
}

}  // namespace
}  // namespace LUDO
