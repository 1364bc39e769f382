// Online Dice on the real server binary, each player a client process of its own driven through
// the UI: the players meet at one stake, press roll whenever their round is open (but for one
// who leaves every roll to the clock, and so scores nothing), and play to the result screens. Every table names the same places, each player sees the screen of its own
// place, and the money the server booked (its ledger and its payouts) is the places table's.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <map>
#include <string>

#include "core/Global.h"
#include "games/dice/Dice_GameController.h"
#include "games/dice/Dice_GamePlayerItem.h"
#include "match/rules/PrizeRules.h"
#include "platform/engine/Scene.h"
#include "platform/engine/testing/UiHarness.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/TextFormat.h"
#include "protocol/IdList.h"
#include "tests/support/AppClient.h"

namespace {

namespace harness = engine::ui::harness;
using DICE::Dice_GameController;
using test_support::AppClient;

constexpr int kStake = 1000;  // what the stake page proposes to a balance of 5000
constexpr long long kCoins = 5000;
constexpr const char* kRoll = "Canvas_GamePlay/BTN_ROLL";
constexpr const char* kWin = "Canvas_InGame/Layer_OverLayers/Panel_Win";
constexpr const char* kLose = "Canvas_InGame/Layer_OverLayers/Panel_Lose";

bool InGame(AppClient& c, const std::string& phone, int players) {
    if (!c.ReachGameScene(phone, GAME_NAME::DICE, players, [] { return Dice_GameController::Instance != nullptr; })) return false;
    // The round clock and the countdown run on both sides: the client keeps the server's pace.
    c.PaceToWallClock(true);
    return true;
}

// Presses roll whenever the round is open (while mayRoll says so) until a result screen shows.
bool RollToTheResult(AppClient& c, const std::function<bool()>& mayRoll) {
    return c.Until([&] {
        if (AppClient::Shown(kWin) || AppClient::Shown(kLose)) return true;
        const Dice_GameController* table = Dice_GameController::Instance.get();
        if (table && table->isActive_Roll && mayRoll() && harness::CanReach(kRoll)) harness::Click(kRoll);
        return false;
    }, std::chrono::minutes(3));
}

// Plays one seat to its result screen; writes its ID, the places as its table shows them, the
// screen it got, its balances, the prize and transaction a win screen shows ("-" on a loss),
// and the match page it was left on after playing again or going back.
int Play(AppClient& c, const std::string& phone, int players, bool rolls, bool playAgain) {
    if (!InGame(c, phone, players)) return 1;
    const bool over = RollToTheResult(c, [rolls] { return rolls; });
    const Dice_GameController* table = Dice_GameController::Instance.get();
    if (!over || !table) {
        if (table) c.Out() << "round " << table->Round << " placed " << protocol::JoinIds(table->Winner_List) << "\n";
        c.Fail("result screen");
        return 1;
    }
    c.Out() << Global::UserId << "\n" << protocol::JoinIds(table->Winner_List) << "\n";
    c.Out() << (AppClient::Shown(kWin) ? "win " + std::to_string(table->UserPlace()) : std::string("lose")) << "\n";
    // "TRANSACTION" came before the deciding packet; the balances are there by now.
    c.Out() << static_cast<long long>(Global::Real_Coins) << " " << static_cast<long long>(Global::KZ_Coins) << "\n";
    const std::string screen = AppClient::Shown(kWin) ? kWin : kLose;
    const std::string prize = screen == kWin ? harness::TextOf(screen + "/TXT_PRIZE") : "-";
    // The way on shows once the win screen has celebrated.
    if (!c.Until([&] { return AppClient::Shown(screen + "/BTN_HOME"); })) return c.Fail("way on"), 1;
    c.Out() << prize << "\n" << (screen == kWin ? harness::TextOf(screen + "/TXT_TransactionID") : "-") << "\n";
    if (!harness::Click(screen + (playAgain ? "/BTN_AGAIN" : "/BTN_HOME"))) return c.Fail("leave the result"), 1;
    const std::string page = playAgain ? "Canvas_Normal/Panel_Play_Searching" : "Canvas_Normal/Panel_Mode";
    if (!c.Until([&] { return engine::SceneManager::ActiveSceneName() == "DICE_Main" && AppClient::Shown(page); }))
        return c.Fail("back on the match page"), 1;
    c.Out() << page << "\n";
    return 0;
}

struct Payout {
    std::string player;
    int amount = 0;
    std::string transaction;
};

struct Booked {
    std::map<std::string, long long> cash, coins;  // ledger sums by player
    std::vector<Payout> payouts;                    // in place order
};

Booked ReadBooks(const std::filesystem::path& database) {
    Booked books;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << database;
        sqlite3_close(db);
        return books;
    }
    auto each = [&](const char* sql, const std::function<void(sqlite3_stmt*)>& row) {
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        while (sqlite3_step(statement) == SQLITE_ROW) row(statement);
        sqlite3_finalize(statement);
    };
    auto text = [](sqlite3_stmt* s, int column) { return std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, column))); };
    each("SELECT player_id, currency, SUM(amount) FROM ledger GROUP BY player_id, currency", [&](sqlite3_stmt* s) {
        (text(s, 1) == "CASH" ? books.cash : books.coins)[text(s, 0)] = sqlite3_column_int64(s, 2);
    });
    each("SELECT player_id, amount, transaction_id FROM match_payouts ORDER BY place", [&](sqlite3_stmt* s) {
        books.payouts.push_back({text(s, 0), sqlite3_column_int(s, 1), text(s, 2)});
    });
    sqlite3_close(db);
    return books;
}

