/*
 * Tests the computer player's two decisions: which card to put down and which shape to call after
 * a WHOT card. Hands are laid out by Table with seat 0 to move, and ChooseComputerMove answers
 * with a hand index, or with none when it has to pick. The later tests pass that answer to
 * ApplyComputerMove and look at the table it leaves.
 */
#include <gtest/gtest.h>

#include "games/whot/rules/Whot_ComputerPlayer.h"
#include "tests/games/whot/rules/Whot_TestTables.h"

namespace {

using namespace Whot_Game;
using Whot_Game::testing::Table;
using enum Whot_CardShap;

// One hand against one card to match. The expected result is an index into hand, with nullopt for
// picking from the market.
struct ChoiceCase {
    const char* name;
    Whot_CardList hand;
    Whot_CardInfo toMatch;
    std::optional<std::size_t> played;
};

TEST(Whot_ComputerPlayerTest, ChoosesTheCardByPriority) {
    // A 14 or a 1 gains priority only if another card in the hand can follow it. Thus CROSS 14
    // beside SQUARE 5 loses to the 5, but CIRCLE 14 beside CIRCLE 7 wins, even over a CIRCLE 1
    // that stands earlier in the hand.
    const ChoiceCase cases[] = {
        {"a 14 it can follow up", {{CIRCLE, 14}, {CIRCLE, 5}, {STAR, 13}}, {CIRCLE, 13}, 0},
        {"whot and a lone 1 tie: the earlier stays", {{WHOT, 20}, {TRIANGLE, 1}}, {TRIANGLE, 5}, 0},
        {"a lone 14 has no priority", {{CROSS, 14}, {SQUARE, 5}}, {CROSS, 5}, 1},
        {"a lone 14 when nothing else plays", {{CROSS, 14}, {SQUARE, 7}}, {CROSS, 5}, 0},
        {"a 1 it can follow up with another 1", {{STAR, 7}, {CROSS, 1}, {SQUARE, 1}}, {CROSS, 7}, 1},
        {"a followed 14 beats a followed 1", {{CIRCLE, 1}, {CIRCLE, 14}, {CIRCLE, 7}}, {CIRCLE, 3}, 1},
        {"the highest number otherwise", {{CIRCLE, 3}, {CIRCLE, 11}, {STAR, 5}, {CIRCLE, 7}}, {CIRCLE, 5}, 1},
        {"equal numbers keep the earlier", {{STAR, 5}, {SQUARE, 5}}, {CIRCLE, 5}, 0},
        {"nothing playable: pick", {{STAR, 7}, {SQUARE, 10}}, {CIRCLE, 5}, std::nullopt},
    };
    for (const ChoiceCase& c : cases) {
        const Whot_TableState state = Table({c.hand, {{SQUARE, 13}}}, c.toMatch);
        EXPECT_EQ(ChooseComputerMove(state, 0).handIndex, c.played) << c.name;
    }
}

TEST(Whot_ComputerPlayerTest, OnlyTheMoverHasCardsAvailable) {
    // CIRCLE 8 would match CIRCLE 5 by shape, so seat 1 gets an empty list only because it is not
    // its turn.
    const Whot_TableState state = Table({{{CIRCLE, 7}}, {{CIRCLE, 8}}}, {CIRCLE, 5});
    EXPECT_EQ(AvailableCards(state, 0), (std::vector<std::size_t>{0}));
    EXPECT_TRUE(AvailableCards(state, 1).empty());
}

TEST(Whot_ComputerPlayerTest, CallsTheShapeItHoldsMost) {
    // SQUARE and CROSS are tied at two each, and the shape met first in the hand wins, as the next
    // line shows with the order turned round. WHOT cards do not count, and a hand with nothing to
    // count calls STAR.
    EXPECT_EQ(GetPlayerAIShap({{WHOT, 20}, {SQUARE, 3}, {CROSS, 5}, {SQUARE, 10}, {CROSS, 11}}), SQUARE);
    EXPECT_EQ(GetPlayerAIShap({{WHOT, 20}, {CROSS, 5}, {SQUARE, 3}, {SQUARE, 10}, {CROSS, 11}}), CROSS);
    EXPECT_EQ(GetPlayerAIShap({{WHOT, 20}, {STAR, 3}, {CIRCLE, 5}, {CIRCLE, 10}}), CIRCLE);
    EXPECT_EQ(GetPlayerAIShap({{WHOT, 20}, {WHOT, 23}}), STAR);
    EXPECT_EQ(GetPlayerAIShap({}), STAR);

    // TRIANGLE 3 does not match CIRCLE 5, so the WHOT card is the only move, and the card left
    // behind decides the call. The special number becomes 20 although the card is a 21.
    const Whot_TableState state = Table({{{WHOT, 21}, {TRIANGLE, 3}}, {{SQUARE, 13}}}, {CIRCLE, 5});
    const Whot_ComputerMove move = ChooseComputerMove(state, 0);
    ASSERT_EQ(move.handIndex, 0u);
    EXPECT_EQ(move.shap, TRIANGLE);
    const Whot_TableState next = ApplyComputerMove(state, move);
    EXPECT_EQ(next.specialSymbol, TRIANGLE);
    EXPECT_EQ(next.specialNumber, 20);
    EXPECT_EQ(next.currentPlayerIndex, 1);
}

TEST(Whot_ComputerPlayerTest, ALastWhotCardEndsTheGameWithoutACall) {
    // No card remains to follow a called shape, so the table must not be left waiting for one.
    const Whot_TableState state = Table({{{WHOT, 21}}, {{SQUARE, 13}}}, {CIRCLE, 5});
    const Whot_TableState next = ApplyComputerMove(state, ChooseComputerMove(state, 0));
    EXPECT_TRUE(next.gameFinished);
    EXPECT_FALSE(next.isPrepareSymbol);
    EXPECT_EQ(next.specialSymbol, BACK);
}

}  // namespace
