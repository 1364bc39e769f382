// WHOT_2 and WHOT_4 on the real server binary, each player a client process of its own driven
// through the UI: the players meet, tap a matching card, the market or a shape, and let some
// turns run out to the clock, until the game is decided; every table names the same winner,
// the winner sees the winner screen and the others the loser screen, and the ledger holds each
// stake and the net prize. In the two-player game one client also forges intents (a card out
// of turn, a card it does not hold) and the other's table shows nothing of them.
#include <gtest/gtest.h>

#include "core/Global.h"
#include "games/whot/table/Whot_DealerSystem.h"
#include "games/whot/table/Whot_GameRealTimeManager.h"
#include "games/whot/table/Whot_PlayerSystem.h"
#include "games/whot/table/Whot_TableParts.h"
#include "match/ingame/ChatLine.h"
#include "platform/engine/testing/UiHarness.h"
#include "platform/engine/ui/Graphic.h"
#include "tests/app/GameResultLines.h"

namespace {

namespace harness = engine::ui::harness;
using namespace Whot_Game;
using test_support::AppClient;

constexpr const char* kForgedLine = "forged";
const std::string kTable = "Canvas_GamePlay/Table/";

// What one player does at the table.
struct Plan {
    int turnsLeftToTheClock = 0;  // its first turns, left alone
    bool forges = false;          // sends intents that are not its to send, on another's first turn
    bool watchesForgery = false;  // holds its first turn until the forger's line arrives
};

Whot_DealerSystem* Dealer() { return Whot_DealerSystem::Instance.get(); }
bool Decided() { return Whot_GameWinLoseManager::Instance && Whot_GameWinLoseManager::Instance->IsExistResult; }

Whot_PlayerSystem* SeatOf(const std::string& id) {
    const int at = Dealer()->IndexOf(id);
    return at < 0 ? nullptr : Dealer()->PlayerSystemList[static_cast<std::size_t>(at)];
}

// The given turn's mover, once the table rests with the turn given.
Whot_PlayerSystem* RestingMover() {
    Whot_DealerSystem* d = Dealer();
    if (!d || !d->gameStarted || d->gameFinished) return nullptr;
    Whot_PlayerSystem* mover = d->Mover();
    return mover && mover->IsPlay ? mover : nullptr;
}

// A table as its cards lie, the market taken as a heap: every state reply deals its market out
// in a fresh order, and a late answer to a request sent before the start may come in meanwhile.
Whot_TableState Unordered(Whot_TableState t) {
    std::sort(t.marketCardList.begin(), t.marketCardList.end(),
              [](const Whot_CardInfo& a, const Whot_CardInfo& b) { return CardText(a) < CardText(b); });
    return t;
}

// One tap of a person whose turn it is: a shape for the Whot card, the first card that
// matches, or the market.
void Tap(Whot_PlayerSystem& me) {
    if (AppClient::Shown(kTable + "PANEL_SYMBOL")) {
        // Once the chooser has slid in.
        if (harness::CanReach(kTable + "PANEL_SYMBOL/BTN_Circle")) harness::Click(kTable + "PANEL_SYMBOL/BTN_Circle");
        return;
    }
    if (Dealer()->IsPrepare_Symbol) return;  // the chooser is still sliding in
    for (const Whot_CardInfo& card : me.PlayerCardList)
        if (me.isExitCondition(card) && harness::Click(kTable + "ContentPanel_User/Card_" + CardText(card))) return;
    harness::Click(kTable + "MARKET/BTN_Market");
}

int Play(AppClient& c, const std::string& phone, int players, const Plan& plan) {
    if (!c.ReachGameScene(phone, GAME_NAME::WHOT, players, [] { return Dealer() && Dealer()->gameStarted; })) return 1;
    auto& rt = *Whot_GameRealTimeManager::Instance;
    int myTurns = 0;
    bool wasMine = false;
    bool forged = false;
    // The table and its staged state as the watcher's turn began.
    std::optional<std::pair<Whot_TableState, Whot_TableState>> heldAt;
    bool forgeryChecked = false;
    const bool decided = c.Until([&] {
        if (Decided()) return true;
        Whot_PlayerSystem* mover = RestingMover();
        Whot_PlayerSystem* me = SeatOf(Global::UserId);
        if (!me) return false;
        const bool mine = mover == me;
        if (mine && !wasMine) ++myTurns;
        wasMine = mine;
        if (plan.forges && !forged && mover && !mine) {
            // Out of turn, its own card; then a card only the mover holds; then a pick.
            if (!me->PlayerCardList.empty()) rt.Send_PlayCard(Global::UserId, me->PlayerCardList.front());
            if (!mover->PlayerCardList.empty()) rt.Send_PlayCard(Global::UserId, mover->PlayerCardList.front());
            rt.Send_PickCard(Global::UserId);
            rt.Send_Message(kForgedLine);
            forged = true;
        }
        if (!mine) {
            heldAt.reset();
            return false;
        }
        if (plan.watchesForgery && !forgeryChecked) {
            if (!heldAt) heldAt.emplace(Dealer()->table, Dealer()->staged);
            bool lineIn = false;
            for (Whot_PlayerSystem* seat : Dealer()->PlayerSystemList)
                if (seat != me && seat->Chat_Item && seat->Chat_Item->TXTPRO)
                    lineIn = lineIn || seat->Chat_Item->TXTPRO->text.find(kForgedLine) != std::string::npos;
            if (!lineIn) return false;
            const bool same = Unordered(Dealer()->table) == Unordered(heldAt->first) &&
                              Unordered(Dealer()->staged) == Unordered(heldAt->second) && me->IsPlay;
            c.Out() << "forgery " << (same ? "changed nothing" : "moved the table") << "\n";
            forgeryChecked = true;
        }
        if (myTurns > plan.turnsLeftToTheClock) Tap(*me);
        return false;
    }, std::chrono::minutes(4));
    if (!decided) {
        c.Fail("decided");
        return 1;
    }
    if (plan.watchesForgery && !forgeryChecked) {
        c.Fail("forgery seen");
        return 1;
    }
    const bool won = Dealer()->Winner_ID == Global::UserId;
    const std::string screen = won ? game_results::kWinScreen : game_results::kLoseScreen;
    if (!c.Until([&] { return AppClient::Shown(screen); }, std::chrono::seconds(60))) {
        c.Fail("result screen");
        return 1;
    }
    game_results::Write(c, Dealer()->Winner_ID);
    return 0;
}

void PlayWhot(const std::vector<std::string>& phones, const std::vector<Plan>& plans) {
    // A short server turn: turns left alone move on by the server's clock too, within seconds.
    test_support::ServerProcess server{{}, {"--tls", "false", "--whot-turn-ms", "4000"}};
    const std::uint16_t port = server.Start();
    ASSERT_NE(port, 0);
    const std::vector<std::string> ids = test_support::CreateFundedPlayers(server, phones, game_results::kCoins);
    const int players = static_cast<int>(phones.size());
    const auto runs = test_support::RunClientProcesses(server, phones.size(), [&](std::size_t i, AppClient& c) {
        return Play(c, phones[i], players, plans[i]);
    });
    std::vector<std::vector<std::string>> results;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        ASSERT_TRUE(runs[i].ok) << i << ": " << runs[i].Last();
        results.push_back(runs[i].lines);
        if (!plans[i].watchesForgery) continue;
        ASSERT_FALSE(results.back().empty());
        EXPECT_EQ(results.back().front(), "forgery changed nothing");
        results.back().erase(results.back().begin());
    }
    game_results::Expect(server, ids, results);
}

TEST(WhotEndToEndTest, Whot2IsPlayedToTheResultScreensAndForgedIntentsChangeNothing) {
    PlayWhot({"08030000301", "08030000302"}, {{.watchesForgery = true}, {.turnsLeftToTheClock = 2, .forges = true}});
}

TEST(WhotEndToEndTest, Whot4IsPlayedToTheResultScreensAndTheLedgerHoldsThePrize) {
    PlayWhot({"08030000401", "08030000402", "08030000403", "08030000404"},
             {{}, {.turnsLeftToTheClock = 1}, {}, {.turnsLeftToTheClock = 2}});
}

}  // namespace
