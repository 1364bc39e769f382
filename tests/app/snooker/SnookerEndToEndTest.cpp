// SNOOKER_2 on the real server binary, each player a client process of its own driven through
// the UI: the players meet, the breaker breaks, and every later turn lines the cue ball up
// behind the 8 when it is in hand and pots it (which loses before a group is cleared) or
// fouls softly otherwise, handing the ball in hand over, until the server decides the game. Both tables end on the server's
// rest positions, both see the same winner, and the winner's balance is the stake's net prize.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "core/Global.h"
#include "games/snooker/table/Snooker_GameManager.h"
#include "games/snooker/table/Snooker_GameViews.h"
#include "match/rules/PrizeRules.h"
#include "tests/app/snooker/SnookerStrokes.h"
#include "tests/support/AppClient.h"

namespace {

using namespace snooker_strokes;
using SNOOKER::Snooker_CueController;
using SNOOKER::Snooker_GameManager;
using test_support::AppClient;

constexpr long long kCoins = 5000;
constexpr const char* kWin = "Canvas_InGame/Layer_OverLayers/Panel_Win";
constexpr const char* kLose = "Canvas_InGame/Layer_OverLayers/Panel_Lose";

std::string RestPositions() {
    std::ostringstream out;
    for (int n = 0; n < SNOOKER::kBallCount; ++n) {
        const TablePoint p = Ball(n);
        char text[48];
        std::snprintf(text, sizeof text, "%.4f,%.4f ", p.x, p.y);
        out << text;
    }
    return out.str();
}

bool ReadyToShoot() {
    const Snooker_CueController* cue = Snooker_CueController::Instance.get();
    return cue && cue->isServer && !cue->ballsInMovement && !cue->dataSent && cue->cueVisible &&
           !Snooker_GameManager::Instance().stopTimer && !SNOOKER::IsOver(Snooker_GameManager::Instance().match);
}

// Plays this client's seat to its result screen; writes the winner's ID, its own ID, the rest
// positions its table shows, the screen it got and its balances.
int Play(AppClient& c, const std::string& phone) {
    if (!c.ReachGameScene(phone, GAME_NAME::SNOOKER, 2, [] { return Snooker_CueController::Instance != nullptr; })) return 1;
    const Frames frames = [&c](long long n) { c.Frames(n); };
    if (!c.Until([] { return Snooker_GameManager::Instance().gameStarted; }, std::chrono::seconds(30))) return c.Fail("start");
    int shots = 0;
    bool broke = false;
    std::string tried;  // each shot: b(reak), e(ight) or s(oft), and - where the aim was not reached
    const bool decided = c.Until([&] {
        Snooker_GameManager& gm = Snooker_GameManager::Instance();
        if (SNOOKER::IsOver(gm.match)) return true;
        if (!ReadyToShoot() || shots > 20) return false;
        c.Frames(30);  // the controls show half a game second after the turn starts
        if (!ReadyToShoot()) return false;
        ++shots;
        if (!broke && !gm.ballsStriked()) {
            broke = true;
            tried += AimAt(0, frames) ? "b " : "b- ";
            Strike(600, frames);
            return false;
        }
        const std::optional<EightShot> plan = gm.hasCueInHand() ? PlanEightShot() : std::nullopt;
        if (plan) {
            PlaceCueBall(plan->cue, frames);
            c.Frames(40);
            tried += AimAt(plan->angle, frames) ? "e " : "e- ";
            Strike(180, frames);
        } else {
            // Online only a foul with a text gives the other player the ball in hand: a touch
            // of the cue ball away from every ball, which meets none. With the ball in hand and
            // no clear line to the 8, a hard shot at the nearest ball changes the layout instead.
            const TablePoint cue = Ball(SNOOKER::kCueBall);
            TablePoint nearest{1e3f, 1e3f};
            for (const TablePoint& p : SNOOKER::Snooker_SpawnBallsScript::Instance->ObjectBalls(true))
                if (std::hypot(p.x - cue.x, p.y - cue.y) < std::hypot(nearest.x - cue.x, nearest.y - cue.y)) nearest = p;
            const bool shake = gm.hasCueInHand();
            const float toward = DegreesTo(cue, nearest);
            tried += AimAt(shake ? toward : Wrap180(toward + 180), frames) ? (shake ? "h " : "s ") : (shake ? "h- " : "s- ");
            Strike(shake ? 500 : 10, frames);
        }
        return false;
    }, std::chrono::minutes(4));
    if (!decided) {
        const Snooker_CueController* cue = Snooker_CueController::Instance.get();
        const Snooker_GameManager& gm = Snooker_GameManager::Instance();
        c.Out() << "shots " << shots << " (" << tried << ") turn " << gm.match.playerTurn << " inHand " << gm.hasCueInHand();
        if (cue)
            c.Out() << " server " << cue->isServer << " moving " << cue->ballsInMovement << " sent " << cue->dataSent << " visible "
                    << cue->cueVisible << " stop " << gm.stopTimer << " aim " << cue->aimAngle;
        c.Out() << "\n";
        return c.Fail("the deciding shot");
    }
    if (!c.Until([] { return AppClient::Shown(kWin) || AppClient::Shown(kLose); }, std::chrono::seconds(40)))
        return c.Fail("result screen");
    const Snooker_GameManager& gm = Snooker_GameManager::Instance();
    const int winner = gm.match.winner;
    c.Out() << (winner >= 1 && winner <= 2 ? Global::PlayerIdList[static_cast<std::size_t>(winner - 1)] : "?") << "\n"
            << Global::UserId << "\n"
            << RestPositions() << "\n"
            << (AppClient::Shown(kWin) ? "win" : "lose") << "\n";
    // The balances arrive with "TRANSACTION" before the decision.
    c.Frames(60);
    c.Out() << Global::BetPlace << " " << static_cast<long long>(Global::Real_Coins) << " "
            << static_cast<long long>(Global::KZ_Coins) << "\n";
    return 0;
}

TEST(SnookerEndToEndTest, Snooker2IsPlayedByStrikesToTheResultOnTheServersTable) {
    test_support::ServerProcess server{{}, {"--tls", "false"}};
    ASSERT_NE(server.Start(), 0);
    const std::vector<std::string> phones{"08030000301", "08030000302"};
    test_support::CreateFundedPlayers(server, phones, kCoins);
    ASSERT_FALSE(testing::Test::HasFailure());
    const auto runs = test_support::RunClientProcesses(server, phones.size(), [&](std::size_t i, AppClient& c) {
        return Play(c, phones[i]);
    });
    for (const auto& run : runs) {
        std::string all;
        for (const std::string& line : run.lines) all += line + "\n";
        EXPECT_TRUE(run.ok) << all;
        ASSERT_EQ(run.lines.size(), 5u) << all;
    }
    const auto& a = runs[0].lines;
    const auto& b = runs[1].lines;
    EXPECT_EQ(a[0], b[0]) << "one winner on both tables";
    EXPECT_EQ(a[2], b[2]) << "both tables rest where the server's replay left the balls";
    const auto& winner = a[0] == a[1] ? a : b;
    const auto& loser = a[0] == a[1] ? b : a;
    EXPECT_EQ(winner[3], "win");
    EXPECT_EQ(loser[3], "lose");
    const int stake = std::stoi(winner[4].substr(0, winner[4].find(' ')));
    EXPECT_GT(stake, 0);
    EXPECT_EQ(winner[4], std::to_string(stake) + " " + std::to_string(prize::NetPrize(2, stake)) + " " +
                             std::to_string(kCoins - stake));
    EXPECT_EQ(loser[4], std::to_string(stake) + " 0 " + std::to_string(kCoins - stake));
}

}  // namespace
