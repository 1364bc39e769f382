/*
 * Checks the dice rules at three levels: single draws, the rolls planned for bots, and whole
 * matches played to their end. Random input comes from engines with fixed seeds, or from a
 * scripted list where the order of draws matters. Rule calls return the next state, so the tests
 * keep reassigning it, and a round has to be opened before rolls are recorded. PlayOut runs such
 * rounds until the match finishes, and ExpectSoundEnd then checks what must hold however it ended.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "games/dice/rules/DiceRolls.h"
#include "tests/games/dice/rules/DiceTestSupport.h"

namespace DICE {
namespace {

using Strings = std::vector<std::string>;

TEST(DiceDraw, EveryPairOfFacesAndNothingElse) {
    std::mt19937 engine(7);
    const RandomSource random = MakeRandomSource(engine);
    std::set<std::pair<int, int>> seen;
    // With 36 equally likely pairs, 2000 draws give about 55 of each, so a pair that never turns
    // up points to a skewed range rather than bad luck.
    for (int i = 0; i < 2000; ++i) {
        const DiceRoll roll = DrawRoll(random);
        ASSERT_TRUE(IsDieValue(roll.first) && IsDieValue(roll.second)) << roll.first << "," << roll.second;
        seen.insert({roll.first, roll.second});
    }
    EXPECT_EQ(seen.size(), 36u);
}

TEST(DiceBots, ToldApartByTheirIds) {
    // The cases fix the rule as a case-sensitive search for BOT anywhere in the id: "xBOTy"
    // counts, "bot1" and the empty id do not.
    const std::pair<const char*, bool> cases[] = {
        {"u123_BOT0", true}, {"BOT", true}, {"xBOTy", true}, {"u123", false}, {"bot1", false}, {"", false}};
    for (const auto& [id, bot] : cases) EXPECT_EQ(IsBot(id), bot) << id;
}

TEST(DiceBots, OnlyBotsStillPlayingForAPlaceRoll) {
    // Three paid places keep the match open after me_BOT1 wins one. By the end of the setup
    // me_BOT1 is placed, me_BOT3 has left, me_BOT2 has rolled and "me" is no bot, which leaves
    // me_BOT0 to plan for.
    MatchState state = NewMatch({"me", "me_BOT0", "me_BOT1", "me_BOT2", "me_BOT3"}, 3);
    state = test::WinRound(state, "me_BOT1");
    state = StartRound(state);
    state = PlayerLeft(state, "me_BOT3");
    state = test::Rolled(state, "me_BOT2", 4);

    // Draws go wait first, then the two dice: a scripted source shows the order.
    std::vector<int> draws{3000, 2, 5, 4999, 6, 6};
    std::size_t next = 0;
    const RandomSource scripted = [&](int lo, int hi) {
        // The second triple (4999, 6, 6) is spare, so planning for one bot too many shows up in
        // the size check below; drawing beyond six values makes at() throw.
        const int value = draws.at(next++);
        EXPECT_TRUE(value >= lo && value <= hi) << value << " outside " << lo << ".." << hi;
        return value;
    };
    // This call must use up no draws, or the 3000 expected as the first wait below would already
    // be gone.
    EXPECT_TRUE(PlanBotRolls(NewMatch({"me_BOT0"}, 1), scripted).empty());  // no round open

    const std::vector<BotRoll> rolls = PlanBotRolls(state, scripted);
    ASSERT_EQ(rolls.size(), 1u);
    EXPECT_EQ(rolls[0].ID, "me_BOT0");
    EXPECT_EQ(rolls[0].delayMs, 3000);
    EXPECT_EQ(rolls[0].roll, (DiceRoll{2, 5}));
}

TEST(DiceBots, WaitsFallBetweenTwoAndFiveSeconds) {
    std::mt19937 engine(11);
    const RandomSource random = MakeRandomSource(engine);
    const MatchState state = StartRound(NewMatch({"me", "me_BOT0", "me_BOT1"}, 1));
    // Both start at the opposite limit so that the first wait replaces them. If no bot rolled at
    // all, the two closing checks would fail instead of passing unnoticed.
    int shortest = kBotDelayMaxMs, longest = kBotDelayMinMs;
    for (int i = 0; i < 500; ++i) {
        for (const auto& roll : PlanBotRolls(state, random)) {
            shortest = std::min(shortest, roll.delayMs);
            longest = std::max(longest, roll.delayMs);
        }
    }
    EXPECT_GE(shortest, kBotDelayMinMs);
    EXPECT_LE(longest, kBotDelayMaxMs);
    EXPECT_LT(shortest, 2100);
    EXPECT_GT(longest, 4900);
}

// A whole match driven by one seed: bots roll what they plan, the user and the other seats
// the user rolls or sleeps through the clock, and players leave, as the seed decides.
struct Playthrough {
    MatchState state;
    // Rounds closed by judging or by the clock; a round cut short because leavers ended the match
    // is not counted.
    int judged = 0;
};

Playthrough PlayOut(int players, int places, unsigned seed, bool withLeavers) {
    std::mt19937 engine(seed);
    const RandomSource random = MakeRandomSource(engine);
    Strings ids{"me"};
    for (int i = 0; i + 1 < players; ++i) ids.push_back("me_BOT" + std::to_string(i));
    Playthrough play{NewMatch(ids, places)};
    MatchState& state = play.state;
    // The cap stops a match that never finishes from hanging the run; ExpectSoundEnd then reports
    // it as unfinished.
    while (!IsFinished(state) && play.judged < 10000) {
        state = StartRound(state);
        for (const auto& bot : PlanBotRolls(state, random)) state = RecordRoll(state, bot.ID, bot.roll).state;
        // The user rolls in three rounds out of four. The legality check that follows is still
        // needed, since "me" may already be placed or gone.
        const bool userRolls = random(1, 4) > 1;
        if (userRolls && CheckRoll(state, "me") == RollCheck::Legal) {
            state = RecordRoll(state, "me", DrawRoll(random)).state;
        }
        // Players leave, with or without a roll made this round.
        for (const auto& id : withLeavers ? Contenders(state) : Strings{}) {
            // A chance of one in eight per contender. The loop walks its own list of ids, so
            // replacing the state here does not disturb it.
            if (random(1, 8) == 1) state = PlayerLeft(state, id);
        }
        // Leavers can end the match in mid-round, and then there is no open round left to judge or
        // expire.
        if (IsFinished(state)) break;
        state = IsRoundComplete(state) ? JudgeRound(state) : ExpireRound(state);
        ++play.judged;
    }
    return play;
}

void ExpectSoundEnd(const Playthrough& play) {
    const MatchState& state = play.state;
    // A failed ASSERT returns from this helper alone, so the calling test goes on to its own
    // checks.
    ASSERT_TRUE(IsFinished(state));
    const std::set<std::string> distinct(state.Winner_List.begin(), state.Winner_List.end());
    EXPECT_EQ(distinct.size(), state.Winner_List.size()) << "a player placed twice";
    for (const auto& id : state.Winner_List) EXPECT_NE(FindPlayer(state, id), nullptr) << id;
    if (state.finishReason == FinishReason::PlacesFilled) {
        EXPECT_EQ(static_cast<int>(state.Winner_List.size()), state.paidPlaces);
        // The last place is filled by the last round judged, so that round's winner must stand at
        // the end of the list.
        EXPECT_EQ(state.lastResult->Winner(), state.Winner_List.back());
    } else {
        ASSERT_EQ(state.finishReason, FinishReason::NoPlayersLeft);
        EXPECT_LT(static_cast<int>(state.Winner_List.size()), state.paidPlaces);
        EXPECT_TRUE(Contenders(state).empty());
    }
}

TEST(DiceSeededMatch, AlwaysEndsWithThePaidPlacesFilledOnce) {
    const std::pair<int, int> tables[] = {{2, 1}, {4, 1}, {6, 1}, {10, 2}, {20, 2}, {20, 3}};
    for (const auto& [players, places] : tables) {
        for (unsigned seed = 1; seed <= 150; ++seed) {
            SCOPED_TRACE(std::to_string(players) + " players, seed " + std::to_string(seed));
            const Playthrough play = PlayOut(players, places, seed, false);
            ExpectSoundEnd(play);
            // Without leavers, running out of players is no valid end. With 2 places and 3 draws,
            // for example, the match takes 5 judged rounds.
            EXPECT_EQ(play.state.finishReason, FinishReason::PlacesFilled);
            // Each judged round either placed one player or was a draw.
            EXPECT_EQ(play.judged, places + play.state.draws);
            EXPECT_EQ(play.state.roundsPlayed, play.judged);
        }
    }
}

TEST(DiceSeededMatch, EndsSoundlyWhilePlayersLeave) {
    int shortOfPlaces = 0;
    for (const auto& [players, places] : {std::pair{2, 1}, {6, 1}, {10, 2}, {20, 3}}) {
        for (unsigned seed = 1; seed <= 150; ++seed) {
            SCOPED_TRACE(std::to_string(players) + " players, seed " + std::to_string(seed));
            const Playthrough play = PlayOut(players, places, seed, true);
            ExpectSoundEnd(play);
            // The comparison adds 1 or 0, counting the matches that ended early across all tables
            // and seeds.
            shortOfPlaces += play.state.finishReason == FinishReason::NoPlayersLeft;
        }
    }
    // The leaving rate is high enough that some matches run out of players.
    EXPECT_GT(shortOfPlaces, 0);
}

}  // namespace
}  // namespace DICE
