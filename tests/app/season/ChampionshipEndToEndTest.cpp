// A championship Dice game on the real server binary between two players, each a client
// process of its own driven through the UI: both register for the season from the lobby, walk
// the first-visit tour, pick Dice on the championship's games page, stake on the entry page and
// meet in a CHAMPIONSHIP search; the game is played to the championship result, which counts
// on both players' season entries; the winner then finds both on today's daily board.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <map>
#include <string>

#include "core/Global.h"
#include "games/dice/Dice_GameController.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Scene.h"
#include "platform/engine/testing/UiHarness.h"
#include "season/boards/Season_Boards.h"
#include "tests/support/AppClient.h"

namespace {

namespace harness = engine::ui::harness;
using DICE::Dice_GameController;
using test_support::AppClient;

constexpr long long kCoins = 5000;
constexpr const char* kLobby = "Canvas_Competition/";
constexpr const char* kResult = "Canvas_InGame/Layer_Season/Panel_Result/Panel_Result";

bool ClickWhenReachable(AppClient& c, const std::string& path) {
    if (!c.Until([&] { return harness::CanReach(path); })) return c.Fail("reach " + path);
    if (!harness::Click(path)) return c.Fail("click " + path);
    c.Frames(2);
    return true;
}

// The first-visit tour, page by page, ended by its start button (the first visit) or, once the
// visit is confirmed, by its done button.
bool WalkTour(AppClient& c) {
    const std::string tour = std::string(kLobby) + "Panel_Help/";
    if (!c.Until([&] { return AppClient::Shown(tour + "Panel_Welcome"); })) return c.Fail("tour");
    for (const char* next : {"Panel_Welcome/BTN_Next_1", "Panel_Withdraw/BTN_Next_2", "Panel_Deposit/BTN_Next_3",
                             "Panel_DrawDaily/BTN_Next_4"})
        if (!ClickWhenReachable(c, tour + next)) return false;
    return ClickWhenReachable(c, tour + (AppClient::Shown(tour + "Panel_HowTo/BTN_Start") ? "Panel_HowTo/BTN_Start"
                                                                                          : "Panel_HowTo/Panel_Control_Show/BTN_Done"));
}

// From the chooser through the tour and the registration to the lobby's mode page.
bool RegisterAndEnter(AppClient& c) {
    if (!ClickWhenReachable(c, "Canvas_Mode/Panel_Main/BTN_Competition")) return false;
    if (!WalkTour(c)) return false;
    if (!ClickWhenReachable(c, std::string(kLobby) + "Panel_Register/BTN_Enter")) return false;
    // Registered, the lobby opens again: the tour, now ended by its done button.
    if (!WalkTour(c)) return false;
    if (!c.Until([] { return AppClient::Shown(std::string(kLobby) + "Panel_Mode"); })) return c.Fail("mode page");
    return true;
}

bool ToChampionshipSearch(AppClient& c) {
    if (!ClickWhenReachable(c, std::string(kLobby) + "Panel_Mode/BTN_Games")) return false;
    if (!ClickWhenReachable(c, std::string(kLobby) + "Panel_Games/BTN_Dice")) return false;
    if (!c.Until([] { return engine::SceneManager::ActiveSceneName() == "DICE_Main" && AppClient::Shown("Canvas_Competition/Panel_Mode"); }))
        return c.Fail("championship screens");
    if (AppClient::Shown("Canvas_Competition/Panel_Rule") && !ClickWhenReachable(c, "Canvas_Competition/Panel_Rule/BTN_Close")) return false;
    if (!ClickWhenReachable(c, "Canvas_Competition/Panel_Mode/BTN_Play")) return false;
    return ClickWhenReachable(c, "Canvas_Competition/Panel_Entry/BTN_Play");
}

bool RollToTheResult(AppClient& c) {
    return c.Until([&] {
        if (AppClient::Shown(kResult)) return true;
        const Dice_GameController* table = Dice_GameController::Instance.get();
        if (table && table->isActive_Roll && harness::CanReach("Canvas_GamePlay/BTN_ROLL")) harness::Click("Canvas_GamePlay/BTN_ROLL");
        return false;
    }, std::chrono::minutes(3));
}

// The winner goes home and opens today's daily board, and writes its rows.
bool ReadDailyBoard(AppClient& c) {
    c.harness().LoadScene("6_Home");
    if (!c.Until([] { return AppClient::Shown(std::string(kLobby) + "Panel_Help") || AppClient::Shown(std::string(kLobby) + "Panel_Mode"); }))
        return c.Fail("lobby again");
    if (AppClient::Shown(std::string(kLobby) + "Panel_Help") && !WalkTour(c)) return false;
    if (!ClickWhenReachable(c, std::string(kLobby) + "Panel_Mode/BTN_Ranking")) return false;
    if (AppClient::Shown(std::string(kLobby) + "Panel_Rules")) {
        for (const char* step : {"Panel_Rules/Panel_1/BTN_1", "Panel_Rules/Panel_2/BTN_2", "Panel_Rules/Panel_Finish/BTN_Finish"})
            if (!ClickWhenReachable(c, std::string(kLobby) + step)) return false;
    }
    if (!ClickWhenReachable(c, std::string(kLobby) + "Panel_Ranking/BTN_Daily")) return false;
    auto* object = harness::FindByPath(std::string(kLobby) + "Panel_DailyRanking");
    auto* board = object ? object->GetComponent<Season_Daily>() : nullptr;
    if (!board || !c.Until([&] { return board->rows.size() >= 2; }))
        return c.Fail("daily board rows (" + std::to_string(board ? board->rows.size() : 0) + " of them)");
    for (const auto& row : board->rows) c.Out() << row->PLAYERID << " " << row->TXT_Score->text << "\n";
    return true;
}

int Play(AppClient& c, const std::string& phone) {
    // The boards are keyed by the day of the server's clock, the real one: so is the app's here.
    engine::Clock::Set(nullptr);
    if (!c.LogIn(phone) || !RegisterAndEnter(c) || !ToChampionshipSearch(c)) return 1;
    if (!c.Until([] { return engine::SceneManager::ActiveSceneName() == "DICE_Game" && Dice_GameController::Instance; },
                 std::chrono::seconds(40)))
        return c.Fail("game scene"), 1;
    c.PaceToWallClock(true);
    if (!RollToTheResult(c)) return c.Fail("championship result"), 1;
    const bool won = AppClient::Shown(std::string(kResult) + "/TXT_Result_Status_1");
    c.Out() << Global::UserId << "\n" << (won ? "win" : "lose") << "\n"
            << harness::TextOf(std::string(kResult) + "/TXT_Result_Prize") << "\n"
            << harness::TextOf(std::string(kResult) + "/TXT_Result_Point_1") << "\n";
    c.PaceToWallClock(false);
    if (won && !ReadDailyBoard(c)) return 1;
    return 0;
}

std::map<std::string, long long> DailyScores(const std::filesystem::path& database) {
    std::map<std::string, long long> scores;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << database;
        sqlite3_close(db);
        return scores;
    }
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT player_id, score, game_plays FROM season_scores WHERE period = 'DAY'", -1, &s, nullptr),
              SQLITE_OK);
    while (s && sqlite3_step(s) == SQLITE_ROW) {
        scores[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] = sqlite3_column_int64(s, 1);
        EXPECT_EQ(sqlite3_column_int64(s, 2), 1) << "one game played";
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return scores;
}

