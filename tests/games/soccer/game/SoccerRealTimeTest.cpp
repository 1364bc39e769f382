// The Soccer real-time client fed packets as the relay hands them over: the start packet's
// formations and a second start, the referee's status reply as the only way to a result, a
// reply that no longer lists the user, and an aim at a disc the receiver does not have.

#include <gtest/gtest.h>

#include "core/Global.h"
#include "games/soccer/game/Soccer_GameManager.h"
#include "games/soccer/game/Soccer_GameRealTimeManager.h"
#include "games/soccer/game/Soccer_GameViewManager_WinLose.h"
#include "match/contexts/Global_Soccer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"

namespace {

using namespace SOCCER;

struct SoccerOnline : ::testing::Test {
    engine::testing::Harness h{1.0 / 60};
    Soccer_GameManager* match = nullptr;
    Soccer_GameRealTimeManager* rt = nullptr;
    Soccer_GameViewManager_WinLose* results = nullptr;
    engine::GameObject* win = nullptr;
    engine::GameObject* lose = nullptr;

    void SetUp() override {
        Global::UserId = "me";
        Global::PlayerIdList = {"p1", "me"};
        Global::IsMultiMode = true;
        Global::MaxPlayers = 2;
        Global_Soccer::GameType_Base = GAME_TYPE::KICKOFF;
        Global_Soccer::GameFormation = GAME_FORMATION::FORMATION_122;
        match = &engine::GameObject::Create("Soccer_Table").AddComponent<Soccer_GameManager>();
        rt = &engine::GameObject::Create("RT_Manager").AddComponent<Soccer_GameRealTimeManager>();
        results = &engine::GameObject::Create("Results").AddComponent<Soccer_GameViewManager_WinLose>();
        win = &engine::GameObject::Create("Panel_WIN");
        lose = &engine::GameObject::Create("Panel_LOSE");
        win->SetActive(false);
        lose->SetActive(false);
        results->Panel_WIN = win;
        results->Panel_LOSE = lose;
        h.StepFrames(1);
    }
    void TearDown() override { Global::IsMultiMode = false; }
    void Receive(std::int32_t opCode, protocol::PacketData data) { rt->ReceiveRTPacket({opCode, 0, std::move(data)}); }
};

TEST_F(SoccerOnline, TheStartPacketHandsBothFormationsAroundOnce) {
    Receive(100, wire::WriteStart({{"me", GAME_FORMATION::FORMATION_14}, {"p1", GAME_FORMATION::FORMATION_131}}));
    ASSERT_TRUE(match->gameStarted);
    EXPECT_FALSE(match->IsOwner);
    EXPECT_FALSE(match->IsMyTurn()) << "the owner kicks off";
    EXPECT_EQ(Global_Soccer::GameFormation, GAME_FORMATION::FORMATION_14);
    EXPECT_EQ(match->Formation_Opponent, GAME_FORMATION::FORMATION_131);
    h.StepSeconds(1);
    EXPECT_NEAR(match->MyDisc(1).x, PositionInFormation(GAME_FORMATION::FORMATION_14, 1, Side::Other).x, 1e-3f);
    Receive(100, wire::WriteStart({{"me", GAME_FORMATION::FORMATION_11111}, {"p1", GAME_FORMATION::FORMATION_11111}}));
    EXPECT_EQ(Global_Soccer::GameFormation, GAME_FORMATION::FORMATION_14) << "a second start changes nothing";
    // An aim at a disc beyond the receiver's list is dropped; a good one is drawn.
    Receive(24, wire::WriteAim({5, {1, 1, -0.5f}}));
    ASSERT_TRUE(match->CurrentAim());
    EXPECT_EQ(match->CurrentAim()->index, 4);
    match->ClearAim();
    protocol::PacketData far = wire::WriteAim({1, {1, 1, -0.5f}});
    far.SetInt(2, 9);
    Receive(24, far);
    EXPECT_FALSE(match->CurrentAim());
}

TEST_F(SoccerOnline, OnlyTheRefereesStatusReplyShowsAResultAndOnlyTheFirstOne) {
    Receive(100, wire::WriteStart({{"p1", GAME_FORMATION::FORMATION_122}, {"me", GAME_FORMATION::FORMATION_122}}));
    // The device's own end of the match is a claim to the server, not a result.
    rt->Send_GameFinish(true);
    EXPECT_FALSE(results->IsExistResult);
    Receive(60, wire::WriteStatus({"", "", {"p1", "me"}}));
    EXPECT_FALSE(results->IsExistResult);
    Receive(60, wire::WriteStatus({"me", "tx-1", {"p1", "me"}}));
    EXPECT_TRUE(results->IsExistResult);
    EXPECT_EQ(Global_Soccer::TransactionID, "tx-1");
    Receive(60, wire::WriteStatus({"p1", "tx-2", {"p1", "me"}}));
    EXPECT_EQ(Global_Soccer::TransactionID, "tx-2") << "a later reply only replaces the transaction";
    h.StepSeconds(Soccer_GameViewManager_WinLose::kWinWait / kTimeScale + 0.1);
    EXPECT_TRUE(win->activeSelf());
    EXPECT_FALSE(lose->activeSelf());
}

TEST_F(SoccerOnline, AStatusReplyThatNoLongerListsTheUserLeavesTheMatch) {
    Receive(100, wire::WriteStart({{"p1", GAME_FORMATION::FORMATION_122}, {"me", GAME_FORMATION::FORMATION_122}}));
    Receive(60, wire::WriteStatus({"", "", {"p1"}}));
    EXPECT_TRUE(rt->isExit);
    EXPECT_FALSE(results->IsExistResult);
}

}  // namespace
