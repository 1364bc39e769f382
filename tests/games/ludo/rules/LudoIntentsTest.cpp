/*
 * Checks which player intents the Ludo rules accept, first one at a time and then through whole
 * games. CheckIntent gives a verdict for a state, a sender and an intent, while ApplyIntent
 * carries the intent out and returns the next state with the roll or move it made. The bot games
 * join the two: AutomaticIntent proposes, CheckIntent must agree, ApplyIntent advances, and the
 * invariants are checked after each step until a winner stands.
 */
#include <gtest/gtest.h>

#include <random>

#include "tests/games/ludo/rules/LudoTestSupport.h"

namespace LUDO {
namespace {

using test::Placed;
using test::Rolled;

struct IntentCase {
    const char* name;
    GameState state;
    int sender;
    Intent intent;
    IntentCheck expected;
};

// Seat 0 has a seed in the yard that needs the 6 and one at index 3 that can use the 4, so both
// values are playable.
GameState RolledSixFour() { return Rolled(Placed(NewGame(4), 0, {kYardPosition, 3}), 6, 4); }

GameState Won() {
    // Three seeds are home and the fourth is one step short, so playing the 1 wins at once, with
    // the 2 still unused.
    GameState state = Placed(NewGame(2), 0, {kHomeIndex, kHomeIndex, kHomeIndex, kHomeIndex - 1});
    return MakeMove(Rolled(state, 1, 2), 3, 1).state;
}

std::vector<IntentCase> Cases() {
    const GameState fresh = NewGame(4);
    const GameState rolled = RolledSixFour();
    // With all seeds in the yard and no 6 rolled, nothing can move, which makes ending the turn
    // legal straight after the roll.
    const GameState stuck = Rolled(NewGame(4), 5, 3);
    // A third argument to MoveSeed is the position the sender believes the seed is on: 3 matches
    // the state, 2 is refused as stale. After the win seats 0 and 1 both get GameOver, so that
    // answer comes before the check of whose turn it is. A seat that does not exist is told it is
    // not its turn.
    return {
        {"roll", fresh, 0, Intent::RollDice(), IntentCheck::Legal},
        {"roll out of turn", fresh, 1, Intent::RollDice(), IntentCheck::NotYourTurn},
        {"unknown seat", fresh, 7, Intent::RollDice(), IntentCheck::NotYourTurn},
        {"second roll", rolled, 0, Intent::RollDice(), IntentCheck::AlreadyRolled},
        {"move before roll", fresh, 0, Intent::MoveSeed(0, 6), IntentCheck::NotRolled},
        {"turn over before roll", fresh, 0, Intent::TurnOver(), IntentCheck::NotRolled},
        {"move out of turn", rolled, 2, Intent::MoveSeed(0, 6), IntentCheck::NotYourTurn},
        {"leave the yard", rolled, 0, Intent::MoveSeed(0, 6, kYardPosition), IntentCheck::Legal},
        {"second value", rolled, 0, Intent::MoveSeed(1, 4, 3), IntentCheck::Legal},
        {"seed number 4", rolled, 0, Intent::MoveSeed(4, 6), IntentCheck::NoSuchSeed},
        {"seed number -1", rolled, 0, Intent::MoveSeed(-1, 6), IntentCheck::NoSuchSeed},
        {"value not rolled", rolled, 0, Intent::MoveSeed(1, 5), IntentCheck::ValueNotRolled},
        {"yard seed without a 6", rolled, 0, Intent::MoveSeed(0, 4), IntentCheck::SeedCannotMove},
        {"stale position", rolled, 0, Intent::MoveSeed(1, 4, 2), IntentCheck::PositionMismatch},
        {"turn over with moves left", rolled, 0, Intent::TurnOver(), IntentCheck::MovesLeft},
        {"turn over with nothing to play", stuck, 0, Intent::TurnOver(), IntentCheck::Legal},
        {"roll after the win", Won(), 0, Intent::RollDice(), IntentCheck::GameOver},
        {"turn over after the win", Won(), 1, Intent::TurnOver(), IntentCheck::GameOver},
    };
}

TEST(LudoIntents, AreCheckedAgainstTurnAndRules) {
    for (const IntentCase& c : Cases()) {
        EXPECT_EQ(CheckIntent(c.state, c.sender, c.intent), c.expected)
            << c.name << ": " << ToString(CheckIntent(c.state, c.sender, c.intent));
    }
}

TEST(LudoIntents, ApplyingALegalIntentGivesTheNextStateAndRefusesTheRest) {
    test::ScriptedDice faces{{6, 4}};
    const RandomSource dice = faces;
    Transition t = ApplyIntent(NewGame(2), Intent::RollDice(), dice);
    EXPECT_EQ(t.roll, (std::pair{6, 4}));
    EXPECT_EQ(t.state.Steps_List, (std::vector<int>{6, 4}));
    t = ApplyIntent(t.state, Intent::MoveSeed(2, 6), dice);
    ASSERT_TRUE(t.move);
    EXPECT_EQ(t.move->seed, (SeedRef{0, 2}));
    EXPECT_EQ(t.move->to, 0);
    // Seed 2 has just come out to index 0 and can still use the 4, so the turn may not end yet.
    // The throw leaves t as it was, and the same state goes on to play the 4.
    EXPECT_THROW(ApplyIntent(t.state, Intent::TurnOver(), dice), std::logic_error);
    t = ApplyIntent(t.state, Intent::MoveSeed(2, 4), dice);
    t = ApplyIntent(t.state, Intent::TurnOver(), dice);
    EXPECT_EQ(t.state.currentPlayerIndex, 1);
}

// Every seat's seeds stay four, on their routes; the current player is still in the game.
void ExpectInvariants(const GameState& state, std::size_t players) {
    // The size is checked before the current player's index is used below. A failed ASSERT leaves
    // this helper but not the game loop that called it.
    ASSERT_EQ(state.players.size(), players);
    for (const PlayerState& player : state.players) {
        ASSERT_EQ(player.seeds.size(), static_cast<std::size_t>(kSeedsPerPlayer));
        for (const Seed& seed : player.seeds) {
            ASSERT_GE(seed.currentPosition, kYardPosition);
            ASSERT_LE(seed.currentPosition, kHomeIndex);
        }
    }
    ASSERT_TRUE(state.players[static_cast<std::size_t>(state.currentPlayerIndex)].inGame);
    ASSERT_LE(state.Steps_List.size(), 2u);
}

struct BotGame {
    int players;
    int seedsToWin;
    unsigned seed;
    int timedOutSeat = -1;  // a seat whose clock runs out on every turn
};

class LudoBotGames : public testing::TestWithParam<BotGame> {};

TEST_P(LudoBotGames, BotsPlayAGameToItsWinnerWithinTheRules) {
    const BotGame& g = GetParam();
    std::mt19937 engine(g.seed);
    const RandomSource dice = MakeRandomSource(engine);
    GameState state = NewGame(g.players, g.seedsToWin);
    int intents = 0;
    while (state.phase != TurnPhase::Finished) {
        // Bounds the loop, so a game that stops making progress fails instead of running forever.
        ASSERT_LT(++intents, 20000) << "the game must end";
        const Intent intent = AutomaticIntent(state);
        ASSERT_EQ(CheckIntent(state, state.currentPlayerIndex, intent), IntentCheck::Legal);
        // The next seat, wrapping from 3 to 0 with four players, sends the very same intent, which
        // must be refused purely because of who sends it.
        const int other = (state.currentPlayerIndex + 1) % g.players;
        ASSERT_EQ(CheckIntent(state, other, intent), IntentCheck::NotYourTurn);
        const bool timedOut = state.currentPlayerIndex == g.timedOutSeat;
        const Transition t = ApplyIntent(state, intent, dice, timedOut ? kAutoRollMaxFace : kDieFaces);
        // A capture has two effects: the captured seed is back in its yard in the new state, and
        // the capturing seed goes straight home, wherever on the track it struck.
        if (t.move && t.move->captured) {
            ASSERT_EQ(SeedAt(t.state, *t.move->captured).currentPosition, kYardPosition);
            ASSERT_EQ(t.move->to, kHomeIndex);
        }
        state = t.state;
        ExpectInvariants(state, static_cast<std::size_t>(g.players));
    }
    // Has to hold before the winner is used as a seat number below.
    ASSERT_GE(state.winner, 0);
    EXPECT_GE(SeedsHome(state, state.winner), g.seedsToWin);
    if (g.timedOutSeat >= 0) {
        // A timed-out seat rolls no higher than kAutoRollMaxFace, so it never gets the 6 that
        // would bring a seed out, and cannot win.
        EXPECT_NE(state.winner, g.timedOutSeat);
        for (int seed = 0; seed < kSeedsPerPlayer; ++seed) {
            EXPECT_EQ(SeedAt(state, {g.timedOutSeat, seed}).currentPosition, kYardPosition)
                << "rolls without a 6 never bring a seed out";
        }
    }
    for (int p = 0; p < g.players; ++p) {
        if (p != state.winner) {
            EXPECT_LT(SeedsHome(state, p), g.seedsToWin);
        }
    }
}

// The fourth number, where given, is the seat that times out: seat 0 of two players and seat 2 of
// four.
INSTANTIATE_TEST_SUITE_P(Seeds, LudoBotGames,
                         testing::Values(BotGame{4, 4, 1}, BotGame{4, 4, 2}, BotGame{2, 4, 3},
                                         BotGame{3, 4, 4}, BotGame{4, 1, 5}, BotGame{2, 1, 6},
                                         BotGame{2, 4, 7, 0}, BotGame{4, 4, 8, 2}),
                         [](const testing::TestParamInfo<BotGame>& instance) {
                             const BotGame& g = instance.param;
                             // Test names may hold only letters, digits and underscores, so the
                             // seat is left out when it is -1, whose minus sign would not be
                             // allowed.
                             return "Players" + std::to_string(g.players) + "_ToWin" + std::to_string(g.seedsToWin) +
                                    "_Seed" + std::to_string(g.seed) +
                                    (g.timedOutSeat < 0 ? "" : "_TimedOutSeat" + std::to_string(g.timedOutSeat));
                         });

}  // namespace
}  // namespace LUDO
