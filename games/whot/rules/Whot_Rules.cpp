/*
 * Advances a table by copying the state a move is given, changing the copy and returning it, so
 * the caller's state stays as it was. A play records its effect in specialSymbol and
 * specialNumber, which CardMatches and PickCard read on the following turn. gameFinished is raised
 * when a hand or the market runs out, and the winners then follow from the hand totals of the
 * active seats. GetNextPlayerIndex counts from currentPlayerIndex, so a move changes that field
 * last, after the draws.
 */
#include "games/whot/rules/Whot_Rules.h"

#include <algorithm>

#include "games/whot/rules/Whot_Intents.h"

namespace Whot_Game {

namespace {

using enum Whot_CardShap;

constexpr Whot_CardInfo kPlayOffCard{TRIANGLE, 2};
constexpr Whot_CardInfo kPlayOffWinnerCard{TRIANGLE, 1};
constexpr Whot_CardInfo kPlayOffCardToMatch{TRIANGLE, 6};  // matches the play-off's 2s by shape only
constexpr int kPlayOffMarketSize = 14;

bool IsSpecialFirstCard(const Whot_CardInfo& card) {
    const std::int32_t n = card.GetNumber();
    return n == kSpecialHoldOn || n == kSpecialPickTwo || n == kSpecialSuspension ||
           n == kSpecialGeneralMarket || card.IsWhot();
}

int ActiveCount(const Whot_TableState& state) {
    return static_cast<int>(std::count_if(state.seats.begin(), state.seats.end(),
                                          [](const Whot_SeatState& s) { return s.isActive; }));
}

// Moves the market's top card to the front of the seat's hand. Emptying the market ends the game.
void DrawOne(Whot_TableState& state, int seat) {
    if (state.marketCardList.empty()) {
        state.gameFinished = true;
        return;
    }
    auto& hand = state.seats[static_cast<std::size_t>(seat)].playerCardList;
    hand.insert(hand.begin(), state.marketCardList.back());
    state.marketCardList.pop_back();
    if (state.marketCardList.empty()) state.gameFinished = true;
}

// Every other active seat, from the one after the mover, draws one card until the market is out.
void GeneralMarket(Whot_TableState& state) {
    // The mover is taken to be active, hence the minus one. With seats 0 to 3, mover 2 and seat 3
    // out, `others` is 2 and the steps reach seats 0 and 1.
    const int others = ActiveCount(state) - 1;
    // The mover may have just emptied its hand: only an empty market stops the draws.
    for (int step = 1; step <= others && !state.marketCardList.empty(); ++step) {
        DrawOne(state, GetNextPlayerIndex(state, step));
    }
}

bool ValidSeat(const Whot_TableState& state, int seat) {
    return seat >= 0 && static_cast<std::size_t>(seat) < state.seats.size();
}

}  // namespace

std::optional<Whot_TableState> Deal(Whot_CardList market, int players) {
    if (players < kMinPlayers || players > kMaxPlayers) return std::nullopt;
    if (market.size() <= static_cast<std::size_t>(kDealPasses * players)) return std::nullopt;
    Whot_TableState state;
    state.seats.resize(static_cast<std::size_t>(players));
    state.marketCardList = std::move(market);
    for (int pass = 0; pass < kDealPasses; ++pass) {
        for (int seat = 0; seat < players; ++seat) DrawOne(state, seat);
    }
    state.gameFinished = false;  // the size check leaves cards, DrawOne's end mark does not apply
    Whot_CardList& rest = state.marketCardList;
    // Each round moves one card from top to bottom and leaves the size unchanged, so once `tries`
    // equals the size, every card has been on top and all of them are special.
    for (std::size_t tries = 0; IsSpecialFirstCard(rest.back()); ++tries) {
        if (tries == rest.size()) return std::nullopt;
        rest.insert(rest.begin(), rest.back());
        rest.pop_back();
    }
    state.playedCard = rest.back();
    state.playedCardList = {rest.back()};
    rest.pop_back();
    // A game may not start with an empty market: 11 cards for two players pass the size check, 10
    // are dealt, the last is turned up and the deal is refused.
    if (rest.empty()) return std::nullopt;
    return state;
}

int GetNextPlayerIndex(const Whot_TableState& state, int step) {
    const int n = static_cast<int>(state.seats.size());
    int index = state.currentPlayerIndex;
    // Without an active seat the inner loop would never end, and without seats the remainder would
    // divide by zero.
    if (n == 0 || ActiveCount(state) == 0) return index;
    for (int k = 0; k < step; ++k) {
        // With two active seats, a step of 2 comes back to the mover, so an 8 gives that player
        // another turn.
        do {
            index = (index + 1) % n;
        } while (!state.seats[static_cast<std::size_t>(index)].isActive);
    }
    return index;
}

bool CardMatches(const Whot_TableState& state, const Whot_CardInfo& card) {
    if (state.specialSymbol != BACK) return card.GetShap() == WHOT || card.GetShap() == state.specialSymbol;
    // Stands before the Whot test because a Whot card does not answer a pending 2.
    if (state.specialNumber == kSpecialPickTwo) return card.GetNumber() == kSpecialPickTwo;
    if (card.GetShap() == WHOT) return true;
    if (!state.playedCard) return false;
    return card.GetNumber() == state.playedCard->GetNumber() || card.GetShap() == state.playedCard->GetShap();
}

bool IsActiveMover(const Whot_TableState& state, int seat) {
    if (state.gameFinished || seat != state.currentPlayerIndex || !ValidSeat(state, seat)) return false;
    return state.seats[static_cast<std::size_t>(seat)].isActive;
}

bool IsPlayable(const Whot_TableState& state, int seat, const Whot_CardInfo& card) {
    return IsActiveMover(state, seat) && CardMatches(state, card);
}

Whot_TableState PlayCard(const Whot_TableState& state, std::size_t handIndex) {
    Whot_TableState next = state;
    auto& hand = next.seats.at(static_cast<std::size_t>(state.currentPlayerIndex)).playerCardList;
    // Copied, because the erase below invalidates a reference into the hand.
    const Whot_CardInfo card = hand.at(handIndex);
    hand.erase(hand.begin() + static_cast<std::ptrdiff_t>(handIndex));
    next.playedCardList.push_back(card);
    next.playedCard = card;
    next.specialSymbol = BACK;  // any play ends a called shape
    // Has to come before the Whot branch, which reads gameFinished to decide whether a shape is
    // awaited.
    if (hand.empty()) next.gameFinished = true;

    // How many active seats the turn moves on: 0 keeps the mover, 2 skips one seat.
    int moverStep = 1;
    std::int32_t special = kSpecialNone;
    if (card.IsWhot()) {
        // The last card needs no shape: nobody is left to follow it.
        next.isPrepareSymbol = !next.gameFinished;
        moverStep = 0;
        special = kSpecialWhot;
    } else if (card.GetNumber() == kSpecialHoldOn) {
        moverStep = 0;
        special = kSpecialHoldOn;
    } else if (card.GetNumber() == kSpecialPickTwo) {
        special = kSpecialPickTwo;
    } else if (card.GetNumber() == kSpecialSuspension) {
        moverStep = 2;
        special = kSpecialSuspension;
    } else if (card.GetNumber() == kSpecialGeneralMarket) {
        // Runs while currentPlayerIndex is still the mover; the draws may empty the market and so
        // finish the game.
        GeneralMarket(next);
        moverStep = 0;
        special = kSpecialGeneralMarket;
    }
    next.specialNumber = special;
    next.currentPlayerIndex = GetNextPlayerIndex(next, moverStep);
    return next;
}

Whot_TableState PlaySymbol(const Whot_TableState& state, Whot_CardShap shap) {
    Whot_TableState next = state;
    next.isPrepareSymbol = false;
    next.specialSymbol = shap;
    next.specialNumber = kSpecialWhot;
    next.currentPlayerIndex = GetNextPlayerIndex(state, 1);
    return next;
}

Whot_TableState PickCard(const Whot_TableState& state) {
    Whot_TableState next = state;
    // Twos do not add up: a 2 answered by another 2 still costs the next picker two cards, since
    // specialNumber holds only the latest play's effect.
    const int draws = state.specialNumber == kSpecialPickTwo ? 2 : 1;
    // The first draw runs even on an empty market so that DrawOne marks the game finished; the
    // second needs a card left.
    for (int k = 0; k < draws && (k == 0 || !next.marketCardList.empty()); ++k) {
        DrawOne(next, state.currentPlayerIndex);
    }
    next.specialNumber = kSpecialNone;
    next.currentPlayerIndex = GetNextPlayerIndex(state, 1);
    return next;
}

Whot_TableState DisconnectPlayer(const Whot_TableState& state, int seat, const Whot_RandomIndex& random) {
    if (state.gameFinished || !ValidSeat(state, seat)) return state;
    if (!state.seats[static_cast<std::size_t>(seat)].isActive) return state;
    Whot_TableState next = state;
    // Done before the turn is passed on, so that GetNextPlayerIndex skips this seat. The hand is
    // kept, but GetWinners leaves it out.
    next.seats[static_cast<std::size_t>(seat)].isActive = false;
    if (seat == state.currentPlayerIndex) {
        // Dropping the call would leave a Whot card on top with no shape, to which only another
        // Whot card can be played: the tables then pick round after round.
        if (next.isPrepareSymbol) {
            next.isPrepareSymbol = false;
            next.specialSymbol = RandomShap(random);
            next.specialNumber = kSpecialWhot;
        }
        next.currentPlayerIndex = GetNextPlayerIndex(next, 1);
    }
    return next;
}

int HandTotal(const Whot_CardList& hand) {
    int total = 0;
    for (const Whot_CardInfo& card : hand) total += card.IsWhot() ? kFirstWhotNumber : card.GetNumber();
    return total;
}

std::vector<int> GetWinners(const Whot_TableState& state) {
    std::vector<int> winners;
    int lowest = 0;
    for (std::size_t i = 0; i < state.seats.size(); ++i) {
        if (!state.seats[i].isActive) continue;
        const int total = HandTotal(state.seats[i].playerCardList);
        // An empty list marks the first active seat, so the starting 0 in `lowest` is never
        // compared. Totals of 12, 9 and 9 give seat 0, then seat 1 after the clear, then seats 1
        // and 2.
        if (winners.empty() || total < lowest) {
            winners.clear();
            lowest = total;
        }
        if (total == lowest) winners.push_back(static_cast<int>(i));
    }
    return winners;
}

Whot_TableState RecreateGame(const Whot_TableState& state, const std::vector<int>& tiedSeats) {
    Whot_TableState next = state;
    next.gameFinished = false;
    next.isPrepareSymbol = false;
    next.marketCardList.assign(kPlayOffMarketSize, kPlayOffCard);
    next.playedCardList.clear();
    for (std::size_t i = 0; i < next.seats.size(); ++i) {
        Whot_SeatState& seat = next.seats[i];
        seat.playerCardList.clear();
        seat.isActive = std::find(tiedSeats.begin(), tiedSeats.end(), static_cast<int>(i)) != tiedSeats.end();
        if (seat.isActive) {
            seat.playerCardList.push_back(next.marketCardList.back());
            next.marketCardList.pop_back();
        }
    }
    next.playedCard = kPlayOffCardToMatch;
    next.specialSymbol = BACK;
    // A 2 or a shape left over from the tied game would still bind the first move. With both
    // cleared, the first tied seat can play its only card, which empties its hand and finishes the
    // game with 0 against 2.
    next.specialNumber = kSpecialNone;
    const auto first = std::find_if(next.seats.begin(), next.seats.end(),
                                    [](const Whot_SeatState& s) { return s.isActive; });
    next.currentPlayerIndex = first == next.seats.end() ? 0 : static_cast<int>(first - next.seats.begin());
    return next;
}

Whot_TableState DealPlayOff(const Whot_TableState& state, const std::vector<int>& tiedSeats, int winnerSeat) {
    Whot_TableState next = state;
    for (int seat : tiedSeats) {
        if (!ValidSeat(next, seat)) continue;
        // Totals of 1 and 2 make the winner's hand the lowest of the tied ones if the final state
        // is scored again.
        next.seats[static_cast<std::size_t>(seat)].playerCardList = {seat == winnerSeat ? kPlayOffWinnerCard
                                                                                        : kPlayOffCard};
    }
    next.gameFinished = true;
    next.isPrepareSymbol = false;
    return next;
}

Whot_EndResult SettleEnd(const Whot_TableState& state, const Whot_RandomIndex& random) {
    Whot_EndResult result{state, std::nullopt, false};
    result.state.gameFinished = true;
    const std::vector<int> winners = GetWinners(state);
    if (winners.empty()) return result;
    if (winners.size() == 1) {
        result.winner = winners.front();
        return result;
    }
    // The draw is an index into the tied list, not a seat: with seats 1, 3 and 4 tied, a draw of 1
    // gives seat 3. The cap keeps a source that returns the bound itself inside the list.
    const int winner = winners[std::min(random(winners.size()), winners.size() - 1)];
    result.state = DealPlayOff(state, winners, winner);
    result.winner = winner;
    result.dealtAnew = true;
    return result;
}

}  // namespace Whot_Game
