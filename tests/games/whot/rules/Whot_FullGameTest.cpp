/*
 * Plays whole games between computer players and checks the table before each turn. ComputerTurn
 * makes one move and asks the intent rules whether they would allow it, and PlayToTheEnd repeats
 * that until the game is finished. Each finished game is then settled in two ways from the same
 * final state: by SettleEnd, and by play-offs between the tied seats. One seeded generator per
 * game feeds both the shuffle and the settlement, so a failing seed can be run again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <utility>

#include "games/whot/rules/Whot_ComputerPlayer.h"
#include "games/whot/rules/Whot_Intents.h"

namespace {

using namespace Whot_Game;

using CardCounts = std::map<std::pair<int, int>, int>;

// Counts instead of collecting a set, so a card that was doubled shows up as 2 and a lost one as a
// missing key.
CardCounts CountCards(const Whot_TableState& state) {
    CardCounts counts;
    const auto add = [&](const Whot_CardList& cards) {
        for (const auto& c : cards) ++counts[{static_cast<int>(c.GetShap()), c.GetNumber()}];
    };
    for (const auto& seat : state.seats) add(seat.playerCardList);
    add(state.marketCardList);
    add(state.playedCardList);
    return counts;
}

// Every card of the deck exactly once across hands, market and played pile, and the card to
// match on top of the pile.
void ExpectInvariant(const Whot_TableState& state, const CardCounts& deck) {
    // A failed assert leaves only this function, so the caller has to ask HasFatalFailure before
    // it goes on. The check fits between turns only, when no shape is owed.
    ASSERT_EQ(CountCards(state), deck);
    ASSERT_TRUE(state.playedCard.has_value());
    ASSERT_EQ(*state.playedCard, state.playedCardList.back());
    ASSERT_FALSE(state.isPrepareSymbol);
    ASSERT_TRUE(state.seats[static_cast<std::size_t>(state.currentPlayerIndex)].isActive);
}

// One computer turn, checked as the server would check the intents.
Whot_TableState ComputerTurn(const Whot_TableState& state) {
    const int seat = state.currentPlayerIndex;
    const Whot_ComputerMove move = ChooseComputerMove(state, seat);
    if (!move.handIndex) {
        EXPECT_TRUE(IsLegalIntent(state, seat, Whot_Intent::Pick()));
        return PickCard(state);
    }
    const Whot_CardInfo card = state.seats[static_cast<std::size_t>(seat)].playerCardList[*move.handIndex];
    EXPECT_TRUE(IsLegalIntent(state, seat, Whot_Intent::Play(card)));
    Whot_TableState next = PlayCard(state, *move.handIndex);
    // Asks the new state and not the card, because a WHOT card played as the last one owes no
    // shape. The mover is still the same seat here, and picking must be barred until it has
    // called.
    if (next.isPrepareSymbol) {
        EXPECT_TRUE(IsLegalIntent(next, seat, Whot_Intent::CallShape(move.shap)));
        EXPECT_FALSE(IsLegalIntent(next, seat, Whot_Intent::Pick()));
        next = PlaySymbol(next, move.shap);
    }
    return next;
}

// Pass a null deck for play-offs: their table is not made of the normal 53 cards, so the invariant
// does not apply. The limit of 1000 turns turns an endless game into a failure.
Whot_TableState PlayToTheEnd(Whot_TableState state, const CardCounts* deck) {
    for (int turn = 0; turn < 1000 && !state.gameFinished; ++turn) {
        if (deck) ExpectInvariant(state, *deck);
        if (::testing::Test::HasFatalFailure()) return state;
        state = ComputerTurn(state);
    }
    EXPECT_TRUE(state.gameFinished);
    return state;
}

TEST(Whot_FullGameTest, SeededComputerGamesEndWithoutBreakingAnInvariant) {
    CardCounts deck;
    for (const auto& c : BuildDeck()) ++deck[{static_cast<int>(c.GetShap()), c.GetNumber()}];
    int ties = 0;
    int emptiedHands = 0;
    int emptiedMarkets = 0;
    for (int players : {2, 4, 6}) {
        for (unsigned seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(::testing::Message() << players << " players, seed " << seed);
            std::mt19937 generator(seed);
            auto dealt = Deal(ShuffleIntoMarket(BuildDeck(), MakeRandomIndex(generator)), players);
            ASSERT_TRUE(dealt.has_value());
            Whot_TableState state = PlayToTheEnd(*dealt, &deck);
            ASSERT_FALSE(HasFatalFailure());
            // The loop stops before it checks the finished state, so the last move is covered
            // here.
            ASSERT_EQ(CountCards(state), deck);
            emptiedMarkets += state.marketCardList.empty();
            emptiedHands += std::any_of(state.seats.begin(), state.seats.end(),
                                        [](const Whot_SeatState& s) { return s.playerCardList.empty(); });

            std::vector<int> winners = GetWinners(state);
            ASSERT_FALSE(winners.empty());
            // Settling returns its own state and leaves this one as it was, which the play-offs
            // below still need.
            const Whot_EndResult online = SettleEnd(state, MakeRandomIndex(generator));
            ASSERT_TRUE(online.winner.has_value());
            EXPECT_EQ(GetWinners(online.state), (std::vector<int>{*online.winner}));
            EXPECT_EQ(online.dealtAnew, winners.size() > 1);

            // Practice breaks ties by play-offs until one seat is left lowest.
            for (int round = 0; winners.size() > 1 && round < 5; ++round) {
                // Counts play-off rounds, so a game that needs two rounds adds 2.
                ++ties;
                state = PlayToTheEnd(RecreateGame(state, winners), nullptr);
                winners = GetWinners(state);
            }
            EXPECT_EQ(winners.size(), 1u);
        }
    }
    // The seeds reach both ends of a game, and at least one tie.
    EXPECT_GT(emptiedHands, 0);
    // Without these counts the test could pass while never reaching an empty market or a tie.
    EXPECT_GT(emptiedMarkets, 0);
    EXPECT_GT(ties, 0);
}

}  // namespace
