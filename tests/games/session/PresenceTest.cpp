// The manager's clocks and marks alone: no relay, and a wall clock that stands still unless
// a case moves it.
#include <gtest/gtest.h>

#include "core/Global.h"
#include "platform/engine/Harness.h"
#include "tests/games/session/SessionFixture.h"

namespace session::testing {
namespace {

class PresenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Global::IsMultiMode = true;
        Global::UserId = "me";
        Global::PlayerIdList = {"me", "a", "b"};
        Global::PlayerPeerIdList = {1, 2, 3};
        manager = &engine::GameObject::Create("RT_Manager").AddComponent<TestRTManager>();
        manager->active = {true, true, true};
        manager->started = true;
        harness.StepFrames(1);
        now = manager->TimeStamp_Now;
    }
    void TearDown() override {
        Global::IsMultiMode = false;
        Global::UserId.clear();
        Global::PlayerIdList.clear();
        Global::PlayerPeerIdList.clear();
    }
    void Check() {
        manager->timecount_check = rt::kPresenceSeconds;
        manager->Check_OnlineStatus();
    }
    void Receive(std::int32_t opCode, protocol::PacketData data) { manager->ReceiveRTPacket({opCode, 0, data}); }

    engine::testing::Harness harness{0.25};
    TestRTManager* manager = nullptr;
    std::int64_t now = 0;
};

TEST_F(PresenceTest, HeardOneSecondAgoUnheardTwoSecondsAgo) {
    manager->PlayersOnlineTimeDic = {{"me", now}, {"a", now - 1}, {"b", now - 2}};
    Check();
    EXPECT_FALSE(manager->reconnecting["a"]);
    EXPECT_TRUE(manager->reconnecting["b"]);
    EXPECT_TRUE(manager->paused);
    // An echo brings the seat back at the next check, and the pause goes with it.
    Receive(protocol::opcode::kOnlineStatus, protocol::PacketData().SetString(3, "b"));
    Check();
    EXPECT_FALSE(manager->reconnecting["b"]);
    EXPECT_FALSE(manager->paused);
    // An echo for an ID the table has not seen adds it.
    Receive(protocol::opcode::kOnlineStatus, protocol::PacketData().SetString(3, "late"));
    EXPECT_EQ(manager->PlayersOnlineTimeDic["late"], now);
}

TEST_F(PresenceTest, APlayerWhoLeftStaysUnheardButOnlyAnActiveSeatShowsIt) {
    Check();
    Receive(protocol::opcode::kPlayerLeft, protocol::PacketData().SetString(2, "a"));
    EXPECT_EQ(manager->gone, std::vector<std::string>{"a"});
    EXPECT_EQ(manager->PlayersOnlineTimeDic["a"], 0);
    Check();
    EXPECT_TRUE(manager->reconnecting["a"]);
    EXPECT_TRUE(manager->paused);
    manager->active[1] = false;  // the table has taken the seat out
    manager->reconnecting.clear();
    Check();
    EXPECT_EQ(manager->reconnecting.count("a"), 0u);
    EXPECT_FALSE(manager->paused);
    // Once a result shows, a later leaver changes nothing.
    manager->result = true;
    Receive(protocol::opcode::kPlayerLeft, protocol::PacketData().SetString(2, "b"));
    EXPECT_EQ(manager->gone.size(), 1u);
}

TEST_F(PresenceTest, HeartbeatClockRestartsAtZeroAtMostOncePerFrame) {
    // Frames of 0.25 s: below the period, then one beat and a fresh start, not the remainder.
    const float expected[] = {0.25f, 0.0f, 0.25f, 0.0f};
    manager->timecount_send = 0;
    for (float value : expected) {
        harness.StepFrames(1);
        EXPECT_FLOAT_EQ(manager->timecount_send, value);
    }
    harness.runner().SetStep(0.7);  // a long frame still sends a single beat
    harness.StepFrames(1);
    EXPECT_FLOAT_EQ(manager->timecount_send, 0.0f);
}

TEST_F(PresenceTest, ThePolicyNamesTheKeysReadAndWhetherAnUnheardSeatPauses) {
    const RtPolicy diceLike{.logPrefix = "DICE_RT", .chatKey = 2, .playerLeftKey = 1, .presencePauses = false};
    auto& dice = engine::GameObject::Create("RT_Manager").AddComponent<TestRTManager>(diceLike);
    dice.active = {true, true, true};
    dice.started = true;
    dice.PlayersOnlineTimeDic = {{"me", now}, {"a", now - 2}, {"b", now}};
    dice.timecount_check = rt::kPresenceSeconds;
    dice.Check_OnlineStatus();
    EXPECT_TRUE(dice.reconnecting["a"]);
    EXPECT_FALSE(dice.paused);
    dice.ReceiveRTPacket({protocol::opcode::kPlayerLeft, 0, protocol::PacketData().SetString(2, "a")});
    dice.ReceiveRTPacket({protocol::opcode::kPlayerLeft, 0, protocol::PacketData().SetString(1, "b")});
    EXPECT_EQ(dice.gone, std::vector<std::string>{"b"});
    dice.ReceiveRTPacket({protocol::opcode::kChat, 3, protocol::PacketData().SetString(1, "x")});
    dice.ReceiveRTPacket({protocol::opcode::kChat, 2, protocol::PacketData().SetString(2, "hi")});
    EXPECT_EQ(dice.chats, (std::vector<std::pair<std::string, std::string>>{{"a", "hi"}}));
}

TEST_F(PresenceTest, DisConnectMarksOnceAndReConnectWithoutAMarkChangesNothing) {
    manager->started = false;
    manager->DisConnect();
    EXPECT_FALSE(manager->Flag_Disconnected);  // not started: nothing to pause
    manager->started = true;
    manager->DisConnect();
    ASSERT_TRUE(manager->Flag_Disconnected);
    EXPECT_EQ(manager->Time_Disconnected, now);
    EXPECT_TRUE(manager->paused);
    harness.clock().Advance(5000);
    harness.StepFrames(1);
    manager->DisConnect();
    EXPECT_EQ(manager->Time_Disconnected, now);
    manager->ReConnect();
    EXPECT_FALSE(manager->Flag_Disconnected);
    EXPECT_EQ(manager->Time_Disconnected, 0);
    EXPECT_FALSE(manager->isExit);
    const int requests = manager->stateReplies;
    manager->ReConnect();  // not marked: only the absent offline check is stopped
    EXPECT_FALSE(manager->Flag_Disconnected);
    EXPECT_EQ(manager->stateReplies, requests);
}

}  // namespace
}  // namespace session::testing