TEST(ChampionshipEndToEndTest, ADiceChampionshipGameCountsForBothPlayersAndShowsOnTheDailyBoard) {
    test_support::ServerProcess server{{}, {"--tls", "false"}};
    ASSERT_NE(server.Start(), 0);
    const std::vector<std::string> phones{"08030015001", "08030015002"};
    const std::vector<std::string> ids = test_support::CreateFundedPlayers(server, phones, kCoins);
    ASSERT_FALSE(testing::Test::HasFailure());
    const auto runs = test_support::RunClientProcesses(server, phones.size(), [&](std::size_t i, AppClient& c) { return Play(c, phones[i]); });
    int winners = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        ASSERT_TRUE(runs[i].ok) << "client " << i << ": " << runs[i].Last();
        ASSERT_GE(runs[i].lines.size(), 4u);
        EXPECT_EQ(runs[i].lines[2], "\u20a61700") << "the championship prize of a 1000 stake for two";
        if (runs[i].lines[1] == "win") {
            ++winners;
            ASSERT_EQ(runs[i].lines.size(), 6u) << runs[i].Last();
            EXPECT_EQ(runs[i].lines[3], "+1");
        }
    }
    EXPECT_EQ(winners, 1);
    // The seeded season's points: both seats count, each by its own result.
    server.Stop();  // the running server holds its database alone
    const auto scores = DailyScores(server.DatabasePath());
    ASSERT_EQ(scores.size(), 2u);
    for (const auto& id : ids) EXPECT_TRUE(scores.contains(id)) << id;
    // The winner's points for a won game are above the loser's for a lost one.
    std::string winner;
    for (const auto& run : runs)
        if (run.lines[1] == "win") winner = run.lines[0];
    ASSERT_TRUE(scores.contains(winner));
    for (const auto& [id, score] : scores) {
        if (id != winner) {
            EXPECT_LT(score, scores.at(winner));
        }
    }
    for (const auto& run : runs) {
        if (run.lines[1] != "win") continue;
        for (std::size_t row = 4; row < run.lines.size(); ++row) {
            const std::string id = run.lines[row].substr(0, run.lines[row].find(' '));
            ASSERT_TRUE(scores.contains(id)) << run.lines[row];
            EXPECT_EQ(run.lines[row], id + " " + std::to_string(scores.at(id))) << "the board shows the stored score";
        }
    }
}

}  // namespace
