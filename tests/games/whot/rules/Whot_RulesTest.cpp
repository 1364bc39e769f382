/*
 * Tests the rules of the table from the deal to the choice of a winner. The moves take a state and
 * return a new one, so a test can compare before and after, or try several moves from the same
 * start. Table builds small positions with seat 0 to move, and fields such as specialNumber are
 * then set by hand to reach the case wanted. Two conventions run through all of it: the market's
 * top is the end of its list, and a hand's newest card is at its front. A game ends when a hand or
 * the market becomes empty, and the lowest hand total among the active seats then wins.
 */
#include <gtest/gtest.h>

#include <random>

#include "games/whot/rules/Whot_Intents.h"
#include "games/whot/rules/Whot_Rules.h"
#include "tests/games/whot/rules/Whot_TestTables.h"

namespace {

using namespace Whot_Game;
using Whot_Game::testing::FillerMarket;
using Whot_Game::testing::Table;
using enum Whot_CardShap;

// Cards with an effect of their own, which the deal must not turn up as the first card to match.
bool IsSpecial(const Whot_CardInfo& c) {
    const int n = c.GetNumber();
    return n == 1 || n == 2 || n == 8 || n == 14 || c.IsWhot();
}

TEST(Whot_RulesTest, DealGivesFiveCardsEachFromTheTopAndTurnsUpAnOrdinaryCard) {
    for (int players : {2, 3, 4, 5, 6}) {
        for (unsigned seed = 0; seed < 20; ++seed) {
            std::mt19937 generator(seed);
            const Whot_CardList market = ShuffleIntoMarket(BuildDeck(), MakeRandomIndex(generator));
            const auto state = Deal(market, players);
            ASSERT_TRUE(state.has_value());
            ASSERT_EQ(state->seats.size(), static_cast<std::size_t>(players));
            // Hands, market and played pile together must still make the whole deck. With two
            // players that is 10 dealt, 1 turned up and 42 in the market; special cards that were
            // passed over count among the 42.
            std::size_t total = state->marketCardList.size() + state->playedCardList.size();
            for (const auto& seat : state->seats) {
                EXPECT_EQ(seat.playerCardList.size(), 5u);
                total += seat.playerCardList.size();
            }
            EXPECT_EQ(total, 53u);
            ASSERT_EQ(state->playedCardList.size(), 1u);
            EXPECT_EQ(state->playedCard, state->playedCardList.back());
            EXPECT_FALSE(IsSpecial(*state->playedCard)) << CardText(*state->playedCard);
            EXPECT_EQ(state->currentPlayerIndex, 0);
            EXPECT_EQ(state->specialSymbol, BACK);
            EXPECT_EQ(state->specialNumber, 0);
            EXPECT_FALSE(state->gameFinished);
        }
    }
}

TEST(Whot_RulesTest, DealOrderAndSkippedFirstCardsGoToTheMarketBottom) {
    // Bottom to top: two ordinary cards, the five kinds of special card, then ten cards to deal.
    Whot_CardList market{{CIRCLE, 3}, {CIRCLE, 4}, {CIRCLE, 1}, {STAR, 2}, {STAR, 8}, {SQUARE, 14}, {WHOT, 22}};
    for (int n : {5, 7, 10, 11, 13}) {
        market.emplace_back(CROSS, n);
        market.emplace_back(TRIANGLE, n);
    }
    const auto state = Deal(market, 2);
    ASSERT_TRUE(state.has_value());
    // Seat 0 took the top card first; the newest card is at the front.
    EXPECT_EQ(state->seats[0].playerCardList,
              (Whot_CardList{{TRIANGLE, 5}, {TRIANGLE, 7}, {TRIANGLE, 10}, {TRIANGLE, 11}, {TRIANGLE, 13}}));
    EXPECT_EQ(state->seats[1].playerCardList,
              (Whot_CardList{{CROSS, 5}, {CROSS, 7}, {CROSS, 10}, {CROSS, 11}, {CROSS, 13}}));
    // From the top the deal meets WHOT 22, SQUARE 14, STAR 8, STAR 2 and CIRCLE 1 before CIRCLE 4.
    // Each one passed over goes under the market, so the last of them, CIRCLE 1, ends at the very
    // bottom and CIRCLE 3 is left on top.
    EXPECT_EQ(state->playedCard, (Whot_CardInfo{CIRCLE, 4}));
    EXPECT_EQ(state->marketCardList,
              (Whot_CardList{{CIRCLE, 1}, {STAR, 2}, {STAR, 8}, {SQUARE, 14}, {WHOT, 22}, {CIRCLE, 3}}));
}

TEST(Whot_RulesTest, DealRefusesCountsAndMarketsItCannotServe) {
    EXPECT_FALSE(Deal(BuildDeck(), 1).has_value());
    EXPECT_FALSE(Deal(BuildDeck(), 7).has_value());
    // Two hands of five use up all ten cards, so none remains to be turned up.
    EXPECT_FALSE(Deal(Whot_CardList(10, {CIRCLE, 3}), 2).has_value());
    Whot_CardList allSpecial(10, {CIRCLE, 3});
    // The five cards left after dealing are all special. The search for a first card has to give
    // up instead of moving them to the bottom for ever.
    allSpecial.insert(allSpecial.begin(), 5, Whot_CardInfo{STAR, 2});
    EXPECT_FALSE(Deal(allSpecial, 2).has_value());
}

TEST(Whot_RulesTest, NextPlayerIndexSkipsInactiveSeatsAndWraps) {
    Whot_TableState state = Table({{}, {}, {}, {}}, {CIRCLE, 5});
    state.seats[2].isActive = false;
    state.currentPlayerIndex = 1;
    // The second argument is a number of steps from the mover, counted over active seats only.
    // From seat 1 with seat 2 out, one step gives 3, two wrap round to 0 and three come back to 1.
    EXPECT_EQ(GetNextPlayerIndex(state, 0), 1);
    EXPECT_EQ(GetNextPlayerIndex(state, 1), 3);
    EXPECT_EQ(GetNextPlayerIndex(state, 2), 0);
    EXPECT_EQ(GetNextPlayerIndex(state, 3), 1);
}

// The state to play on and one card to try. BACK in called means that no shape was called, and 0
// in special that no effect is pending.
struct MatchCase {
    const char* name;
    Whot_CardInfo toMatch;
    Whot_CardShap called;
    int special;
    Whot_CardInfo card;
    bool playable;
};

TEST(Whot_RulesTest, PlayableTest) {
    // The order of the rules matters. A pending 2 comes first and admits only another 2, not even
    // a WHOT card. A called shape comes next and overrules the number, so CIRCLE 5 is refused on
    // CIRCLE 5 when STAR was called. Only then do shape and number of the card to match count. A 2
    // whose draw has been taken has special number 0 and is an ordinary card again.
    const MatchCase cases[] = {
        {"same shape", {CIRCLE, 5}, BACK, 0, {CIRCLE, 7}, true},
        {"same number", {CIRCLE, 5}, BACK, 0, {TRIANGLE, 5}, true},
        {"whot on anything", {CIRCLE, 5}, BACK, 0, {WHOT, 21}, true},
        {"neither", {CIRCLE, 5}, BACK, 0, {STAR, 7}, false},
        {"called shape", {WHOT, 20}, SQUARE, 20, {SQUARE, 11}, true},
        {"whot on a called shape", {WHOT, 20}, SQUARE, 20, {WHOT, 23}, true},
        {"other shape on a called shape", {WHOT, 20}, SQUARE, 20, {CROSS, 11}, false},
        {"called shape after a pick", {WHOT, 20}, STAR, 0, {STAR, 4}, true},
        {"called shape beats the number", {CIRCLE, 5}, STAR, 0, {CIRCLE, 5}, false},
        {"any 2 on a pending 2", {CIRCLE, 2}, BACK, 2, {STAR, 2}, true},
        {"no whot on a pending 2", {CIRCLE, 2}, BACK, 2, {WHOT, 20}, false},
        {"no shape match on a pending 2", {CIRCLE, 2}, BACK, 2, {CIRCLE, 7}, false},
        {"after a used-up 2 the shape matches", {CIRCLE, 2}, BACK, 0, {CIRCLE, 7}, true},
        {"hold on imposes nothing", {CROSS, 1}, BACK, 1, {CROSS, 7}, true},
    };
    for (const MatchCase& c : cases) {
        Whot_TableState state = Table({{c.card}, {}}, c.toMatch);
        state.specialSymbol = c.called;
        state.specialNumber = c.special;
        EXPECT_EQ(IsPlayable(state, 0, c.card), c.playable) << c.name;
        EXPECT_FALSE(IsPlayable(state, 1, c.card)) << c.name << ": not the mover";
    }
    Whot_TableState state = Table({{{CIRCLE, 7}}, {}}, {CIRCLE, 5});
    state.seats[0].isActive = false;
    EXPECT_FALSE(IsPlayable(state, 0, {CIRCLE, 7}));
    // Restored so that the finished game is the only reason left for the refusal below.
    state.seats[0].isActive = true;
    state.gameFinished = true;
    EXPECT_FALSE(IsPlayable(state, 0, {CIRCLE, 7}));
}

// One card played by seat 0, with the seat that moves next and the special number it leaves.
struct EffectCase {
    const char* name;
    int players;
    Whot_CardInfo card;
    int nextMover;
    int special;
};

TEST(Whot_RulesTest, EachCardMovesTheTurnAndSetsItsSpecialNumber) {
    // Suspension passes over one seat: from 0 to 2 with three players, and back to 0 with two. A
    // WHOT card also leaves the turn at 0, but only because its shape has still to be called.
    const EffectCase cases[] = {
        {"ordinary", 3, {CIRCLE, 7}, 1, 0},
        {"hold on", 3, {CIRCLE, 1}, 0, 1},
        {"pick two", 3, {CIRCLE, 2}, 1, 2},
        {"suspension", 3, {CIRCLE, 8}, 2, 8},
        {"suspension with two players", 2, {CIRCLE, 8}, 0, 8},
        {"general market", 3, {CIRCLE, 14}, 0, 14},
        {"whot card", 3, {WHOT, 20}, 0, 20},
    };
    for (const EffectCase& c : cases) {
        std::vector<Whot_CardList> hands(static_cast<std::size_t>(c.players), Whot_CardList{{SQUARE, 13}});
        // The SQUARE 10 stays behind in the hand; without it the play would empty the hand and end
        // the game.
        hands[0] = {{SQUARE, 10}, c.card};
        Whot_TableState state = Table(hands, {CIRCLE, 5});
        // With TRIANGLE called, a card such as CIRCLE 7 would not be playable, yet PlayCard puts
        // it down. It trusts the index it is given, so a caller that takes requests from players
        // has to check them first, as IsLegalIntent does.
        state.specialSymbol = TRIANGLE;  // any play ends a called shape
        const Whot_TableState next = PlayCard(state, 1);
        EXPECT_EQ(next.currentPlayerIndex, c.nextMover) << c.name;
        EXPECT_EQ(next.specialNumber, c.special) << c.name;
        EXPECT_EQ(next.specialSymbol, BACK) << c.name;
        EXPECT_EQ(next.playedCard, c.card) << c.name;
        EXPECT_EQ(next.playedCardList, (Whot_CardList{{CIRCLE, 5}, c.card})) << c.name;
        EXPECT_EQ(next.seats[0].playerCardList, (Whot_CardList{{SQUARE, 10}})) << c.name;
        EXPECT_EQ(next.isPrepareSymbol, c.card.IsWhot()) << c.name;
        EXPECT_FALSE(next.gameFinished) << c.name;
    }
}

// Two 2s in a row do not add up: seat 2 goes from two cards to four, not to six. Drawing uses up
// the effect, although TRIANGLE 2 stays as the card to match.
TEST(Whot_RulesTest, PendingTwoMakesTheNextSeatDrawExactlyTwo) {
    Whot_TableState state = Table({{{STAR, 2}, {CIRCLE, 10}}, {{TRIANGLE, 2}, {SQUARE, 10}, {STAR, 13}}, {{SQUARE, 13}}},
                                  {CIRCLE, 5});
    state = PlayCard(state, 1);  // seat 0: CIRCLE 10
    state = PlayCard(state, 1);  // seat 1: SQUARE 10, keeping a STAR 13 so the game goes on
    state = PickCard(state);     // seat 2 draws one
    EXPECT_EQ(state.seats[2].playerCardList.size(), 2u);
    state = PlayCard(state, 0);  // seat 0: STAR 2
    ASSERT_EQ(state.specialNumber, 2);
    state = PlayCard(state, 0);  // seat 1: TRIANGLE 2 on the pending 2
    ASSERT_EQ(state.specialNumber, 2);
    ASSERT_EQ(state.currentPlayerIndex, 2);
    const std::size_t marketBefore = state.marketCardList.size();
    const Whot_TableState next = PickCard(state);
    EXPECT_EQ(next.seats[2].playerCardList.size(), 4u);
    EXPECT_EQ(next.marketCardList.size(), marketBefore - 2);
    // Cards are drawn one by one and each goes to the front of the hand, so the market's top card
    // ends up behind the one below it.
    EXPECT_EQ(next.seats[2].playerCardList[0], state.marketCardList[marketBefore - 2]);  // newest first
    EXPECT_EQ(next.seats[2].playerCardList[1], state.marketCardList[marketBefore - 1]);
    EXPECT_EQ(next.specialNumber, 0);
    EXPECT_EQ(next.currentPlayerIndex, 0);
    EXPECT_EQ(next.playedCard, (Whot_CardInfo{TRIANGLE, 2}));
}

// Picking clears the special number but not the called shape. The next seat must still follow
// STAR, since a WHOT card on the pile offers no ordinary shape to match.
TEST(Whot_RulesTest, PickKeepsACalledShapeAndTheCardToMatch) {
    Whot_TableState state = Table({{{CIRCLE, 7}}, {{SQUARE, 13}}}, {WHOT, 21});
    state.specialSymbol = STAR;
    state.specialNumber = 20;
    const Whot_TableState next = PickCard(state);
    EXPECT_EQ(next.specialSymbol, STAR);
    EXPECT_EQ(next.specialNumber, 0);
    EXPECT_EQ(next.playedCard, (Whot_CardInfo{WHOT, 21}));
    EXPECT_EQ(next.seats[0].playerCardList, (Whot_CardList{FillerMarket().back(), {CIRCLE, 7}}));
    EXPECT_EQ(next.currentPlayerIndex, 1);
}

TEST(Whot_RulesTest, GeneralMarketDealsOneToEveryOtherActiveSeatInPlayOrder) {
    Whot_TableState state = Table({{{SQUARE, 10}}, {{CIRCLE, 14}, {SQUARE, 11}}, {{SQUARE, 12}}, {{SQUARE, 13}}},
                                  {CIRCLE, 5});
    state.currentPlayerIndex = 1;
    state.seats[3].isActive = false;
    // Kept from before the play, to tell which card each seat drew. Seat 1 moves, so seat 2 draws
    // the top card, seat 3 is out and draws nothing, and seat 0 draws the next. The turn then
    // stays with seat 1.
    const Whot_CardList market = state.marketCardList;
    const Whot_TableState next = PlayCard(state, 0);
    EXPECT_EQ(next.seats[2].playerCardList.front(), market[market.size() - 1]);
    EXPECT_EQ(next.seats[0].playerCardList.front(), market[market.size() - 2]);
    EXPECT_EQ(next.seats[3].playerCardList.size(), 1u);
    EXPECT_EQ(next.marketCardList.size(), market.size() - 2);
    EXPECT_EQ(next.currentPlayerIndex, 1);
}

TEST(Whot_RulesTest, TheMarketRunningOutEndsTheGame) {
    // A general market that empties the market: the remaining seats take nothing.
    Whot_TableState market14 = Table({{{CIRCLE, 14}, {SQUARE, 10}}, {{SQUARE, 11}}, {{SQUARE, 12}}, {{SQUARE, 13}}},
                                     {CIRCLE, 5}, {{STAR, 3}, {STAR, 4}});
    // Three seats should draw but the market holds two cards, so seats 1 and 2 get one each and
    // seat 3 none. Seat 0 still holds SQUARE 10, which shows that the empty market is what ended
    // the game.
    const Whot_TableState afterMarket = PlayCard(market14, 0);
    EXPECT_TRUE(afterMarket.gameFinished);
    EXPECT_TRUE(afterMarket.marketCardList.empty());
    EXPECT_EQ(afterMarket.seats[1].playerCardList.size(), 2u);
    EXPECT_EQ(afterMarket.seats[2].playerCardList.size(), 2u);
    EXPECT_EQ(afterMarket.seats[3].playerCardList.size(), 1u);

    // A pick of two with one card left takes one card.
    Whot_TableState pickTwo = Table({{{SQUARE, 10}}, {}}, {CIRCLE, 2}, {{STAR, 3}});
    // Set by hand, because a 2 as the card to match does not by itself make a draw pending.
    pickTwo.specialNumber = 2;
    const Whot_TableState afterPick = PickCard(pickTwo);
    EXPECT_TRUE(afterPick.gameFinished);
    EXPECT_EQ(afterPick.seats[0].playerCardList, (Whot_CardList{{STAR, 3}, {SQUARE, 10}}));

    // A plain pick of the last card.
    Whot_TableState last = Table({{{SQUARE, 10}}, {}}, {CIRCLE, 5}, {{STAR, 3}});
    // The game ends with the draw that empties the market, not with a later attempt to draw from
    // it. With two cards, as below, one is left and play goes on.
    EXPECT_TRUE(PickCard(last).gameFinished);
    Whot_TableState notLast = Table({{{SQUARE, 10}}, {}}, {CIRCLE, 5}, {{STAR, 4}, {STAR, 3}});
    EXPECT_FALSE(PickCard(notLast).gameFinished);
}

// The effect matters even though the game is over: a final 14 still makes the others draw, which
// raises the totals that decide the winner.
TEST(Whot_RulesTest, ALastCardStillAppliesItsEffect) {
    Whot_TableState fourteen = Table({{{CIRCLE, 14}}, {{SQUARE, 11}}, {{SQUARE, 12}}}, {CIRCLE, 5});
    const Whot_TableState afterFourteen = PlayCard(fourteen, 0);
    EXPECT_TRUE(afterFourteen.gameFinished);
    EXPECT_EQ(afterFourteen.seats[1].playerCardList.size(), 2u);
    EXPECT_EQ(afterFourteen.seats[2].playerCardList.size(), 2u);
    // Seat 1 comes first in play order, so it is the one that gets the market's top card on top of
    // its 11.
    EXPECT_EQ(HandTotal(afterFourteen.seats[1].playerCardList), 11 + FillerMarket().back().GetNumber());

    Whot_TableState two = Table({{{CIRCLE, 2}}, {{SQUARE, 11}}}, {CIRCLE, 5});
    const Whot_TableState afterTwo = PlayCard(two, 0);
    EXPECT_TRUE(afterTwo.gameFinished);
    EXPECT_EQ(afterTwo.specialNumber, 2);
    EXPECT_EQ(afterTwo.currentPlayerIndex, 1);
}

TEST(Whot_RulesTest, AWhotCardAwaitsItsShapeUnlessItWasTheLastCard) {
    Whot_TableState state = Table({{{WHOT, 22}, {SQUARE, 10}}, {{SQUARE, 11}}, {{SQUARE, 12}}}, {CIRCLE, 5});
    // The turn waits at seat 0 until PlaySymbol has been called, and that call both sets the shape
    // and passes the turn.
    const Whot_TableState played = PlayCard(state, 0);
    EXPECT_TRUE(played.isPrepareSymbol);
    EXPECT_EQ(played.currentPlayerIndex, 0);
    const Whot_TableState called = PlaySymbol(played, CROSS);
    EXPECT_FALSE(called.isPrepareSymbol);
    EXPECT_EQ(called.specialSymbol, CROSS);
    EXPECT_EQ(called.specialNumber, 20);
    EXPECT_EQ(called.currentPlayerIndex, 1);
    EXPECT_EQ(called.playedCard, (Whot_CardInfo{WHOT, 22}));

    Whot_TableState lastCard = Table({{{WHOT, 22}}, {{SQUARE, 11}}}, {CIRCLE, 5});
    const Whot_TableState ended = PlayCard(lastCard, 0);
    EXPECT_TRUE(ended.gameFinished);
    EXPECT_FALSE(ended.isPrepareSymbol);
    EXPECT_EQ(ended.specialSymbol, BACK);
    // The special number is 20 for a WHOT card whatever its own number, here 22. No shape is owed,
    // as the hand is empty, and that hand wins with a total of 0.
    EXPECT_EQ(ended.specialNumber, 20);
    EXPECT_EQ(GetWinners(ended), (std::vector<int>{0}));
}

TEST(Whot_RulesTest, DisconnectingAPlayer) {
    const Whot_RandomIndex first = [](std::size_t) { return std::size_t{0}; };
    Whot_TableState state = Table({{{SQUARE, 10}}, {{SQUARE, 11}}, {{SQUARE, 12}}}, {CIRCLE, 5});
    state.currentPlayerIndex = 1;
    // Seat 2 does not have the turn, so the turn stays where it is. When seat 1 leaves next, the
    // turn has to pass over the empty seat 2 and reaches seat 0.
    const Whot_TableState other = DisconnectPlayer(state, 2, first);
    EXPECT_FALSE(other.seats[2].isActive);
    EXPECT_EQ(other.currentPlayerIndex, 1);

    const Whot_TableState mover = DisconnectPlayer(other, 1, first);
    EXPECT_EQ(mover.currentPlayerIndex, 0);
    EXPECT_EQ(mover.specialSymbol, BACK);
    EXPECT_EQ(mover.seats[1].playerCardList.size(), 1u);  // its cards stay on the table

    // A seat that has already left, a finished game and a seat number out of range must leave the
    // state as it was, so a repeated or late call does no harm.
    EXPECT_EQ(DisconnectPlayer(mover, 1, first), mover);
    Whot_TableState finished = state;
    finished.gameFinished = true;
    EXPECT_EQ(DisconnectPlayer(finished, 2, first), finished);
    EXPECT_EQ(DisconnectPlayer(state, 9, first), state);
}

// A mover who leaves while its Whot card waits for a shape: the shape is called for it, so the
// next seat can follow it with any card of that shape, not only with another Whot card.
TEST(Whot_RulesTest, AMoverWhoLeavesOwingAShapeHasItCalled) {
    // SQUARE 3 keeps the hand from running out, since a last WHOT card would end the game and owe
    // no shape.
    Whot_TableState state = Table({{{WHOT, 20}, {SQUARE, 3}}, {{CROSS, 11}, {SQUARE, 12}}, {{TRIANGLE, 4}}}, {CIRCLE, 5});
    state = PlayCard(state, 0);
    ASSERT_TRUE(state.isPrepareSymbol);
    for (std::size_t draw = 0; draw < 4; ++draw) {
        // Each draw starts from the same state, and RandomShap is given the same draw to find the
        // shape expected. The result is that of a normal call: the special number stays 20 and the
        // turn goes to seat 1.
        const Whot_TableState left = DisconnectPlayer(state, 0, [draw](std::size_t) { return draw; });
        EXPECT_FALSE(left.isPrepareSymbol);
        EXPECT_EQ(left.specialSymbol, RandomShap([draw](std::size_t) { return draw; }));
        EXPECT_NE(left.specialSymbol, STAR);
        EXPECT_EQ(left.specialNumber, 20);
        EXPECT_EQ(left.currentPlayerIndex, 1);
        EXPECT_FALSE(left.seats[0].isActive);
    }
    // Draw 1 stands for SQUARE. Seat 1 may then play SQUARE 12 but not CROSS 11, so the shape
    // called for the missing player binds like any other.
    const Whot_TableState square = DisconnectPlayer(state, 0, [](std::size_t) { return std::size_t{1}; });
    ASSERT_EQ(square.specialSymbol, SQUARE);
    EXPECT_TRUE(IsPlayable(square, 1, {SQUARE, 12}));
    EXPECT_FALSE(IsPlayable(square, 1, {CROSS, 11}));
}

TEST(Whot_RulesTest, TotalsAndTheLowestTotals) {
    // A WHOT card counts 20 whatever its number, so 7 + 20 = 27.
    EXPECT_EQ(HandTotal({{STAR, 7}, {WHOT, 23}}), 27);
    EXPECT_EQ(HandTotal({}), 0);
    Whot_TableState state =
        Table({{{CIRCLE, 8}}, {{STAR, 3}, {STAR, 4}}, {{WHOT, 21}}, {{CIRCLE, 7}}, {{SQUARE, 1}}}, {CIRCLE, 5});
    // The totals are 8, 7, 20, 7 and 1. Seat 4 wins with 1, and once it is out seats 1 and 3 tie
    // at 7, listed in seat order. With no active seat the list is empty, so callers must not take
    // a first winner for granted.
    EXPECT_EQ(GetWinners(state), (std::vector<int>{4}));
    state.seats[4].isActive = false;
    EXPECT_EQ(GetWinners(state), (std::vector<int>{1, 3}));
    for (auto& seat : state.seats) seat.isActive = false;
    EXPECT_TRUE(GetWinners(state).empty());
}

TEST(Whot_RulesTest, PracticePlayOffDealsOneTwoToEachTiedSeat) {
    Whot_TableState state = Table({{{CIRCLE, 7}}, {{SQUARE, 7}}, {{CIRCLE, 8}}, {{STAR, 7}}}, {CIRCLE, 5});
    state.gameFinished = true;
    ASSERT_EQ(GetWinners(state), (std::vector<int>{0, 1, 3}));
    // Only two of the three tied seats are passed, which shows that the first seat in the list
    // gets the first move even when it is not seat 0. Seats not listed become inactive and lose
    // their cards, so they cannot win the play-off.
    Whot_TableState playOff = RecreateGame(state, {1, 3});
    EXPECT_FALSE(playOff.gameFinished);
    EXPECT_EQ(playOff.currentPlayerIndex, 1);
    // TRIANGLE 6 is not in the deck and is not put on the played pile. It serves only as something
    // that a TRIANGLE 2 can match by shape.
    EXPECT_EQ(playOff.playedCard, (Whot_CardInfo{TRIANGLE, 6}));
    EXPECT_TRUE(playOff.playedCardList.empty());
    EXPECT_EQ(playOff.marketCardList, Whot_CardList(12, {TRIANGLE, 2}));
    for (int seat : {0, 2}) {
        EXPECT_FALSE(playOff.seats[static_cast<std::size_t>(seat)].isActive);
        EXPECT_TRUE(playOff.seats[static_cast<std::size_t>(seat)].playerCardList.empty());
    }
    EXPECT_EQ(playOff.seats[3].playerCardList, (Whot_CardList{{TRIANGLE, 2}}));

    // The first tied seat plays its 2 on the 6 and wins; the user moves first when tied.
    ASSERT_TRUE(IsPlayable(playOff, 1, {TRIANGLE, 2}));
    // Its single card leaves seat 1 with an empty hand, 0 against the 2 that seat 3 still holds.
    const Whot_TableState ended = PlayCard(playOff, 0);
    EXPECT_TRUE(ended.gameFinished);
    EXPECT_EQ(GetWinners(ended), (std::vector<int>{1}));
    EXPECT_EQ(RecreateGame(state, {0, 1, 3}).currentPlayerIndex, 0);
}

TEST(Whot_RulesTest, OnlineEndPicksTheWinnerAndDealsTheTiedAnew) {
    Whot_TableState state = Table({{{CIRCLE, 7}}, {{SQUARE, 5}}, {{STAR, 5}}, {{CIRCLE, 3}, {CIRCLE, 4}}}, {CIRCLE, 5});
    state.gameFinished = true;
    // Starts at a value that no draw would ask for, so the check below also proves that the draw
    // took place.
    std::size_t askedBound = 0;
    // The totals are 7, 5, 5 and 7, so seats 1 and 2 tie and the draw is between two. Index 1 of
    // that list is seat 2.
    const Whot_EndResult tie = SettleEnd(state, [&](std::size_t bound) {
        askedBound = bound;
        return std::size_t{1};
    });
    EXPECT_EQ(askedBound, 2u);
    ASSERT_EQ(tie.winner, 2);
    EXPECT_TRUE(tie.dealtAnew);
    EXPECT_TRUE(tie.state.gameFinished);
    // The drawn winner gets a 1 and the other tied seat a 2, both below the 7 of the rest.
    // Counting the hands again therefore gives the same single winner without any knowledge of the
    // draw.
    EXPECT_EQ(tie.state.seats[2].playerCardList, (Whot_CardList{{TRIANGLE, 1}}));
    EXPECT_EQ(tie.state.seats[1].playerCardList, (Whot_CardList{{TRIANGLE, 2}}));
    EXPECT_EQ(tie.state.seats[0].playerCardList, state.seats[0].playerCardList);
    EXPECT_EQ(tie.state.seats[3].playerCardList, state.seats[3].playerCardList);
    EXPECT_EQ(GetWinners(tie.state), (std::vector<int>{2}));  // every client counts the same winner

    // Raises seat 1 to 10, which leaves seat 2 alone at 5. With one lowest seat nothing is drawn
    // and the state comes back unchanged.
    state.seats[1].playerCardList = {{SQUARE, 10}};
    const Whot_EndResult single = SettleEnd(state, [](std::size_t) -> std::size_t { ADD_FAILURE(); return 0; });
    EXPECT_EQ(single.winner, 2);
    EXPECT_FALSE(single.dealtAnew);
    EXPECT_EQ(single.state, state);
}

}  // namespace
