// Online Soccer on the real server binary, each player a client process of its own driven
// through the UI: the players meet in a kick-off or a penalty game, the first takes scoring
// shots by dragging its discs (a kick-off's first shot only nudges, since it would not count),
// the second nudges a disc forward on every turn and confirms its keeper where it stands, and
// both play to Soccer's result panels. Both see the same winner, and the balances the server
// booked are the stake's net prize for the winner and nothing for the loser.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "core/Global.h"
#include "games/soccer/game/Soccer_GameManager.h"
#include "games/soccer/game/Soccer_GameViewManager_WinLose.h"
#include "match/rules/PrizeRules.h"
#include "platform/engine/testing/UiHarness.h"
#include "tests/app/SoccerShots.h"
#include "tests/support/AppClient.h"

namespace {

namespace harness = engine::ui::harness;
using namespace SOCCER;
using test_support::AppClient;

constexpr int kStake = 1000;  // what the stake page proposes to a balance of 5000
constexpr long long kCoins = 5000;
constexpr const char* kWin = "Canvas_Result/Panel_WIN";
constexpr const char* kLose = "Canvas_Result/Panel_LOSE";

// One player's turns: the scorer shoots to score whenever a goal would count (or drives the ball
// on when nothing scores from where it lies), everybody else nudges; a keeper confirms where it
// stands.
void TakeTurn(Soccer_GameManager& match, bool scorer) {
    if (match.IsKeeping()) {
        harness::Click(std::string("Canvas_GamePlay/Panel_Penalty/BTN_Confirm_") + (match.IsOwner ? "A" : "B"));
        return;
    }
    if (!match.IsMyTurn() || !match.CanShoot()) return;
    const bool counts = match.match.FirstShooted || match.match.GameType == GAME_TYPE::PENALTY;
    if (scorer && counts) {
        // The two discs nearest the ball are tried; each try replays many candidate shots.
        std::vector<int> units;
        for (int unit = 1; unit <= match.TeamCount(); ++unit) units.push_back(unit);
        const Vec3 ball = match.table.Ball();
        std::sort(units.begin(), units.end(),
                  [&](int a, int b) { return Length(match.MyDisc(a - 1) - ball) < Length(match.MyDisc(b - 1) - ball); });
        units.resize(std::min<std::size_t>(units.size(), 2));
        for (int unit : units)
            if (const auto pull = soccer_shots::ScoringPull(match, unit)) {
                soccer_shots::Pull(unit, *pull);
                return;
            }
        // Nothing scores from here: the nearest disc drives the ball on to a better place.
        const Vec3 towards = ball - match.MyDisc(units.front() - 1);
        soccer_shots::Pull(units.front(), towards * (-2 / Length(towards)));
        return;
    }
    soccer_shots::Pull(1, soccer_shots::GentlePull(match));
}

int Play(AppClient& c, const std::string& phone, const char* type, bool scorer) {
    c.soccerType = type;
    if (!c.ReachGameScene(phone, GAME_NAME::SOCCER, 2, [] { return Soccer_GameManager::_instance != nullptr; })) return 1;
    // The clocks run on both sides: the client keeps the server's pace.
    c.PaceToWallClock(true);
    const bool over = c.Until([scorer] {
        if (AppClient::Shown(kWin) || AppClient::Shown(kLose)) return true;
        if (Soccer_GameManager* match = Soccer_GameManager::_instance.get(); match && match->gameStarted && !match->gameFinished)
            TakeTurn(*match, scorer);
        return false;
    }, std::chrono::minutes(4));
    const Soccer_GameManager* match = Soccer_GameManager::_instance.get();
    if (!over || !match) {
        if (match)
            c.Out() << "goals " << match->MyGoals() << ":" << match->OpponentGoals() << " stage " << static_cast<int>(match->match.stage)
                    << " mine " << match->IsMyTurn() << "\n";
        c.Fail("result panel");
        return 1;
    }
    const bool won = AppClient::Shown(kWin);
    c.Out() << Global::UserId << "\n" << (won ? Global::UserId : match->Opponent_ID) << "\n";
    // "TRANSACTION" came before the deciding packet; the balances are there by now.
    c.Out() << static_cast<long long>(Global::Real_Coins) << " " << static_cast<long long>(Global::KZ_Coins) << "\n";
    return 0;
}

class SoccerEndToEndTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SoccerEndToEndTest, PlayedByDragsToTheResultPanelsAndPaidTheNetPrize) {
    test_support::ServerProcess server{{}, {"--tls", "false"}};
    ASSERT_NE(server.Start(), 0);
    const std::string tail = std::string(GetParam()) == "BTN_KickOff" ? "1" : "2";
    const std::vector<std::string> phones{"080300020" + tail + "1", "080300020" + tail + "2"};
    const std::vector<std::string> ids = test_support::CreateFundedPlayers(server, phones, kCoins);
    ASSERT_FALSE(testing::Test::HasFailure());
    const auto runs = test_support::RunClientProcesses(server, phones.size(), [&](std::size_t i, AppClient& c) {
        return Play(c, phones[i], GetParam(), i == 0);
    });
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_TRUE(runs[i].ok) << "client " << i << ": " << runs[i].Last();
        ASSERT_EQ(runs[i].lines.size(), 3u) << "client " << i << ": " << runs[i].Last();
    }
    EXPECT_EQ(runs[0].lines[1], runs[1].lines[1]) << "one winner on both devices";
    EXPECT_EQ(runs[0].lines[1], ids[0]) << "the scorer wins";
    for (const auto& run : runs) {
        const bool winner = run.lines[0] == run.lines[1];
        EXPECT_EQ(run.lines[2], std::to_string(winner ? prize::NetPrize(2, kStake) : 0) + " " + std::to_string(kCoins - kStake))
            << run.lines[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Types, SoccerEndToEndTest, ::testing::Values("BTN_KickOff", "BTN_Penalty"),
                         [](const ::testing::TestParamInfo<const char*>& p) {
                             return std::string(p.param) == "BTN_KickOff" ? "SOCCER_2_KICKOFF" : "SOCCER_2_PENALTY";
                         });

}  // namespace
