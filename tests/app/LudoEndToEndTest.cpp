// LUDO_2 and LUDO_4 on the real server binary, each player a client process of its own driven
// through the UI: the players meet, roll and tap their lit seeds (some let their first turns run
// out, so the automatic play takes them), and play to the result screens; every table names the
// same winner, the winner sees the winner screen and the others the loser screen, and each
// player's balances, as the client shows them and as the server booked them, are the stake less
// and the net prize for the winner alone.
#include <gtest/gtest.h>

#include <chrono>

#include "games/ludo/table/LudoGameController.h"
#include "platform/engine/testing/UiHarness.h"
#include "tests/app/GameResultLines.h"

namespace {

namespace harness = engine::ui::harness;
using LUDO::LudoGameController;
using test_support::AppClient;

// Plays this client's seat to its result screen, leaving its first turns to the clock.
int Play(AppClient& c, const std::string& phone, int players, int turnsLeftToTheClock) {
    if (!c.ReachGameScene(phone, GAME_NAME::LUDO, players, [] { return LudoGameController::Instance != nullptr; })) return 1;
    // A whole game is many hops and rolls: thirty frames a second show them in half the frames.
    c.harness().runner().SetStep(1.0 / 30);
    const std::string table = "Canvas_GamePlay/Layer_GamePlay/Ludo_Table/";
    int myTurns = 0;
    bool wasMine = false;
    int frame = 0;
    const bool over = c.Until([&] {
        LudoGameController* t = LudoGameController::Instance.get();
        if (!t) return false;
        if (t->IsExistResult()) return true;
        const bool mine = t->IsMyTurn();
        if (mine && !wasMine) ++myTurns;
        wasMine = mine;
        // A tap every few frames, as a quick player's: probing the screen each frame would cost
        // more than the frame itself.
        if (!mine || myTurns <= turnsLeftToTheClock || ++frame % 4 != 0) return false;
        const std::string seat = std::to_string(t->myIndex());
        if (harness::CanReach(table + "Dice" + seat + "/BTN_Roll")) harness::Click(table + "Dice" + seat + "/BTN_Roll");
        for (int seed = 0; seed < 4; ++seed)
            if (t->IsLit(t->myIndex(), seed) && harness::Click(table + "Seed_" + seat + "_" + std::to_string(seed))) {
                if (harness::CanReach(table + "Panel_Step/BTN_STEP1")) harness::Click(table + "Panel_Step/BTN_STEP1");
                break;
            }
        return false;
    }, std::chrono::minutes(8));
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
    const std::string winner = t.SeatOrder()[static_cast<std::size_t>(t.State().winner)];
    const std::string screen = winner == Global::UserId ? game_results::kWinScreen : game_results::kLoseScreen;
    if (!c.Until([&] { return AppClient::Shown(screen); }, std::chrono::seconds(60))) {
        c.Fail("result screen");
        return 1;
    }
    game_results::Write(c, winner);
    return 0;
}

// `clockTurns[i]`: how many of its first turns player i leaves to the clock.
void PlayLudo(const std::vector<std::string>& phones, const std::vector<int>& clockTurns) {
    test_support::ServerProcess server{{}, {"--tls", "false"}};
    ASSERT_NE(server.Start(), 0);
    const std::vector<std::string> ids = test_support::CreateFundedPlayers(server, phones, game_results::kCoins);
    ASSERT_FALSE(testing::Test::HasFailure());
    const int players = static_cast<int>(phones.size());
    const auto runs = test_support::RunClientProcesses(server, phones.size(), [&](std::size_t i, AppClient& c) {
        return Play(c, phones[i], players, clockTurns[i]);
    });
    std::vector<std::vector<std::string>> results;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        ASSERT_TRUE(runs[i].ok) << i << ": " << runs[i].Last();
        results.push_back(runs[i].lines);
    }
    game_results::Expect(server, ids, results);
}

TEST(LudoEndToEndTest, Ludo2IsPlayedToTheResultAndTheWinnerGetsTheNetPrize) {
    PlayLudo({"08030000201", "08030000202"}, {0, 2});
}

TEST(LudoEndToEndTest, Ludo4IsPlayedToTheResultScreensAndTheLedgerHoldsThePrize) {
    PlayLudo({"08030000501", "08030000502", "08030000503", "08030000504"}, {0, 1, 0, 2});
}

}  // namespace
