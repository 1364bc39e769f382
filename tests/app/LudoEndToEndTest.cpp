// LUDO_2 on the real server binary, each player a client process of its own driven through
// the UI: the players meet, roll and tap their lit seeds (the second lets its first turns run
// out, so the automatic play takes them), and play to the result; both see the same winner and
// the winner's balance is the stake's net prize, as the server booked it.
#include <gtest/gtest.h>

#include <chrono>

#include "core/Global.h"
#include "games/ludo/table/LudoGameController.h"
#include "match/rules/PrizeRules.h"
#include "platform/engine/testing/UiHarness.h"
#include "tests/support/AppClient.h"

namespace {

namespace harness = engine::ui::harness;
using LUDO::LudoGameController;
using test_support::AppClient;

// Plays this client's seat to the result, leaving its first turns to the clock; writes the
// winner's ID, its own ID, and its balances.
int Play(AppClient& c, const std::string& phone, int turnsLeftToTheClock) {
    if (!c.ReachGameScene(phone, GAME_NAME::LUDO, 2, [] { return LudoGameController::Instance != nullptr; })) return 1;
    const std::string table = "Canvas_GamePlay/Layer_GamePlay/Ludo_Table/";
    int myTurns = 0;
    bool wasMine = false;
    const bool over = c.Until([&] {
        LudoGameController* t = LudoGameController::Instance.get();
        if (!t) return false;
        if (t->IsExistResult()) return true;
        const bool mine = t->IsMyTurn();
        if (mine && !wasMine) ++myTurns;
        wasMine = mine;
        if (!mine || myTurns <= turnsLeftToTheClock) return false;
        const std::string seat = std::to_string(t->myIndex());
        if (harness::CanReach(table + "Dice" + seat + "/BTN_Roll")) harness::Click(table + "Dice" + seat + "/BTN_Roll");
        for (int seed = 0; seed < 4; ++seed)
            if (t->IsLit(t->myIndex(), seed) && harness::Click(table + "Seed_" + seat + "_" + std::to_string(seed))) {
                if (harness::CanReach(table + "Panel_Step/BTN_STEP1")) harness::Click(table + "Panel_Step/BTN_STEP1");
                break;
            }
        return false;
    }, std::chrono::minutes(4));
    if (!over) {
        if (LudoGameController* t = LudoGameController::Instance.get()) {
            c.Out() << "stage " << static_cast<int>(t->stage()) << " current " << t->State().currentPlayerIndex << " me "
                    << t->myIndex() << " turns " << myTurns << " seeds";
            for (const auto& p : t->State().players)
                for (const auto& seed : p.seeds) c.Out() << " " << seed.currentPosition;
            c.Out() << "\n";
        }
        c.Fail("result");
        return 1;
    }
    LudoGameController& t = *LudoGameController::Instance;
    c.Out() << t.SeatOrder()[static_cast<std::size_t>(t.State().winner)] << "\n" << Global::UserId << "\n";
    // The balances arrive with "TRANSACTION" before the decision.
    c.Frames(120);
    c.Out() << static_cast<long long>(Global::Real_Coins) << " " << static_cast<long long>(Global::KZ_Coins) << "\n";
    return 0;
}

TEST(LudoEndToEndTest, Ludo2IsPlayedToTheResultAndTheWinnerGetsTheNetPrize) {
    test_support::ServerProcess server{{}, {"--tls", "false"}};
    ASSERT_NE(server.Start(), 0);
    const std::vector<std::string> phones{"08030000201", "08030000202"};
    test_support::CreateFundedPlayers(server, phones, 5000);
    ASSERT_FALSE(testing::Test::HasFailure());
    const auto runs = test_support::RunClientProcesses(server, phones.size(), [&](std::size_t i, AppClient& c) {
        return Play(c, phones[i], i == 1 ? 2 : 0);
    });
    for (const auto& run : runs) {
        EXPECT_TRUE(run.ok) << run.Last();
        ASSERT_EQ(run.lines.size(), 3u) << run.Last();
    }
    const auto& a = runs[0].lines;
    const auto& b = runs[1].lines;
    EXPECT_EQ(a[0], b[0]) << "one winner on both tables";
    const auto& winner = a[0] == a[1] ? a : b;
    const auto& loser = a[0] == a[1] ? b : a;
    EXPECT_EQ(winner[2], std::to_string(prize::NetPrize(2, 1000)) + " 4000");
    EXPECT_EQ(loser[2], "0 4000");
}

}  // namespace
