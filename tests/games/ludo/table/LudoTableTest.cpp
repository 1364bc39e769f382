// The Ludo table's turn flow, driven headless: practice games played out by the bots and the
// automatic play, the turn's steps with scripted dice, and the online table fed by the
// server's word.

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/Global.h"
#include "games/ludo/Ludo_GameManager.h"
#include "games/ludo/table/LudoGameController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"

namespace {

using LUDO::LudoGameController;
using Stage = LudoGameController::Stage;

struct LudoTable : ::testing::Test {
    engine::testing::Harness h{0.02};
    LudoGameController* table = nullptr;
    std::deque<int> dice;  // scripted draws; empty: the highest allowed face
    std::vector<std::pair<int, int>> draws;  // (lo, hi) of every draw
    std::optional<bool> won;
    std::string loser;
    struct Sent { std::string what; int a = 0, b = 0, c = 0; };
    std::vector<Sent> sent;
    std::mt19937 engine{7};

    void Seat(std::vector<std::string> order, bool online = false, int seedsToWin = 4) {
        Global::UserId = "me";
        LUDO::Ludo_GameManager::Instance().resetAllData();
        table = &engine::GameObject::Create("Ludo_GameViewManager").AddComponent<LudoGameController>();
        table->views.Show_Win = [this] { won = true; };
        table->views.Show_Lose = [this](const std::string& id) { won = false, loser = id; };
        if (online) {
            table->intents.roll = [this](bool automatic) { sent.push_back({"roll", automatic}); };
            table->intents.move = [this](int seat, int seed, int from, int steps) { sent.push_back({"move", seat * 10 + seed, from, steps}); };
            table->intents.turnOver = [this](int seat) { sent.push_back({"turn", seat}); };
        }
        h.StepFrames(1);
        table->SetRandom([this](int lo, int hi) {
            draws.push_back({lo, hi});
            if (dice.empty()) return hi;
            const int v = dice.front();
            dice.pop_front();
            return v;
        });
        table->initialize(order, online, seedsToWin);
        draws.clear();
    }
    void Started() { h.StepSeconds(LudoGameController::kStartDelay + 0.05); }
    const LUDO::GameState& S() const { return table->State(); }
    int Pos(int seat, int seed) const { return S().players[static_cast<std::size_t>(seat)].seeds[static_cast<std::size_t>(seed)].currentPosition; }
};

// Whole games with nobody tapping: the bots play theirs, the user's clock runs out every
// turn and the automatic play takes over, until somebody's four seeds are home.
TEST_F(LudoTable, PracticeGamesWithOneAndThreeBotsArePlayedToTheResultByThemselves) {
    for (const std::vector<std::string>& order : {std::vector<std::string>{"_BOT0", "me"},
                                                  std::vector<std::string>{"_BOT0", "_BOT1", "_BOT2", "me"}}) {
        won.reset();
        Seat(order);
        table->SetRandom(LUDO::MakeRandomSource(engine));
        for (int minute = 0; minute < 600 && !won; ++minute) h.StepSeconds(60);
        ASSERT_TRUE(won.has_value()) << order.size() << " players";
        EXPECT_EQ(table->stage(), Stage::Over);
        const int winner = S().winner;
        ASSERT_GE(winner, 0);
        EXPECT_EQ(LUDO::SeedsHome(S(), winner), 4);
        EXPECT_EQ(*won, winner == table->myIndex());
        if (!*won) {
            EXPECT_EQ(loser, order[static_cast<std::size_t>(winner)]);
        }
        engine::Destroy(table->gameObject());
        h.StepFrames(1);
    }
}

TEST_F(LudoTable, TheTurnsStepsWithScriptedDice) {
    Seat({"me", "_BOT0"});
    Started();
    ASSERT_TRUE(table->IsMyTurn());
    // 5 and 3 with every seed in the yard: nothing moves and the turn passes.
    dice = {5, 3};
    ASSERT_TRUE(table->RollDice());
    EXPECT_FALSE(table->RollDice()) << "one roll per turn";
    h.StepSeconds(0.65);
    EXPECT_EQ(table->Faces(), (std::pair{5, 3}));
    EXPECT_EQ(table->stage(), Stage::Ending);
    h.StepSeconds(1);
    EXPECT_EQ(S().currentPlayerIndex, 1);

    // The bot rolls 4 and 4 (no move either) a second after it is named; then the user's
    // double six: both sixes bring seeds out, and the same player rolls again.
    dice = {4, 4};
    h.StepSeconds(1 + 0.65 + 1 + 0.1);
    ASSERT_TRUE(table->IsMyTurn());
    dice = {6, 6};
    ASSERT_TRUE(table->RollDice());
    h.StepSeconds(0.65);
    EXPECT_TRUE(table->IsLit(0, 0));
    EXPECT_FALSE(table->IsLit(1, 0)) << "the bot's seeds are never lit";
    ASSERT_TRUE(table->TapSeed(0, 0));
    EXPECT_FALSE(table->TapSeed(1, 0)) << "nothing is lit while a seed walks";
    h.StepSeconds(1.05);
    ASSERT_TRUE(table->TapSeed(1, 0));
    h.StepSeconds(1.05);
    EXPECT_EQ(Pos(0, 0), 0);
    EXPECT_EQ(Pos(0, 1), 0);
    EXPECT_TRUE(table->IsMyTurn());
    EXPECT_EQ(table->stage(), Stage::WaitingForRoll);

    // 4 and 6: the 4 fits a seed on the board, the 6 fits the yard seeds too; a seed on the
    // board walks square by square.
    dice = {4, 6};
    ASSERT_TRUE(table->RollDice());
    h.StepSeconds(0.65);
    EXPECT_EQ(table->ValuesFor(0), (std::pair{4, 6}));
    EXPECT_EQ(table->ValuesFor(2), (std::pair{0, 6}));
    ASSERT_TRUE(table->TapSeed(0, 0));
    h.StepSeconds(LudoGameController::kHopSeconds * 1.5);
    EXPECT_EQ(table->ShownPosition(0, 0), 2) << "two hops into the walk";
    h.StepSeconds(1.3);
    EXPECT_EQ(table->ShownPosition(0, 0), 4);
    ASSERT_TRUE(table->TapSeed(2, 0)) << "the 6 left brings the third seed out";
    h.StepSeconds(1.05);
    EXPECT_EQ(Pos(0, 2), 0);
    EXPECT_EQ(S().currentPlayerIndex, 1) << "no double: the turn passes";
}

TEST_F(LudoTable, TheClockRunningOutPlaysTheUsersTurnWithDiceThatNeverShowASix) {
    Seat({"me", "_BOT0"});
    Started();
    h.StepSeconds(19.9);
    EXPECT_TRUE(draws.empty());
    h.StepSeconds(0.2);
    EXPECT_TRUE(table->isMyAuto());
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0], (std::pair{1, 5}));
    h.StepSeconds(0.65 + 1.05);
    EXPECT_EQ(S().currentPlayerIndex, 1) << "fives never bring a seed out";
    EXPECT_EQ(Pos(0, 0), -1);

    // Back on the user's turn after a roll: the value left is played at once.
    dice = {1, 1};  // the bot's
    h.StepSeconds(1 + 0.65 + 1.05);
    ASSERT_TRUE(table->IsMyTurn());
    EXPECT_FALSE(table->isMyAuto()) << "cleared when the user's next turn starts";
    dice = {6, 2};
    ASSERT_TRUE(table->RollDice());
    h.StepSeconds(0.65);
    ASSERT_TRUE(table->TapSeed(0, 0));
    h.StepSeconds(1.05);
    EXPECT_TRUE(table->IsLit(0, 0));
    h.StepSeconds(20);
    EXPECT_EQ(Pos(0, 0), 2) << "the automatic play used the 2";
}

