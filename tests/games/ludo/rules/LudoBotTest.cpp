#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/games/ludo/rules/LudoTestSupport.h"

namespace LUDO {
namespace {

using test::Placed;
using test::Rolled;

// The bot is red (seat 1) against yellow in a two-player game: red's route index r lies on
// track square 26 + r, yellow's index y on track square y (modulo 52).
constexpr int kBot = 1;

GameState BotTurn(GameState state, int first, int second) {
    state = EndTurn(Rolled(state, 3, 1));  // yellow's turn passes to the bot
    return Rolled(state, first, second);
}

struct SixThreeCase {
    const char* name;
    int boardSeed;           // red route index of the board seed
    int userSeed;            // yellow route index of the user's seed
    Candidate expectedFirst;  // the move of the 6
};

class LudoBotSixAndThree : public testing::TestWithParam<SixThreeCase> {};

TEST_P(LudoBotSixAndThree, PrefersTheFirstValueAndTheBestScore) {
    const SixThreeCase& c = GetParam();
    GameState state = Placed(NewGame(2), 0, {c.userSeed});
    state = Placed(state, kBot, {kYardPosition, c.boardSeed, kHomeIndex, kHomeIndex});
    state = BotTurn(state, 6, 3);
    const auto choice = ChooseMove(state);
    ASSERT_TRUE(choice);
    EXPECT_EQ(*choice, c.expectedFirst) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LudoBotSixAndThree,
    testing::Values(
        // The user's seed is 3 squares ahead of the board seed: the yard seed comes out (300).
        SixThreeCase{"leave yard", 10, 39, {0, 0, 6}},
        // A 6 that reaches home (1000) or captures (500) wins over leaving the yard.
        SixThreeCase{"reach home", kHomeIndex - 6, 39, {1, 0, 6}},
        SixThreeCase{"capture", 10, 42, {1, 0, 6}}),
    [](const testing::TestParamInfo<SixThreeCase>& instance) {
        std::string name = instance.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(LudoBot, AfterTheSixTheThreeCaptures) {
    GameState state = Placed(NewGame(2), 0, {39});
    state = Placed(state, kBot, {kYardPosition, 10, kHomeIndex, kHomeIndex});
    state = BotTurn(state, 6, 3);
    state = MakeMove(state, 0, 6).state;
    const auto choice = ChooseMove(state);
    ASSERT_TRUE(choice);
    EXPECT_EQ(*choice, (Candidate{1, 0, 3}));
    const MoveResult moved = MakeMove(state, choice->seedIndex, choice->steps);
    EXPECT_EQ(moved.event.captured, (SeedRef{0, 0}));
}

TEST(LudoBot, AFirstValueNobodyCanUseLeavesTheChoiceToTheSecond) {
    // 2 and 6: the seed a square from home can use neither, the yard seeds only the 6; they
    // score alike, so the earlier seed comes out, and the 2 is then offered again.
    GameState state = Placed(NewGame(2), kBot, {kHomeIndex - 1, kYardPosition, kYardPosition, kHomeIndex});
    state = BotTurn(state, 2, 6);
    EXPECT_EQ(OfferCandidates(state, kBot, state.Steps_List),
              (std::vector<Candidate>{{1, 1, 6}, {2, 1, 6}}));
    const auto choice = ChooseMove(state);
    ASSERT_TRUE(choice);
    EXPECT_EQ(*choice, (Candidate{1, 1, 6}));
    state = MakeMove(state, choice->seedIndex, choice->steps).state;
    EXPECT_EQ(ChooseMove(state), (Candidate{1, 0, 2}));
}

TEST(LudoBot, TheFirstValueWinsEvenOverAHigherScoreForTheSecond) {
    // With 1 and 6 the seed at 50 could go home with the 6, but both seeds can use the 1.
    GameState state = Placed(NewGame(2), kBot, {10, kHomeIndex - 6, kHomeIndex, kHomeIndex});
    state = BotTurn(state, 1, 6);
    EXPECT_EQ(ChooseMove(state), (Candidate{0, 0, 1})) << "equal scores for the 1: the earlier seed";
}

TEST(LudoBot, NoCandidateMeansNoChoice) {
    const GameState state = BotTurn(NewGame(2), 5, 3);
    EXPECT_FALSE(ChooseMove(state));
    EXPECT_FALSE(ChooseMove(NewGame(2))) << "nothing to choose before the roll";
}

TEST(LudoBot, AutomaticPlayRollsThenMovesByTheRuleThenHandsOn) {
    GameState state = NewGame(2);
    EXPECT_EQ(AutomaticIntent(state).kind, IntentKind::Roll);
    state = Rolled(state, 6, 2);
    const Intent move = AutomaticIntent(state);
    EXPECT_EQ(move.kind, IntentKind::Move);
    EXPECT_EQ(move.seedIndex, 0);
    EXPECT_EQ(move.steps, 6);
    state = MakeMove(state, 0, 6).state;
    state = MakeMove(state, 0, 2).state;
    EXPECT_EQ(AutomaticIntent(state).kind, IntentKind::EndTurn);
}

TEST(LudoBot, TheAutomaticRollOfATimedOutTurnNeverShowsASix) {
    std::vector<std::pair<int, int>> asked;
    const RandomSource recording = [&](int lo, int hi) {
        asked.emplace_back(lo, hi);
        return hi;
    };
    EXPECT_EQ(DrawRoll(recording, kAutoRollMaxFace), (std::pair{5, 5}));
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{1, 5}, {1, 5}}));
    asked.clear();
    DrawRoll(recording);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{1, 6}, {1, 6}}));
}

}  // namespace
}  // namespace LUDO
