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
#include "match/rules/PrizeRules.h"
#include "platform/engine/testing/UiHarness.h"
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

// Plays one seat to its result screen; writes its ID, the places as its table shows them, the
// screen it got, and its balances once they have arrived.
int Play(AppClient& c, const std::string& phone, int players, bool rolls) {
    if (!c.ReachGameScene(phone, GAME_NAME::DICE, players, [] { return Dice_GameController::Instance != nullptr; })) return 1;
    // The round clock and the countdown run on both sides: the client keeps the server's pace.
    c.PaceToWallClock(true);
    const bool over = c.Until([rolls] {
        if (AppClient::Shown(kWin) || AppClient::Shown(kLose)) return true;
        const Dice_GameController* table = Dice_GameController::Instance.get();
        if (rolls && table && table->isActive_Roll && harness::CanReach(kRoll)) harness::Click(kRoll);
        return false;
    }, std::chrono::minutes(3));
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
    return 0;
}

struct Booked {
    std::map<std::string, long long> cash, coins;        // ledger sums by player
    std::vector<std::pair<std::string, int>> payouts;  // (player, amount) in place order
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
    each("SELECT player_id, amount FROM match_payouts ORDER BY place", [&](sqlite3_stmt* s) {
        books.payouts.emplace_back(text(s, 0), sqlite3_column_int(s, 1));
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
        return Play(c, phones[i], players, static_cast<int>(i) != idleSeat);
    });
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_TRUE(runs[i].ok) << "client " << i << ": " << runs[i].Last();
        ASSERT_EQ(runs[i].lines.size(), 4u) << "client " << i << ": " << runs[i].Last();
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
    }
    if (idleSeat >= 0) {
        EXPECT_EQ(std::find(placed.begin(), placed.end(), ids[static_cast<std::size_t>(idleSeat)]), placed.end())
            << "a seat that never rolled took a place";
    }
    const Booked books = ReadBooks(server.DatabasePath());
    ASSERT_EQ(books.payouts.size(), amounts.size());
    for (std::size_t place = 0; place < amounts.size(); ++place) {
        EXPECT_EQ(books.payouts[place].first, placed[place]);
        EXPECT_EQ(books.payouts[place].second, amounts[place]);
    }
    for (const std::string& id : ids) {
        const auto at = std::find(placed.begin(), placed.end(), id);
        const long long prize = at == placed.end() ? 0 : amounts[static_cast<std::size_t>(at - placed.begin())];
        EXPECT_EQ(books.coins.count(id) ? books.coins.at(id) : 0, kCoins - kStake) << id;
        EXPECT_EQ(books.cash.count(id) ? books.cash.at(id) : 0, prize) << id;
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, DiceEndToEndTest, ::testing::Values(Table{2, -1}, Table{4, 3}, Table{10, -1}),
                         [](const ::testing::TestParamInfo<Table>& p) {
                             return "DICE_" + std::to_string(p.param.players) + (p.param.idleSeat >= 0 ? "_OneSeatIdle" : "");
                         });

}  // namespace