struct Table {
    int players;
    int idleSeat;  // never presses roll; -1: every seat rolls
};

class DiceEndToEndTest : public ::testing::TestWithParam<Table> {};

TEST_P(DiceEndToEndTest, PlayedToTheResultScreensAndPaidByThePlacesTable) {
    const int players = GetParam().players;
    const int idleSeat = GetParam().idleSeat;
    // Shared: the books are read straight from the database while the server runs.
    test_support::ServerProcess server{{}, {"--tls", "false"}};
    ASSERT_NE(server.Start(), 0);
    std::vector<std::string> phones;
    for (int seat = 0; seat < players; ++seat) {
        const std::string suffix = std::to_string(100 * players + seat);
        phones.push_back("0803001" + std::string(4 - suffix.size(), '0') + suffix);
    }
    const std::vector<std::string> ids = test_support::CreateFundedPlayers(server, phones, kCoins);
    ASSERT_FALSE(testing::Test::HasFailure());
    const auto runs = test_support::RunClientProcesses(server, phones.size(), [&](std::size_t i, AppClient& c) {
        return Play(c, phones[i], players, static_cast<int>(i) != idleSeat, i == 0);
    });
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_TRUE(runs[i].ok) << "client " << i << ": " << runs[i].Last();
        ASSERT_EQ(runs[i].lines.size(), 7u) << "client " << i << ": " << runs[i].Last();
        EXPECT_EQ(runs[i].lines[6], i == 0 ? "Canvas_Normal/Panel_Play_Searching" : "Canvas_Normal/Panel_Mode");
    }
    const std::vector<int> amounts = prize::DicePlaces(players, kStake);
    const std::vector<std::string> placed = protocol::SplitIds(runs[0].lines[1]);
    ASSERT_EQ(placed.size(), amounts.size()) << runs[0].lines[1];
    for (const auto& run : runs) {
        const std::string& id = run.lines[0];
        EXPECT_EQ(run.lines[1], runs[0].lines[1]) << "the same places on every table";
        const auto at = std::find(placed.begin(), placed.end(), id);
        const bool won = at != placed.end();
        const int prize = won ? amounts[static_cast<std::size_t>(at - placed.begin())] : 0;
        EXPECT_EQ(run.lines[2], won ? "win " + std::to_string(at - placed.begin() + 1) : std::string("lose")) << id;
        EXPECT_EQ(run.lines[3], std::to_string(prize) + " " + std::to_string(kCoins - kStake)) << id;
        EXPECT_EQ(run.lines[4], won ? engine::ui::MoneyText(prize) : "-") << id;
    }
    if (idleSeat >= 0) {
        EXPECT_EQ(std::find(placed.begin(), placed.end(), ids[static_cast<std::size_t>(idleSeat)]), placed.end())
            << "a seat that never rolled took a place";
    }
    server.Stop();  // the running server holds its database alone
    const Booked books = ReadBooks(server.DatabasePath());
    ASSERT_EQ(books.payouts.size(), amounts.size());
    for (std::size_t place = 0; place < amounts.size(); ++place) {
        EXPECT_EQ(books.payouts[place].player, placed[place]);
        EXPECT_EQ(books.payouts[place].amount, amounts[place]);
        EXPECT_FALSE(books.payouts[place].transaction.empty());
        for (const auto& run : runs) {
            if (run.lines[0] == placed[place]) {
                EXPECT_EQ(run.lines[5], books.payouts[place].transaction) << "the win screen's transaction";
            }
        }
    }
    for (const std::string& id : ids) {
        const auto at = std::find(placed.begin(), placed.end(), id);
        const long long prize = at == placed.end() ? 0 : amounts[static_cast<std::size_t>(at - placed.begin())];
        EXPECT_EQ(books.coins.count(id) ? books.coins.at(id) : 0, kCoins - kStake) << id;
        EXPECT_EQ(books.cash.count(id) ? books.cash.at(id) : 0, prize) << id;
    }
}

// The chat line on a player's tile, as another player's table shows it.
std::string BubbleOf(const std::string& playerId) {
    const Dice_GameController* table = Dice_GameController::Instance.get();
    const DICE::Dice_GamePlayerItem* tile = table ? table->TileOf(playerId) : nullptr;
    engine::GameObject* line = tile && tile->ChatBubble ? tile->ChatBubble->FindChild("TXTPRO") : nullptr;
    return line ? line->GetComponent<engine::ui::Text>()->text : "";
}

