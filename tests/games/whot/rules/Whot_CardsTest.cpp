/*
 * Pins down the deck of cards, its shuffling and its text form. BuildDeck gives a fixed order that
 * the other tests lean on, both as the input of the shuffle and as the longest list to write and
 * read back. Random choices come in through a function, so a test can script each pick or seed a
 * generator. Reading is strict: a text is taken as a whole or refused as a whole.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "games/whot/rules/Whot_Cards.h"

namespace {

using namespace Whot_Game;
using enum Whot_CardShap;

// Drops order and duplicates. A set as large as the deck therefore proves that its cards are
// distinct, and two equal sets prove that a shuffle kept the same kinds of card.
std::set<std::pair<int, int>> AsSet(const Whot_CardList& cards) {
    std::set<std::pair<int, int>> out;
    for (const auto& c : cards) out.emplace(static_cast<int>(c.GetShap()), c.GetNumber());
    return out;
}

TEST(Whot_CardsTest, DeckHasFiftyThreeDistinctCardsWithFourWhotCardsAndNoSixOrNine) {
    const Whot_CardList deck = BuildDeck();
    // Must be an assert, because lastFour below steps back four cards from the end and needs them
    // to exist.
    ASSERT_EQ(deck.size(), 53u);
    EXPECT_EQ(AsSet(deck).size(), 53u);
    int whot = 0;
    for (const auto& card : deck) {
        EXPECT_NE(card.GetNumber(), 6);
        EXPECT_NE(card.GetNumber(), 9);
        EXPECT_TRUE(IsValidCard(card.GetShap(), card.GetNumber()));
        EXPECT_EQ(card.IsWhot(), card.GetShap() == WHOT);
        whot += card.IsWhot();
    }
    EXPECT_EQ(whot, 4);
    const Whot_CardList lastFour(deck.end() - 4, deck.end());
    EXPECT_EQ(lastFour, (Whot_CardList{{WHOT, 20}, {WHOT, 21}, {WHOT, 22}, {WHOT, 23}}));
}

// The counts add up with the four WHOT cards: 12 + 12 + 9 + 9 + 7 + 4 = 53. CIRCLE and TRIANGLE
// have 1 to 14 without 6 and 9, which makes 12.
TEST(Whot_CardsTest, DeckCountsByShapeAndItsGaps) {
    const Whot_CardList deck = BuildDeck();
    const auto count = [&](Whot_CardShap s) { return std::count_if(deck.begin(), deck.end(), [s](auto& c) { return c.GetShap() == s; }); };
    EXPECT_EQ(count(CIRCLE), 12);
    EXPECT_EQ(count(TRIANGLE), 12);
    EXPECT_EQ(count(CROSS), 9);
    EXPECT_EQ(count(SQUARE), 9);
    EXPECT_EQ(count(STAR), 7);
    const auto has = [&](Whot_CardShap s, int n) { return FindByValue(deck, {s, n}).has_value(); };
    EXPECT_FALSE(has(CROSS, 12));
    EXPECT_FALSE(has(SQUARE, 8));
    EXPECT_FALSE(has(STAR, 10));
    EXPECT_TRUE(has(CIRCLE, 12));
    EXPECT_TRUE(has(TRIANGLE, 8));
}

TEST(Whot_CardsTest, DeckBuildOrderIsByNumberThenShape) {
    const Whot_CardList deck = BuildDeck();
    const Whot_CardList firstSix(deck.begin(), deck.begin() + 6);
    EXPECT_EQ(firstSix, (Whot_CardList{{CIRCLE, 1}, {TRIANGLE, 1}, {CROSS, 1}, {SQUARE, 1}, {STAR, 1}, {CIRCLE, 2}}));
}

TEST(Whot_CardsTest, ShuffleMovesEveryCardIntoTheMarketWithTheLastPickOnTop) {
    std::vector<std::size_t> bounds;
    // Always the first card: the market keeps the build order and its top is the last pick.
    const Whot_CardList market = ShuffleIntoMarket(BuildDeck(), [&](std::size_t bound) {
        // The bound is the number of cards still to be picked, so it falls from 53 to 1 over the
        // shuffle, and an index must stay below it.
        bounds.push_back(bound);
        return std::size_t{0};
    });
    EXPECT_EQ(market, BuildDeck());
    EXPECT_EQ(market.back(), (Whot_CardInfo{WHOT, 23}));
    ASSERT_EQ(bounds.size(), 53u);
    EXPECT_EQ(bounds.front(), 53u);
    EXPECT_EQ(bounds.back(), 1u);

    // A fixed seed makes the run repeatable, so the check that the order changed cannot fail by
    // chance from one run to the next.
    std::mt19937 generator(7);
    const Whot_CardList shuffled = ShuffleIntoMarket(BuildDeck(), MakeRandomIndex(generator));
    EXPECT_EQ(AsSet(shuffled), AsSet(BuildDeck()));
    EXPECT_NE(shuffled, BuildDeck());
}

TEST(Whot_CardsTest, CardAndListTexts) {
    // The text is the shape's integer, a dash and the number; cards in a list are joined by a
    // slash.
    EXPECT_EQ(CardText({TRIANGLE, 1}), "0-1");
    EXPECT_EQ(CardText({CIRCLE, 14}), "2-14");
    EXPECT_EQ(CardText({STAR, 7}), "4-7");
    EXPECT_EQ(CardText({WHOT, 20}), "5-20");
    EXPECT_EQ(CardListText({{SQUARE, 5}, {WHOT, 21}}), "1-5/5-21");
    EXPECT_EQ(CardListText({}), "");
}

TEST(Whot_CardsTest, ReadingKeepsTextOrderAndRoundTrips) {
    const auto read = ReadCardListText("2-14/4-7");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, (Whot_CardList{{CIRCLE, 14}, {STAR, 7}}));
    // Empty text is a valid empty list, whereas ReadCardText refuses it below, since one card
    // cannot be empty.
    ASSERT_TRUE(ReadCardListText("").has_value());
    EXPECT_TRUE(ReadCardListText("")->empty());
    EXPECT_EQ(ReadCardListText(CardListText(BuildDeck())), BuildDeck());
    EXPECT_EQ(ReadCardText("0-6"), (Whot_CardInfo{TRIANGLE, 6}));  // the play-off's card to match
}

TEST(Whot_CardsTest, MalformedTextsAreRejectedWhole) {
    // Signs, spaces and leading zeros are refused, so a card has just one spelling. Shape and
    // number must also fit together: 5-14 gives a WHOT card an ordinary number, 2-20 does the
    // reverse, and 6-1 uses BACK, which is no card. One bad entry refuses the whole list.
    for (const char* text : {"2", "2-", "-14", "2-14-1", "a-1", "2-x", "+2-14", "2-+14", "02-14", "2-014",
                             " 2-14", "2-14 ", "7-1", "6-1", "5-14", "2-20", "0-0", "0-15", "5-24", "-1-2",
                             "99999999999-1", "1-5/", "/1-5", "1-5//5-21", "1-5/5-21/x", "1-5;5-21"}) {
        EXPECT_FALSE(ReadCardListText(text).has_value()) << text;
    }
    EXPECT_FALSE(ReadCardText("").has_value());
    EXPECT_FALSE(ReadCardText("1-5/5-21").has_value());
}

TEST(Whot_CardsTest, ShapNamesAndIntegers) {
    EXPECT_EQ(ShapName(CIRCLE), "CIRCLE");
    EXPECT_EQ(ShapName(STAR), "STAR");
    EXPECT_EQ(ShapFromInt(0), TRIANGLE);
    EXPECT_EQ(ShapFromInt(6), BACK);
    EXPECT_FALSE(ShapFromInt(7).has_value());
    EXPECT_FALSE(ShapFromInt(-1).has_value());
}

}  // namespace
