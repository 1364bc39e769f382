/*
 * Plays practice matches against bots and checks the tile columns, the 30-second round clock, late
 * rolls and the end of the match. Seat builds the table and starts play, stepping the harness
 * moves time on, and the tests then read the controller's state and the view calls the fixture
 * recorded.
 */
#include <gtest/gtest.h>

#include "tests/games/dice/roller/DiceTableFixture.h"

namespace {

using namespace dice_test;
using PracticeTable = DiceTable;

TEST_F(PracticeTable, TilesFollowThePlayerListWithTheUserFirstInTheLeftColumn) {
    Seat(6);
    ASSERT_EQ(match->PlayerObjs.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(match->PlayerObjs[i]->ID, Global::PlayerIdList[i]);
    EXPECT_EQ(match->Panel_Content_Left->Children().front(), &match->PlayerObjs[0]->gameObject());
    EXPECT_EQ(match->Panel_Content_Left->childCount(), 3u);
    EXPECT_EQ(match->Panel_Content_Right->childCount(), 3u);
    EXPECT_EQ(match->Panel_Content_Right->Children().front(), &match->PlayerObjs[1]->gameObject());
}

TEST_F(PracticeTable, AMatchEndsOnceItsPracticePlacesAreFilled) {
    struct Case { int players; std::size_t places; };
    for (const Case c : {Case{2, 1}, Case{6, 1}, Case{10, 2}, Case{20, 3}}) {
        SCOPED_TRACE(c.players);
        // One fixture serves the four cases, so each gets a new harness and the recorded results
        // are cleared by hand. A winPlace or lost kept from the case before would make Over() true
        // and PlayOut would step nothing.
        harness.reset();
        harness.emplace();
        clock.clear();
        roundWinners.clear();
        winPlace = -1;
        lost = false;
        Seat(c.players);
        h().StepFrames(1);
        ASSERT_FALSE(clock.empty());
        EXPECT_EQ(clock.front(), "00:30");
        PlayOut();
        ASSERT_TRUE(Over());
        EXPECT_EQ(match->Winner_List.size(), c.places);
        // The user never rolled: every round was judged at the clock with the user on 0.
        EXPECT_TRUE(lost);
        EXPECT_EQ(match->TileOf("me")->SCORE, 0);
    }
}

TEST_F(PracticeTable, ALateRollIsWaitedForUntilItsScoreIsShown) {
    Seat(2);
    // At 29 seconds the roll is still open with one second left. The score appears about 5 seconds
    // after the press, near second 34, so the check at 33.5 finds no judged round and the one at
    // 34.5 does.
    h().StepSeconds(29);
    ASSERT_TRUE(match->isActive_Roll);
    DICE::Dice_GameDiceController::Instance->Roll_Dices();
    EXPECT_FALSE(match->BTN_ROLL->gameObject().activeSelf());
    EXPECT_TRUE(match->TileOf("me")->IsRoll);
    h().StepSeconds(4.5);
    EXPECT_EQ(roundsJudged, 0) << "judged before the user's score was shown";
    h().StepSeconds(1);
    // A win or, when the bot threw the same sum, a draw.
    EXPECT_GE(roundsJudged, 1);
    EXPECT_GT(match->TileOf("me")->SCORE, 1);
    // A second press in the same round is refused.
    DICE::Dice_GameDiceController::Instance->Roll_Dices();
    EXPECT_FALSE(match->BTN_ROLL->gameObject().activeSelf());
}

TEST_F(PracticeTable, RollingIsRefusedOnceTheClockHasRunOut) {
    Seat(4);
    // Just past the 30 seconds, so the clock has shown zero and a press must leave the user's tile
    // unrolled.
    h().StepSeconds(30.2);
    ASSERT_FALSE(clock.empty());
    EXPECT_EQ(clock.back(), "00:00");
    EXPECT_FALSE(match->isActive_Roll);
    DICE::Dice_GameDiceController::Instance->Roll_Dices();
    EXPECT_FALSE(match->TileOf("me")->IsRoll);
}

}  // namespace
