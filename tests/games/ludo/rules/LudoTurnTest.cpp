/*
 * Follows the turn through its phases: Roll turns WaitingForRoll into Rolled and fills Steps_List,
 * MakeMove uses up the values one by one, and EndTurn names the next player and waits for a roll
 * again. TurnMustEnd reports that no value left can be played, GetsExtraTurn that the same player
 * rolls again. RemovePlayer can cut into this at any point, passing the turn on or deciding the
 * game. The functions return new states, so a result must be kept to carry on from it.
 */
#include <gtest/gtest.h>

#include "tests/games/ludo/rules/LudoTestSupport.h"

namespace LUDO {
namespace {

using test::Placed;
using test::Position;
using test::Rolled;

TEST(LudoTurn, ARollGivesTwoValuesPlayedOneAtATime) {
    const GameState state = Rolled(NewGame(2), 6, 4);
    EXPECT_EQ(state.phase, TurnPhase::Rolled);
    EXPECT_EQ(state.Steps_List, (std::vector<int>{6, 4}));
    EXPECT_FALSE(state.nextShotPossible);
    EXPECT_THROW(Roll(state, 1, 1), std::logic_error) << "one roll per turn";
    // These start from a fresh game, so it is the face outside 1 to 6 that is refused and not a
    // second roll.
    EXPECT_THROW(Roll(NewGame(2), 0, 3), std::invalid_argument);
    EXPECT_THROW(Roll(NewGame(2), 3, 7), std::invalid_argument);
}

TEST(LudoTurn, NoSeedCanUseTheRollSoTheTurnEnds) {
    const GameState state = Rolled(NewGame(2), 5, 3);
    // The turn is over although both values are still unused; EndTurn then discards them.
    EXPECT_TRUE(TurnMustEnd(state));
    const GameState next = EndTurn(state);
    EXPECT_EQ(next.currentPlayerIndex, 1);
    EXPECT_EQ(next.phase, TurnPhase::WaitingForRoll);
    EXPECT_TRUE(next.Steps_List.empty());
}

TEST(LudoTurn, SixThenFourBringsASeedOutAndWalksIt) {
    GameState state = Rolled(NewGame(2), 6, 4);
    state = MakeMove(state, 0, 6).state;
    EXPECT_EQ(state.Steps_List, std::vector<int>{4});
    EXPECT_FALSE(TurnMustEnd(state));
    state = MakeMove(state, 0, 4).state;
    // The 6 is spent entirely on reaching index 0, so the 4 alone carries the seed on.
    EXPECT_EQ(Position(state, 0, 0), 4);
    EXPECT_TRUE(TurnMustEnd(state));
    EXPECT_FALSE(GetsExtraTurn(state));
    EXPECT_EQ(EndTurn(state).currentPlayerIndex, 1);
}

TEST(LudoTurn, AFirstValueNoSeedCanUseWaitsForTheSecond) {
    GameState state = Rolled(NewGame(2), 4, 6);
    // An unusable first value does not hold up the second. Once seed 3 stands on index 0 the 4
    // fits it, while the three yard seeds still cannot use it.
    EXPECT_EQ(LegalMoves(state), (std::vector<LegalMove>{{0, 6}, {1, 6}, {2, 6}, {3, 6}}));
    state = MakeMove(state, 3, 6).state;
    EXPECT_EQ(LegalMoves(state), (std::vector<LegalMove>{{3, 4}})) << "the 4 is offered after the 6";
}

TEST(LudoTurn, AFullyPlayedDoubleSixGivesTheSamePlayerAnotherRoll) {
    // The arguments after the player count are the seeds needed to win and the seat that starts,
    // here 2.
    GameState state = Rolled(NewGame(4, kSeedsPerPlayer, 2), 6, 6);
    EXPECT_TRUE(state.nextShotPossible);
    state = MakeMove(state, 0, 6).state;
    // The double six only makes another roll possible; it is granted once both sixes have been
    // played.
    EXPECT_FALSE(GetsExtraTurn(state));
    state = MakeMove(state, 0, 6).state;
    EXPECT_TRUE(GetsExtraTurn(state));
    // EndTurn is needed for an extra roll too: it keeps seat 2 but resets the phase and the flag.
    const GameState next = EndTurn(state);
    EXPECT_EQ(next.currentPlayerIndex, 2);
    EXPECT_EQ(next.phase, TurnPhase::WaitingForRoll);
    EXPECT_FALSE(next.nextShotPossible);
}

TEST(LudoTurn, ADoubleSixWhoseSecondSixCannotBeUsedEndsTheTurn) {
    // The first 6 takes a seed home; the only seed left is two squares from home.
    GameState state = Placed(NewGame(2), 0, {kHomeIndex - 6, kHomeIndex, kHomeIndex, kHomeIndex - 2});
    state = Rolled(state, 6, 6);
    // Seed 0 goes from 50 to 56. The second 6 would take seed 3 from 54 to 60, past home, so it
    // stays unplayed and the extra roll is lost.
    state = MakeMove(state, 0, 6).state;
    EXPECT_TRUE(TurnMustEnd(state));
    EXPECT_FALSE(GetsExtraTurn(state));
    EXPECT_EQ(EndTurn(state).currentPlayerIndex, 1);
}

TEST(LudoTurn, TurnsPassInSeatOrderSkippingPlayersWhoLeft) {
    GameState state = NewGame(4, kSeedsPerPlayer, 3);
    EXPECT_EQ(NextPlayerInGame(state, 3), 0);
    state = RemovePlayer(state, 0);
    state = RemovePlayer(state, 1);
    // Seat order wraps from 3 to 0; with seats 0 and 1 gone, the search goes on to 2.
    EXPECT_EQ(NextPlayerInGame(state, 3), 2);
    EXPECT_EQ(EndTurn(Rolled(state, 1, 2)).currentPlayerIndex, 2);
}

TEST(LudoTurn, ALeaversSeedsGoHomeAndItsTurnPassesAtOnce) {
    GameState state = Placed(NewGame(4, kSeedsPerPlayer, 1), 1, {5, 20, kHomeIndex});
    state = Rolled(state, 2, 3);
    const GameState next = RemovePlayer(state, 1);
    EXPECT_FALSE(next.players[1].inGame);
    // Even the seed that had reached home returns to the yard.
    for (int seed = 0; seed < kSeedsPerPlayer; ++seed) EXPECT_EQ(Position(next, 1, seed), kYardPosition);
    EXPECT_EQ(next.currentPlayerIndex, 2);
    EXPECT_EQ(next.phase, TurnPhase::WaitingForRoll);
    EXPECT_EQ(RemovePlayer(next, 1).currentPlayerIndex, 2) << "a repeated leave changes nothing";
    // Seats 0 and 2 are still in the game after this leave, so nobody has won yet.
    const GameState other = RemovePlayer(next, 3);
    EXPECT_EQ(other.currentPlayerIndex, 2) << "another player's leave keeps the turn";
}

TEST(LudoTurn, TheLastPlayerLeftInTheGameWins) {
    GameState state = RemovePlayer(NewGame(2), 0);
    EXPECT_EQ(state.phase, TurnPhase::Finished);
    EXPECT_EQ(state.winner, 1);
    EXPECT_EQ(RemovePlayer(state, 1).winner, 1) << "a won game stays won";
    EXPECT_THROW(EndTurn(state), std::logic_error);

    // A game created with one player is decided at once. The winner is a seat index, so it is 0
    // whatever the colour.
    const GameState alone = NewGame(std::vector<SeedColour>{SeedColour::Red});
    EXPECT_EQ(alone.winner, 0);
}

}  // namespace
}  // namespace LUDO