// Online the device shows what the server says: a capture, a seed home and the winner, and
// an echo that does not follow the table is refused.
TEST_F(LudoTable, OnlineTheServersRollsMovesAndSnapshotsAreTheTruth) {
    Seat({"p1", "me"}, true);
    EXPECT_EQ(table->boardTurn(), 2) << "the second of two sees the board turned half round";
    using Seat = LudoGameController::SeatView;
    // Red (me) starts on track square 26: p1's yellow seed at route index 29 stands where my
    // seed 0 lands with a 3.
    ASSERT_TRUE(table->ServerState("me", false, {3, 2}, 5, {Seat{"p1", true, {29, 54, -1, -1}}, Seat{"me", true, {0, 54, -1, -1}}}, ""));
    Started();
    ASSERT_TRUE(table->IsMyTurn());
    ASSERT_TRUE(table->TapSeed(0, 0));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].what, "move");
    EXPECT_EQ(Pos(1, 0), 0) << "nothing moves before the echo";
    EXPECT_FALSE(table->ServerMove("p1", 0, 29, 3)) << "not p1's turn";
    EXPECT_FALSE(table->ServerMove("me", 0, 5, 3)) << "the seed is not where the echo says";
    ASSERT_TRUE(table->ServerMove("me", 0, 0, 3));
    EXPECT_EQ(Pos(0, 0), -1) << "captured: back to the yard";
    EXPECT_EQ(Pos(1, 0), LUDO::kHomeIndex) << "the capturer jumps home";
    h.StepSeconds(1.3);
    EXPECT_TRUE(table->IsLit(1, 1));
    ASSERT_TRUE(table->TapSeed(1, 0));
    EXPECT_EQ(sent.back().b, 54);
    ASSERT_TRUE(table->ServerMove("me", 1, 54, 2));
    h.StepSeconds(1.2);
    EXPECT_EQ(LUDO::SeedsHome(S(), 1), 2);
    EXPECT_EQ(sent.back().what, "turn") << "the roll used up, the turn goes back to the server";
    table->ServerNextPlayer("p1");
    EXPECT_FALSE(table->IsMyTurn());
    EXPECT_FALSE(table->RollDice());
    ASSERT_TRUE(table->ServerRoll("p1", 6, 1));
    EXPECT_FALSE(table->ServerRoll("p1", 6, 1)) << "a second roll in one turn";
    EXPECT_FALSE(table->ServerState("me", true, {}, 0, {Seat{"p1", true, {0, 0, 0, 99}}, Seat{"me", true, {}}}, ""))
        << "a position off the route";
    ASSERT_TRUE(table->ServerState("", false, {}, 0, {Seat{"p1", true, {56, 56, 56, 56}}, Seat{"me", true, {-1, 56, -1, -1}}}, "p1"));
    h.StepSeconds(LudoGameController::kLoseResultDelay - 0.1);
    EXPECT_FALSE(won.has_value()) << "a loss shows 7 seconds after the decision";
    h.StepSeconds(0.2);
    ASSERT_TRUE(won.has_value());
    EXPECT_FALSE(*won);
    EXPECT_EQ(loser, "p1");
}

TEST_F(LudoTable, OnlineTheUsersTimedOutTurnAsksTheServerForTheAutomaticRoll) {
    Seat({"me", "p1"}, true);
    table->ServerState("me", true, {}, 0, {{"me", true, {-1, -1, -1, -1}}, {"p1", true, {-1, -1, -1, -1}}}, "");
    Started();
    ASSERT_TRUE(table->RollDice());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].a, 0);
    table->ServerNextPlayer("me");
    h.StepSeconds(20.1);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].what, "roll");
    EXPECT_EQ(sent[1].a, 1) << "{i1 1}: the clock ran out";
    // Another player's empty clock waits for the server.
    table->ServerNextPlayer("p1");
    h.StepSeconds(25);
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_EQ(S().currentPlayerIndex, 1);
}

}  // namespace
