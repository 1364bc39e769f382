// The Ludo real-time client fed packets as the relay hands them over: the first snapshot lays
// the table, the server's roll and echoed move play on it, and what cannot be read or does not
// follow the table changes nothing and is answered by a state request.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Global.h"
#include "games/ludo/Ludo_GameManager.h"
#include "games/ludo/table/LudoGameController.h"
#include "games/ludo/table/Ludo_GameRealTimeManager.h"
#include "games/ludo/wire/LudoWire.h"
#include "match/contexts/Global_Ludo.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Log.h"

namespace {

namespace wire = LUDO::wire;
using LUDO::LudoGameController;

struct LudoOnline : ::testing::Test {
    engine::testing::Harness h{0.02};
    LudoGameController* table = nullptr;
    LUDO::Ludo_GameRealTimeManager* rt = nullptr;
    std::vector<std::string> layouts;
    int stateRequests = 0;

    void SetUp() override {
        Global::UserId = "me";
        Global::IsMultiMode = true;
        LUDO::Ludo_GameManager::Instance().resetAllData();
        engine::Log::SetListener([this](engine::LogLevel, const std::string& line) {
            if (line.find("asking for the state") != std::string::npos) ++stateRequests;
        });
        table = &engine::GameObject::Create("Ludo_GameViewManager").AddComponent<LudoGameController>();
        rt = &engine::GameObject::Create("RT_Manager").AddComponent<LUDO::Ludo_GameRealTimeManager>();
        rt->formatPlayerList = [this](const std::vector<std::string>& order) {
            layouts.push_back(order.front());
            table->initialize(order, true, 4);
        };
        h.StepFrames(1);
    }
    void TearDown() override {
        engine::Log::SetListener(nullptr);
        Global::IsMultiMode = false;
    }
    void Receive(std::int32_t opCode, protocol::PacketData data) { rt->ReceiveRTPacket({opCode, 1, std::move(data)}); }
    static wire::Snapshot Start() {
        wire::Snapshot s;
        s.current = "p1";
        s.awaitingRoll = true;
        s.seats = {{"p1", true, {-1, -1, -1, -1}}, {"me", true, {-1, -1, -1, -1}}};
        return s;
    }
};

TEST_F(LudoOnline, TheFirstSnapshotLaysTheTableAndTheServersPacketsPlayOnIt) {
    Receive(wire::kState, wire::WriteSnapshot(Start()));
    ASSERT_EQ(layouts.size(), 1u);
    EXPECT_EQ(LUDO::Global_Ludo::OrderPlayerIdList, (std::vector<std::string>{"p1", "me"}));
    EXPECT_EQ(table->myIndex(), 1);
    Receive(wire::kState, wire::WriteSnapshot(Start()));
    EXPECT_EQ(layouts.size(), 1u) << "the same seat order is not laid again";
    h.StepSeconds(LudoGameController::kStartDelay + 0.1);
    EXPECT_EQ(table->State().currentPlayerIndex, 0);

    Receive(wire::kRoll, wire::WriteRoll({"p1", 6, 2}));
    h.StepSeconds(0.7);
    EXPECT_EQ(table->Faces(), (std::pair{6, 2}));
    Receive(wire::kMove, wire::WriteMove({"p1", 0, -1, 6}));
    EXPECT_EQ(table->State().players[0].seeds[0].currentPosition, 0);
    EXPECT_EQ(stateRequests, 0);

    // Unreadable, or not following the table: nothing changes and the state is asked for.
    protocol::PacketData garbage;
    garbage.SetString(1, "p1").SetInt(2, 9);
    Receive(wire::kRoll, garbage);
    Receive(wire::kMove, wire::WriteMove({"p1", 0, 30, 2}));
    Receive(wire::kMove, wire::WriteMove({"me", 0, -1, 2}));
    EXPECT_EQ(stateRequests, 3);
    EXPECT_EQ(table->State().players[0].seeds[0].currentPosition, 0);

    // A snapshot after a reconnect carries on from the server's table.
    wire::Snapshot later = Start();
    later.current = "me";
    later.awaitingRoll = false;
    later.steps = {3};
    later.seats[0].positions = {5, -1, -1, -1};
    later.seats[1].positions = {0, -1, -1, -1};
    Receive(wire::kState, wire::WriteSnapshot(later));
    EXPECT_EQ(table->State().players[0].seeds[0].currentPosition, 5);
    EXPECT_TRUE(table->IsMyTurn());
    EXPECT_TRUE(table->IsLit(1, 0)) << "the value left is offered";
}

}  // namespace
