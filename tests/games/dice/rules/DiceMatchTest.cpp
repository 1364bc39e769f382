/*
 * Checks the rules of a dice match as plain state changes, with no clock, screen or network.
 * NewMatch seats the players, StartRound opens a round, rolls are recorded into it, and JudgeRound
 * or ExpireRound closes it with a place or a draw. Each step hands back the next state, which the
 * tests assign before going on. Steps taken in the wrong phase throw, while a refused roll is
 * reported as a RollCheck value.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "games/dice/rules/DiceMatch.h"
#include "tests/games/dice/rules/DiceTestSupport.h"

namespace DICE {
namespace {

using test::Ids;
using test::PlayRound;
using test::Rolled;
using test::WinRound;
using Strings = std::vector<std::string>;

// With twenty players, four places would fit the table, so that case is refused by the limit of
// three places. The last two cases have valid counts and fail on their ids alone.
TEST(DiceNewMatch, RefusesImpossibleMatches) {
    struct Case {
        Strings ids;
        int places;
    };
    const Case cases[] = {
        {{}, 1},                 // nobody to play
        {{"A", "B"}, 0},         // no paid place
        {{"A", "B"}, 3},         // more places than players
        {Ids(20), 4},            // no fourth crown
        {{"A", "A"}, 1},         // a seat taken twice
        {{"A", ""}, 1},          // an unbound seat
    };
    for (const auto& c : cases) {
        EXPECT_THROW(NewMatch(c.ids, c.places), std::invalid_argument) << c.ids.size() << " players, " << c.places;
    }
}

TEST(DiceNewMatch, SeatsEveryPlayerBeforeTheFirstRound) {
    const MatchState state = NewMatch({"A", "B", "C"}, 2);
    ASSERT_EQ(state.players.size(), 3u);
    EXPECT_EQ(state.players[2].ID, "C");
    // Seats count from 0 in the order of the ids, so C, the third, sits at 2.
    EXPECT_EQ(state.players[2].seat, 2);
    EXPECT_TRUE(state.players[2].Active);
    EXPECT_EQ(state.phase, MatchPhase::BetweenRounds);
    EXPECT_EQ(state.Round, 1);
    EXPECT_EQ(state.paidPlaces, 2);
    // Creating a match does not open a round. Until StartRound is called, even a seated player's
    // roll is refused.
    EXPECT_EQ(CheckRoll(state, "A"), RollCheck::NoRoundRunning);
}

TEST(DicePlaces, PaidAndPracticePlacesByPlayerCount) {
    struct Case {
        int players, stake, paid;
    };
    // The stake matters at the larger tables. Ten players pay one place at 5000 and two at 10000;
    // twenty pay one at 100, two at 500 and three at 10000.
    const Case paid[] = {{2, 100, 1},     {4, 1000, 1},    {6, 50000, 1},  {10, 5000, 1},
                         {10, 10000, 2},  {10, 50000, 2},  {20, 100, 1},   {20, 500, 2},
                         {20, 5000, 2},   {20, 10000, 3},  {20, 50000, 3}};
    for (const auto& c : paid) EXPECT_EQ(PaidPlaces(c.players, c.stake), c.paid) << c.players << "/" << c.stake;

    // Practice has no stake, so the player count decides alone. The cases 9, 10 and 11 sit on the
    // steps from one place to two and then to three.
    const std::pair<int, int> practice[] = {{2, 1}, {4, 1}, {6, 1}, {9, 1}, {10, 2}, {11, 3}, {20, 3}};
    for (const auto& [players, places] : practice) EXPECT_EQ(PracticePlaces(players), places) << players;
}

TEST(DiceRound, SingleTopScorerTakesThePlacePlayedFor) {
    MatchState state = NewMatch(Ids(4), 2);
    state = PlayRound(state, {{"P0", 5}, {"P1", 9}, {"P2", 11}, {"P3", 3}});

    EXPECT_EQ(state.Winner_List, Strings{"P2"});
    // Round is the place being played for, so it moves to 2 once first place is taken, while
    // lastResult keeps the 1 it was judged under.
    EXPECT_EQ(state.Round, 2);
    ASSERT_TRUE(state.lastResult);
    EXPECT_EQ(state.lastResult->Round, 1);
    EXPECT_EQ(state.lastResult->topScore, 11);
    EXPECT_EQ(state.lastResult->Winner(), "P2");
    EXPECT_FALSE(state.lastResult->IsDraw());
    EXPECT_EQ(state.phase, MatchPhase::BetweenRounds);
    EXPECT_EQ(state.draws, 0);

    // The winner plays no more rounds and keeps the score it won with.
    state = StartRound(state);
    EXPECT_EQ(CheckRoll(state, "P2"), RollCheck::AlreadyPlaced);
    EXPECT_EQ(FindPlayer(state, "P2")->SCORE, 11);
    // Starting a round clears the contenders' scores, so P1's 9 is gone, but a placed player's
    // score is left alone.
    EXPECT_EQ(FindPlayer(state, "P1")->SCORE, 0);
    EXPECT_EQ(Contenders(state), (Strings{"P0", "P1", "P3"}));
}

TEST(DiceRound, IsJudgedOnlyOnceEveryContenderHasRolled) {
    MatchState state = StartRound(NewMatch(Ids(3), 1));
    // Nobody has rolled yet. The same call is refused again below with two of three rolls in, so a
    // caller must see IsRoundComplete first or let the clock expire the round.
    EXPECT_THROW(JudgeRound(state), std::logic_error);
    state = Rolled(state, "P0", 7);
    state = Rolled(state, "P2", 4);
    EXPECT_FALSE(IsRoundComplete(state));
    EXPECT_THROW(JudgeRound(state), std::logic_error);
    state = Rolled(state, "P1", 6);
    EXPECT_TRUE(IsRoundComplete(state));
    // The scores are 7, 6 and 4, so P0 wins whatever the order in which the rolls arrived.
    EXPECT_EQ(JudgeRound(state).Winner_List, Strings{"P0"});
}

TEST(DiceRound, SharedTopScoreIsReplayedForTheSamePlaceByEveryContender) {
    // With first place taken, the other four play for second, and P1 and P2 share the top score of
    // 10.
    MatchState state = WinRound(NewMatch(Ids(5), 3), "P4");  // P4 holds 1st
    state = PlayRound(state, {{"P0", 8}, {"P1", 10}, {"P2", 10}, {"P3", 4}});

    ASSERT_TRUE(state.lastResult);
    EXPECT_TRUE(state.lastResult->IsDraw());
    EXPECT_EQ(state.lastResult->tiedGroup, (Strings{"P1", "P2"}));
    EXPECT_EQ(state.lastResult->topScore, 10);
    EXPECT_EQ(state.lastResult->Round, 2);
    EXPECT_EQ(state.Round, 2);
    EXPECT_EQ(state.draws, 1);
    EXPECT_EQ(state.Winner_List, Strings{"P4"});

    // Not only the tied players: every unplaced player rolls again, from a clean score.
    state = StartRound(state);
    for (const auto& id : {"P0", "P1", "P2", "P3"}) {
        EXPECT_EQ(CheckRoll(state, id), RollCheck::Legal) << id;
        EXPECT_EQ(FindPlayer(state, id)->SCORE, 0) << id;
    }
    EXPECT_EQ(CheckRoll(state, "P4"), RollCheck::AlreadyPlaced);
    // P0 was not among the tied players, yet its 12 wins the replay. This would fail if a draw
    // were replayed by the tied group alone.
    state = Rolled(Rolled(Rolled(Rolled(state, "P0", 12), "P1", 3), "P2", 3), "P3", 3);
    state = JudgeRound(state);
    EXPECT_EQ(state.Winner_List, (Strings{"P4", "P0"}));
    EXPECT_EQ(state.lastResult->Round, 2);
    // The three are P4's win, the draw and the replay. A draw counts as a round played but does
    // not move Round on.
    EXPECT_EQ(state.roundsPlayed, 3);
}

TEST(DiceRound, ThreeWayDrawNamesEveryTiedPlayerInSeatOrder) {
    MatchState state = NewMatch(Ids(6), 1);
    // P1 and P3 are level at 9, but the top score is 12, so the tied group is P4 and P5. Equal
    // scores below the top do not matter.
    state = PlayRound(state, {{"P0", 6}, {"P1", 9}, {"P2", 5}, {"P3", 9}, {"P4", 12}, {"P5", 12}});
    EXPECT_EQ(state.lastResult->tiedGroup, (Strings{"P4", "P5"}));
    // Everyone plays the replay, so this draw can name three players who were not in the first
    // one. Two draws in a row still place nobody and leave the match open.
    state = PlayRound(state, {{"P0", 9}, {"P1", 9}, {"P2", 9}, {"P3", 2}, {"P4", 2}, {"P5", 2}});
    EXPECT_EQ(state.lastResult->tiedGroup, (Strings{"P0", "P1", "P2"}));
    EXPECT_EQ(state.draws, 2);
    EXPECT_TRUE(state.Winner_List.empty());
    EXPECT_FALSE(IsFinished(state));
}

// Every count a table seats, with the places its prizes pay: the match ends on the round that
// fills the last paid place, and not one round earlier.
TEST(DiceMatchEnd, EndsExactlyWhenThePaidPlacesAreFilled) {
    const std::pair<int, int> tables[] = {{2, 500},   {4, 500},   {6, 500},   {10, 500}, {10, 10000},
                                          {20, 100},  {20, 1000}, {20, 10000}, {20, 50000}};
    for (const auto& [players, stake] : tables) {
        SCOPED_TRACE(std::to_string(players) + " players at " + std::to_string(stake));
        const int places = PaidPlaces(players, stake);
        MatchState state = NewMatch(Ids(players), places);
        Strings expected;
        for (int place = 1; place <= places; ++place) {
            // Checked before each place is played for, so a match that ended one place too early
            // stops the test here.
            ASSERT_FALSE(IsFinished(state));
            // For ten players and two places the winners are P9 and then P8. P0 does not win at
            // any of these tables, so its refusal below comes from the finished match and not from
            // a place it holds.
            const std::string winner = "P" + std::to_string(players - place);  // last seats win
            state = WinRound(state, winner);
            expected.push_back(winner);
        }
        EXPECT_TRUE(IsFinished(state));
        EXPECT_EQ(state.finishReason, FinishReason::PlacesFilled);
        EXPECT_EQ(state.Winner_List, expected);
        EXPECT_EQ(state.lastResult->Winner(), expected.back());
        EXPECT_EQ(CheckRoll(state, "P0"), RollCheck::MatchOver);
        EXPECT_THROW(StartRound(state), std::logic_error);
    }
}

TEST(DiceRoll, RefusedRollsLeaveTheStateAlone) {
    // Puts each kind of player into one open round: P3 is placed, P0 has rolled 6, P2 has left,
    // and P1 may still roll. Three places keep the match running after P3's win.
    MatchState placed = StartRound(WinRound(NewMatch(Ids(4), 3), "P3"));
    placed = Rolled(placed, "P0", 6);
    placed = PlayerLeft(placed, "P2");

    struct Case {
        const char* name;
        std::string id;
        DiceRoll roll;
        RollCheck expected;
    };
    const Case cases[] = {
        {"second roll", "P0", {2, 2}, RollCheck::AlreadyRolled},
        {"placed player", "P3", {2, 2}, RollCheck::AlreadyPlaced},
        {"departed player", "P2", {2, 2}, RollCheck::LeftMatch},
        {"stranger", "P9", {2, 2}, RollCheck::UnknownPlayer},
        {"die of 0", "P1", {0, 3}, RollCheck::BadDieValue},
        {"die of 7", "P1", {3, 7}, RollCheck::BadDieValue},
        {"negative die", "P1", {-1, 6}, RollCheck::BadDieValue},
    };
    for (const auto& c : cases) {
        const RollOutcome outcome = RecordRoll(placed, c.id, c.roll);
        EXPECT_EQ(outcome.check, c.expected) << c.name << ": " << ToString(outcome.check);
        // P1 is the one player who could still roll, so a bad die value must not use up that turn.
        // P0's 6 must survive a refused second roll in the same way.
        EXPECT_EQ(outcome.state.players[1].IsRoll, false) << c.name;
        EXPECT_EQ(FindPlayer(outcome.state, "P0")->SCORE, 6) << c.name;
    }
    EXPECT_EQ(CheckRoll(placed, "P1"), RollCheck::Legal);
    const RollOutcome accepted = RecordRoll(placed, "P1", {6, 6});
    ASSERT_EQ(accepted.check, RollCheck::Legal);
    EXPECT_EQ(accepted.state.players[1].roll, (DiceRoll{6, 6}));
    // The score is the sum of the two dice, here 6 + 6.
    EXPECT_EQ(accepted.state.players[1].SCORE, 12);

    // Between rounds nobody rolls, not even a player who has not yet rolled this match.
    const MatchState between = JudgeRound(accepted.state);
    // P1 won the round with 12 against 6, so P0 is unplaced, third place is open and the dice are
    // valid. The roll is refused just because no round is running.
    EXPECT_EQ(RecordRoll(between, "P0", {1, 1}).check, RollCheck::NoRoundRunning);
}

TEST(DiceClock, NonRollersScoreZeroWhenTheRoundRunsOut) {
    MatchState state = StartRound(NewMatch(Ids(4), 2));
    state = Rolled(state, "P1", 3);
    // Expiry judges the round without waiting for the missing rolls. P1's 3 beats three zeros and
    // takes first place.
    state = ExpireRound(state);
    EXPECT_EQ(state.Winner_List, Strings{"P1"});
    EXPECT_EQ(state.lastResult->topScore, 3);
    for (const auto& id : {"P0", "P2", "P3"}) {
        EXPECT_EQ(FindPlayer(state, id)->SCORE, 0) << id;
        // The roll stays empty, which tells a player who did not roll from one who did. Two dice
        // cannot sum to less than 2, so 0 is no real score.
        EXPECT_FALSE(FindPlayer(state, id)->roll) << id;
    }
    // A roll request that comes in after the clock is refused.
    EXPECT_EQ(CheckRoll(state, "P0"), RollCheck::NoRoundRunning);
}

TEST(DiceClock, NobodyRollingIsADrawAtZeroAndALoneContenderTakesThePlace) {
    // As many places as players, so the match must go on until the very last player is placed.
    MatchState state = WinRound(NewMatch(Ids(3), 3), "P0");
    state = ExpireRound(StartRound(state));
    // P1 and P2 both stand at 0, which counts as a tie like any other score, so second place is
    // played for again.
    EXPECT_TRUE(state.lastResult->IsDraw());
    EXPECT_EQ(state.lastResult->topScore, 0);
    EXPECT_EQ(state.lastResult->tiedGroup, (Strings{"P1", "P2"}));
    EXPECT_EQ(state.Round, 2);

    state = WinRound(state, "P2");
    state = ExpireRound(StartRound(state));  // P1 alone, asleep
    // P1 scored 0 as well, but with no one left to tie with it, a lone contender is the single top
    // scorer and takes third place.
    EXPECT_EQ(state.Winner_List, (Strings{"P0", "P2", "P1"}));
    EXPECT_EQ(state.finishReason, FinishReason::PlacesFilled);
}

TEST(DiceClock, ExpiryOnlyWhileARoundIsOpen) {
    // A new match is between rounds, so there is no round to expire.
    const MatchState state = NewMatch(Ids(2), 1);
    EXPECT_THROW(ExpireRound(state), std::logic_error);
}

TEST(DiceLeaver, RollOfAPlayerWhoLeftNoLongerCountsAndCanCompleteTheRound) {
    MatchState state = StartRound(NewMatch(Ids(3), 1));
    state = Rolled(Rolled(state, "P0", 12), "P1", 5);
    // P0 held the best roll with 12. Leaving wipes that score, so it can neither win nor tie the
    // round.
    state = PlayerLeft(state, "P0");
    EXPECT_FALSE(FindPlayer(state, "P0")->Active);
    EXPECT_EQ(FindPlayer(state, "P0")->SCORE, 0);
    // P2 has still to roll, so one departure does not complete the round by itself.
    EXPECT_FALSE(IsRoundComplete(state));

    state = PlayerLeft(state, "P2");  // the last one still to roll
    // No new roll came in. The round is complete because everyone still contending, now just P1,
    // has rolled. PlayerLeft does not judge it, so the caller has to check for this after a
    // departure.
    ASSERT_TRUE(IsRoundComplete(state));
    state = JudgeRound(state);
    EXPECT_EQ(state.Winner_List, Strings{"P1"});
    EXPECT_EQ(state.lastResult->topScore, 5);
    EXPECT_TRUE(IsFinished(state));
}

TEST(DiceLeaver, PlacedPlayerKeepsItsPlaceAndOthersPlayOn) {
    MatchState state = WinRound(NewMatch(Ids(4), 2), "P1");
    // P1 already holds first place, so leaving takes nothing from it and the second place stays
    // open.
    state = PlayerLeft(state, "P1");
    EXPECT_EQ(state.Winner_List, Strings{"P1"});
    EXPECT_FALSE(IsFinished(state));
    state = PlayerLeft(state, "P1");  // reported twice
    state = PlayerLeft(state, "P7");  // never seated
    // Players who leave stay in the list, so the count remains four, and neither the repeated
    // report nor the unknown id changes it.
    EXPECT_EQ(state.players.size(), 4u);

    // P0 leaves between rounds, so the next round opens with P2 and P3 as its contenders.
    state = PlayerLeft(state, "P0");
    EXPECT_EQ(Contenders(state), (Strings{"P2", "P3"}));
    state = StartRound(state);
    EXPECT_EQ(CheckRoll(state, "P0"), RollCheck::LeftMatch);
    state = JudgeRound(Rolled(Rolled(state, "P2", 4), "P3", 9));
    EXPECT_EQ(state.Winner_List, (Strings{"P1", "P3"}));
    EXPECT_EQ(state.finishReason, FinishReason::PlacesFilled);
}

TEST(DiceLeaver, MatchEndsWhenEveryUnplacedPlayerHasLeft) {
    MatchState state = WinRound(NewMatch(Ids(20), 3), "P5");
    state = StartRound(state);
    // The list of 19 unplaced players is taken once, before the first of them leaves, so replacing
    // state inside the loop does not shorten the walk.
    for (const auto& id : Contenders(state)) {
        // Holds even when a single contender is left, because the match goes on while anyone can
        // still take a place.
        ASSERT_FALSE(IsFinished(state));
        state = PlayerLeft(state, id);
    }
    EXPECT_TRUE(IsFinished(state));
    // Two of the three places are still empty, so the reason differs from PlacesFilled, and P5
    // keeps the one place that was won.
    EXPECT_EQ(state.finishReason, FinishReason::NoPlayersLeft);
    EXPECT_EQ(state.Winner_List, Strings{"P5"});
    // With nobody left to roll there is nothing to judge, so the round does not count as complete.
    EXPECT_FALSE(IsRoundComplete(state));
}

TEST(DiceLeaver, LastOpponentLeavingLeavesALoneContenderWhoStillRolls) {
    MatchState state = StartRound(NewMatch(Ids(2), 1));
    state = PlayerLeft(state, "P0");
    // P1 does not get the place by default when the opponent leaves. The round stays open until P1
    // rolls.
    EXPECT_FALSE(IsRoundComplete(state));
    // A 2 is the lowest sum two dice can give, and it is enough because P0 no longer counts.
    state = JudgeRound(Rolled(state, "P1", 2));
    EXPECT_EQ(state.Winner_List, Strings{"P1"});
}

}  // namespace
}  // namespace DICE