std::string Other(const std::string& self) {
    for (const std::string& id : Global::PlayerIdList)
        if (id != self) return id;
    return "";
}

// In a DICE_2 the first seat says a line through the chat panel; the second, once its table
// shows the line on the first seat's tile, leaves through the menu. The first seat's table
// marks the leaver as gone, it rolls, and it wins: the leaver's stake is its prize.
TEST(DiceLeaverEndToEndTest, ASeatThatLeavesThroughTheMenuHasHeardTheChatAndTheOtherWinsItsStake) {
    // Shared: the books are read straight from the database while the server runs.
    test_support::ServerProcess server{{}, {"--tls", "false"}};
    ASSERT_NE(server.Start(), 0);
    const std::vector<std::string> phones{"08030019000", "08030019001"};
    const std::vector<std::string> ids = test_support::CreateFundedPlayers(server, phones, kCoins);
    ASSERT_FALSE(testing::Test::HasFailure());
    const std::string line = "Pepper Dem!";
    const std::string sliders = "Canvas_InGame/Layer_Sliders/";
    auto stay = [&](AppClient& c) {
        if (!InGame(c, phones[0], 2)) return 1;
        if (!c.Until([] { return Dice_GameController::Instance->gameStarted; })) return c.Fail("round"), 1;
        if (!harness::Click("Canvas_GamePlay/Panel_Top/BTN_CHAT") || !c.Until([&] { return harness::CanReach(sliders + "Panel_ChatNormal/BTN_Send"); }))
            return c.Fail("chat panel"), 1;
        harness::FindByPath(sliders + "Panel_ChatNormal/TXT_Input_Message")->GetComponent<engine::ui::InputField>()->SetText(line);
        if (!harness::Click(sliders + "Panel_ChatNormal/BTN_Send")) return c.Fail("send"), 1;
        c.Out() << BubbleOf(Global::UserId) << "\n";
        const DICE::Dice_GamePlayerItem* other = Dice_GameController::Instance->TileOf(Other(Global::UserId));
        // It rolls only once the leaver is gone, so the leave is what completes the round.
        auto gone = [other] { return other && other->OBJ_Disconnect && other->OBJ_Disconnect->activeSelf(); };
        if (!RollToTheResult(c, gone)) return c.Fail("result screen"), 1;
        c.Out() << (gone() ? "left mark" : "no left mark") << "\n" << (AppClient::Shown(kWin) ? "win" : "lose") << "\n";
        return 0;
    };
    auto leave = [&](AppClient& c) {
        if (!InGame(c, phones[1], 2)) return 1;
        const std::string other = Other(Global::UserId);
        if (!c.Until([&] { return BubbleOf(other) == line; })) return c.Fail("chat line"), 1;
        c.Out() << BubbleOf(other) << "\n";
        if (!harness::Click("Canvas_GamePlay/Panel_Top/BTN_Menu") || !c.Until([&] { return harness::CanReach(sliders + "PANEL_MENU/BTN_Leave"); }) ||
            !harness::Click(sliders + "PANEL_MENU/BTN_Leave") || !c.Until([&] { return harness::CanReach(sliders + "Panel_LeaveGame/BTN_YES"); }) ||
            !harness::Click(sliders + "Panel_LeaveGame/BTN_YES"))
            return c.Fail("leave through the menu"), 1;
        if (!c.Until([] { return engine::SceneManager::ActiveSceneName() == "DICE_Main" && AppClient::Shown("Canvas_Normal/Panel_Mode"); }))
            return c.Fail("back on the match page"), 1;
        c.Out() << "left\n";
        return 0;
    };
    const auto runs = test_support::RunClientProcesses(server, 2, [&](std::size_t i, AppClient& c) { return i == 0 ? stay(c) : leave(c); });
    for (const auto& run : runs) EXPECT_TRUE(run.ok) << run.Last();
    EXPECT_EQ(runs[0].lines, (std::vector<std::string>{line, "left mark", "win"}));
    EXPECT_EQ(runs[1].lines, (std::vector<std::string>{line, "left"}));
    server.Stop();  // the running server holds its database alone
    const Booked books = ReadBooks(server.DatabasePath());
    ASSERT_EQ(books.payouts.size(), 1u);
    EXPECT_EQ(books.payouts[0].player, ids[0]);
    EXPECT_EQ(books.payouts[0].amount, prize::NetPrize(2, kStake));
    EXPECT_EQ(books.cash.count(ids[1]), 0u);
    EXPECT_EQ(books.coins.at(ids[1]), kCoins - kStake);
}

INSTANTIATE_TEST_SUITE_P(Tables, DiceEndToEndTest, ::testing::Values(Table{2, -1}, Table{4, 3}, Table{10, -1}),
                         [](const ::testing::TestParamInfo<Table>& p) {
                             return "DICE_" + std::to_string(p.param.players) + (p.param.idleSeat >= 0 ? "_OneSeatIdle" : "");
                         });

}  // namespace
