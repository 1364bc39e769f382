/*
 * Tests the layer that decides whether a seat may do what it asks, before the table is changed.
 * IsLegalIntent gives the verdict and ApplyIntent makes the move only if that verdict is yes, so
 * the tests hold the two against each other. Legal moves are compared with the direct table calls,
 * which shows that the layer adds checks and no effects of its own. The time-out move and the text
 * of the special state are covered here too.
 */
#include <gtest/gtest.h>

#include <set>

#include "games/whot/rules/Whot_Intents.h"
#include "tests/games/whot/rules/Whot_TestTables.h"

namespace {

using namespace Whot_Game;
using Whot_Game::testing::Table;
using enum Whot_CardShap;

// A seat's request and the expected verdict. The preparing flag puts the table in the state where
// a WHOT card has been played and its shape is still owed.
struct IntentCase {
    const char* name;
    int seat;
    bool preparing;
    Whot_Intent intent;
    bool legal;
};

TEST(Whot_IntentsTest, OnlyTheMoverMayActAndOnlyByTheRules) {
    // In the case "play another seat's card" both hands hold SQUARE 5, which matches CIRCLE 5 by
    // number, so seat 0 is playing its own copy. CIRCLE 11 is held by seat 1 alone and is refused,
    // although its shape matches.
    const IntentCase cases[] = {
        {"pick", 0, false, Whot_Intent::Pick(), true},
        {"pick out of turn", 1, false, Whot_Intent::Pick(), false},
        {"pick while a shape is awaited", 0, true, Whot_Intent::Pick(), false},
        {"play a playable card", 0, false, Whot_Intent::Play({CIRCLE, 7}), true},
        {"play a whot card", 0, false, Whot_Intent::Play({WHOT, 20}), true},
        {"play a card that does not match", 0, false, Whot_Intent::Play({STAR, 8}), false},
        {"play a card not in the hand", 0, false, Whot_Intent::Play({CIRCLE, 11}), false},
        {"play another seat's card", 0, false, Whot_Intent::Play({SQUARE, 5}), true},
        {"play out of turn", 1, false, Whot_Intent::Play({SQUARE, 5}), false},
        {"play while a shape is awaited", 0, true, Whot_Intent::Play({CIRCLE, 7}), false},
        {"call a shape", 0, true, Whot_Intent::CallShape(STAR), true},
        {"call a shape unasked", 0, false, Whot_Intent::CallShape(STAR), false},
        {"call WHOT", 0, true, Whot_Intent::CallShape(WHOT), false},
        {"call BACK", 0, true, Whot_Intent::CallShape(BACK), false},
        {"call out of turn", 1, true, Whot_Intent::CallShape(CROSS), false},
        {"seat out of range", 7, false, Whot_Intent::Pick(), false},
        {"negative seat", -1, false, Whot_Intent::Pick(), false},
    };
    for (const IntentCase& c : cases) {
        // Built afresh for each case, since the loop body sets both the preparing flag and the end
        // of the game on it.
        Whot_TableState state =
            Table({{{CIRCLE, 7}, {WHOT, 20}, {STAR, 8}, {SQUARE, 5}}, {{SQUARE, 5}, {CIRCLE, 11}}}, {CIRCLE, 5});
        state.isPrepareSymbol = c.preparing;
        EXPECT_EQ(IsLegalIntent(state, c.seat, c.intent), c.legal) << c.name;
        EXPECT_EQ(ApplyIntent(state, c.seat, c.intent).has_value(), c.legal) << c.name;
        state.gameFinished = true;
        EXPECT_FALSE(IsLegalIntent(state, c.seat, c.intent)) << c.name << " after the end";
    }
    // Seat 0 has the turn here, so being inactive is the only reason for the refusal.
    Whot_TableState out = Table({{{CIRCLE, 7}}, {}}, {CIRCLE, 5});
    out.seats[0].isActive = false;
    EXPECT_FALSE(IsLegalIntent(out, 0, Whot_Intent::Pick()));
    EXPECT_FALSE(IsLegalIntent(Whot_TableState{}, 0, Whot_Intent::Pick()));  // nothing dealt
}

TEST(Whot_IntentsTest, ALegalIntentMakesTheSameMoveAsTheTable) {
    const Whot_TableState state = Table({{{STAR, 8}, {CIRCLE, 7}}, {{SQUARE, 5}}}, {CIRCLE, 5});
    // An intent names the card, while PlayCard takes its place in the hand: CIRCLE 7 is at index
    // 1.
    EXPECT_EQ(ApplyIntent(state, 0, Whot_Intent::Play({CIRCLE, 7})), PlayCard(state, 1));
    EXPECT_EQ(ApplyIntent(state, 0, Whot_Intent::Pick()), PickCard(state));
    Whot_TableState preparing = state;
    preparing.isPrepareSymbol = true;
    EXPECT_EQ(ApplyIntent(preparing, 0, Whot_Intent::CallShape(SQUARE)), PlaySymbol(preparing, SQUARE));
}

TEST(Whot_IntentsTest, ATurnThatRunsOutPicksOrCallsARandomShapeOtherThanStar) {
    const Whot_TableState state = Table({{{STAR, 8}}, {{SQUARE, 5}}}, {CIRCLE, 5});
    // Without an owed shape the random source must not be asked at all, so calling it is a failure
    // in itself.
    EXPECT_EQ(TimeOutMove(state, [](std::size_t) -> std::size_t { ADD_FAILURE(); return 0; }), PickCard(state));

    Whot_TableState preparing = state;
    preparing.isPrepareSymbol = true;
    std::set<Whot_CardShap> called;
    // Four draws must give four different shapes, or the set below would come out smaller. The
    // bound of 4 leaves no draw that could give STAR.
    for (std::size_t pick = 0; pick < 4; ++pick) {
        const Whot_TableState next = TimeOutMove(preparing, [&](std::size_t bound) {
            EXPECT_EQ(bound, 4u);
            return pick;
        });
        EXPECT_FALSE(next.isPrepareSymbol);
        called.insert(next.specialSymbol);
    }
    EXPECT_EQ(called, (std::set<Whot_CardShap>{TRIANGLE, SQUARE, CIRCLE, CROSS}));
}

TEST(Whot_IntentsTest, SpecialTexts) {
    Whot_TableState state;
    // A fresh state has no called shape, which is written as BACK, 6, and no special number, 0.
    EXPECT_EQ(SpecialText(state), "6/0");
    state.specialSymbol = WHOT;
    state.specialNumber = 20;
    EXPECT_EQ(SpecialText(state), "5/20");
    EXPECT_EQ(ReadSpecialText("2/20"), (std::pair{CIRCLE, 20}));
    EXPECT_EQ(ReadSpecialText("6/2"), (std::pair{BACK, 2}));
    // The shape must be a known one and the number one that can be special: 0, 2 and 20 are read
    // above, but 3 is refused, as are missing or extra parts.
    for (const char* text : {"", "6", "6/", "/2", "7/0", "-1/0", "6/3", "6/2/1", "x/0", "6/0 "}) {
        EXPECT_FALSE(ReadSpecialText(text).has_value()) << text;
    }
}

}  // namespace
