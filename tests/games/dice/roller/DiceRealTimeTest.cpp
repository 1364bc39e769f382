/*
 * Drives an online match by handing packets straight to the real-time manager, with no network.
 * SetUpTable seats the players without starting play, Receive delivers one packet, and the tests
 * read its effect on the controller, the dice roller and the recorded views. Rolls, round results
 * and the remaining time come from the packets, so the tests choose each outcome themselves.
 */
#include <gtest/gtest.h>

#include "games/dice/DeterministicDiceRoller.h"
#include "games/dice/Dice_GameRealTimeManager.h"
#include "games/dice/wire/DiceWire.h"
#include "match/contexts/Global_Dice.h"
#include "protocol/SessionOpcodes.h"
#include "tests/games/dice/roller/DiceTableFixture.h"

namespace {

using namespace dice_test;
using DICE::Dice_GameRealTimeManager;
namespace wire = DICE::wire;

struct OnlineTable : DiceTable {
    Dice_GameRealTimeManager* rt = nullptr;
    DeterministicDiceRoller* roller = nullptr;
    bool result = false;

    // Builds the online table in the order the parts depend on: the paid places first, then the
    // seats, then the roller, which is added to the object Seat created, and last the manager. The
    // match is left unstarted, so a test calls StartGame or sends a packet that starts it.
    void SetUpTable(int players, int paidPlaces) {
        DICE::Global_Dice::Game_Count_Winner = paidPlaces;
        Seat(players, /*online=*/true);
        roller = &GameObject::Find("Dice_GameController")->AddComponent<DeterministicDiceRoller>();
        match->deterministicDiceRoller = roller;
        rt = &GameObject::Create("RT_Manager").AddComponent<Dice_GameRealTimeManager>();
        // Gives the manager the same test for a finished match as the controller's views have, so
        // both agree on when a result is on screen.
        rt->isExistResult = [this] { return winPlace >= 0 || lost; };
        h().StepFrames(1);
    }
    void Receive(std::int32_t opCode, protocol::PacketData data, std::uint32_t sender = 0) {
        rt->ReceiveRTPacket({opCode, sender, std::move(data)});
    }
    void RoundResult(wire::RoundResult r) { Receive(wire::kRoundResult, wire::WriteRoundResult(r)); }
};

TEST_F(OnlineTable, TheFirstPresenceEchoStartsAMatchThatMissedItsStart) {
    SetUpTable(2, 1);
    EXPECT_FALSE(match->gameStarted);
    // StartGame was not called here, so the presence packet is what starts the match and opens the
    // roll.
    Receive(protocol::opcode::kOnlineStatus, protocol::PacketData{}.SetString(3, "p1"));
    EXPECT_TRUE(match->gameStarted);
    EXPECT_TRUE(match->isActive_Roll);
}

TEST_F(OnlineTable, TheServersRollMovesTheDiceAndShowsTheScoreFiveSecondsLater) {
    SetUpTable(2, 1);
    match->StartGame();
    // The user's roll goes to the dice roller as wanted faces, while p1's roll marks that player's
    // tile.
    Receive(wire::kRoll, wire::WriteRoll({"me", {6, 3}}));
    EXPECT_TRUE(roller->rollDice);
    EXPECT_EQ(roller->wantedRoll, (std::vector<int>{6, 3}));
    Receive(wire::kRoll, wire::WriteRoll({"p1", {2, 2}}));
    EXPECT_TRUE(match->TileOf("p1")->IsRoll);
    // The checks sit on both sides of the 5-second delay: at 4.9 seconds the user still shows 0,
    // at 5.1 the tiles show 6 + 3 = 9 and 2 + 2 = 4.
    h().StepSeconds(4.9);
    EXPECT_EQ(match->TileOf("me")->SCORE, 0);
    h().StepSeconds(0.2);
    EXPECT_EQ(match->TileOf("me")->SCORE, 9);
    EXPECT_EQ(match->TileOf("p1")->SCORE, 4);
}

TEST_F(OnlineTable, RoundResultsPlaceDrawAndEndAsTheServerSays) {
    // Two paid places among twenty players let the match pass through a draw, a first place and
    // the end, with the user left unplaced and so losing.
    SetUpTable(20, 2);
    match->StartGame();
    // A round without places leaves the list as it was.
    RoundResult({9, {"p3", "p4"}, {}, 1, ""});
    EXPECT_TRUE(match->Winner_List.empty());
    EXPECT_TRUE(match->isEnable_TimeCounter_Prepare);
    EXPECT_EQ(match->Round, 1);
    // One top scorer takes 1st place; the next round is for 2nd.
    RoundResult({11, {"p3"}, {"p3"}, 2, ""});
    EXPECT_EQ(match->Winner_List, (std::vector<std::string>{"p3"}));
    EXPECT_EQ(match->Round, 2);
    EXPECT_EQ(roundWinners.back(), "p3");
    EXPECT_FALSE(Over());
    // The paid places are filled: the match ends, even with a top scorer named too.
    RoundResult({10, {"p5"}, {"p3", "p5"}, 3, "tx-9"});
    EXPECT_TRUE(lost);
    EXPECT_EQ(DICE::Global_Dice::TransactionID, "tx-9");
    // Results after the result screen change nothing.
    RoundResult({12, {"me"}, {"me", "p5"}, 4, ""});
    // The list still holds p3 and p5, although the late packet named the user in first place.
    EXPECT_EQ(match->Winner_List, (std::vector<std::string>{"p3", "p5"}));
}

TEST_F(OnlineTable, ARoundThatPlacesTheUserOpensTheWinAtOnce) {
    SetUpTable(10, 2);
    match->StartGame();
    // Second place is still open, but the user is already placed, so the win shows at once and
    // neither the countdown to a next round nor the roll stays active.
    RoundResult({12, {"me"}, {"me"}, 1, ""});
    EXPECT_EQ(winPlace, 1);
    EXPECT_FALSE(match->isEnable_TimeCounter_Prepare);
    EXPECT_FALSE(match->isActive_Roll);
}

TEST_F(OnlineTable, AStateReplyRestoresTheTableOrEndsTheMatch) {
    SetUpTable(4, 1);
    match->StartGame();
    match->gamePaused = true;
    // The time is sent in thousandths of a second, so 12500 becomes 12.5 on the clock. The reply
    // also lifts the pause, and the scores it carries reach the tiles after the usual delay, hence
    // the 5.1 seconds below.
    Receive(wire::kState, wire::WriteState({12500, true, {{"p1", 7}, {"p2", 5}}, {}}));
    EXPECT_FALSE(match->gamePaused);
    EXPECT_FLOAT_EQ(match->TimeCount, 12.5f);
    h().StepSeconds(5.1);
    EXPECT_EQ(match->TileOf("p1")->SCORE, 7);
    // With the running flag false the reply tells the manager that the match is gone, and it exits
    // instead of restoring anything.
    Receive(wire::kState, wire::WriteState({0, false, {}, {}}));
    EXPECT_TRUE(rt->isExit);
}

TEST_F(OnlineTable, PacketsItCannotReadChangeNothing) {
    SetUpTable(2, 1);
    match->StartGame();
    // The 13 agrees with 7 + 6, but a die has no face 7. The next two packets lack fields, and the
    // last is well formed but names a player who has no seat.
    Receive(wire::kRoll, protocol::PacketData{}.SetString(2, "me").SetInt(3, 13).SetInt(4, 7).SetInt(5, 6));
    Receive(wire::kRoundResult, protocol::PacketData{}.SetString(1, "x"));
    Receive(wire::kState, protocol::PacketData{});
    Receive(wire::kRoll, wire::WriteRoll({"stranger", {1, 2}}));
    EXPECT_FALSE(roller->rollDice);
    EXPECT_TRUE(match->Winner_List.empty());
    EXPECT_FALSE(rt->isExit);
    EXPECT_FALSE(Over());
}

}  // namespace
