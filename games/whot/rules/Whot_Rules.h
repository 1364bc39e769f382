#pragma once

// The rules of a Whot table as pure functions over a complete table state. Every move takes a
// state and returns the complete next state, so a table can diff the two to fly the cards that
// moved, and the server can send it whole. Clocks and timers are not here: the table and the
// server's script time the turns and call these functions when a move is made or a turn runs out.
//
// The moves assume a legal move (as the table's own seats and the computer player make them);
// intents from outside go through Whot_Intents.h, which checks them first.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "games/whot/rules/Whot_Cards.h"

namespace Whot_Game {

// The special card in effect.
inline constexpr std::int32_t kSpecialNone = 0;
inline constexpr std::int32_t kSpecialHoldOn = 1;
inline constexpr std::int32_t kSpecialPickTwo = 2;
inline constexpr std::int32_t kSpecialSuspension = 8;
inline constexpr std::int32_t kSpecialGeneralMarket = 14;
inline constexpr std::int32_t kSpecialWhot = 20;

inline constexpr int kMinPlayers = 2;
inline constexpr int kMaxPlayers = 6;
inline constexpr int kDealPasses = 5;

struct Whot_SeatState {
    Whot_CardList playerCardList;  // newest first
    bool isActive = true;          // false once the player is out: skipped by turns and scoring

    bool operator==(const Whot_SeatState&) const = default;
};

struct Whot_TableState {
    std::vector<Whot_SeatState> seats;  // in play order; the index is the play-order index
    Whot_CardList marketCardList;       // top is the last card
    Whot_CardList playedCardList;       // newest last
    std::optional<Whot_CardInfo> playedCard;  // the card to match; none before the deal
    Whot_CardShap specialSymbol = Whot_CardShap::BACK;  // the called shape
    std::int32_t specialNumber = kSpecialNone;
    bool isPrepareSymbol = false;  // a Whot card was played and its shape is awaited
    int currentPlayerIndex = 0;    // the mover
    bool gameFinished = false;

    bool operator==(const Whot_TableState&) const = default;
};

// Deals five cards to each of `players` seats (2 to 6) from the market's top, then turns up the
// first card: 1, 2, 8, 14 and Whot cards go to the market's bottom until another card is on top.
// Nullopt for a player count outside 2 to 6 or a market that cannot serve the deal.
std::optional<Whot_TableState> Deal(Whot_CardList market, int players);

// The play-order index of the step-th active seat after the mover, wrapping; step 0 is the mover.
int GetNextPlayerIndex(const Whot_TableState& state, int step);

// The matching rule alone: with a called shape, a Whot card or that shape; with a pending 2, only
// a 2; otherwise a Whot card, the number of the card to match or its shape.
bool CardMatches(const Whot_TableState& state, const Whot_CardInfo& card);
// The seat has the turn: the active mover of a game that is not finished.
bool IsActiveMover(const Whot_TableState& state, int seat);
// The seat's playable test: it must be the active mover of a running game, then CardMatches.
bool IsPlayable(const Whot_TableState& state, int seat, const Whot_CardInfo& card);

// The mover plays the card at `handIndex` of its hand (throws std::out_of_range past the hand).
// A Whot card keeps the turn and awaits PlaySymbol, unless it was the last card: then the game
// ends at once.
Whot_TableState PlayCard(const Whot_TableState& state, std::size_t handIndex);
// The mover calls the shape for the Whot card it has played; the next seat moves.
Whot_TableState PlaySymbol(const Whot_TableState& state, Whot_CardShap shap);
// The mover draws one card, or two on a pending 2; the called shape survives, the 2 is used up.
Whot_TableState PickCard(const Whot_TableState& state);

// Puts a seat out for good (ignored once the game is finished or for a seat already out). When
// it was the mover, the turn goes to the next active seat; a shape it still owed is called for
// it first, as a turn that runs out calls it (`random` draws it).
Whot_TableState DisconnectPlayer(const Whot_TableState& state, int seat, const Whot_RandomIndex& random);

// A hand's total: every card its number, each Whot card 20.
int HandTotal(const Whot_CardList& hand);
// The active seats with the lowest total, in play order; empty when no seat is active.
std::vector<int> GetWinners(const Whot_TableState& state);

// The practice play-off after a tie: fresh market of fourteen TRIANGLE 2, one for each tied seat,
// every other seat put out with an empty hand, a TRIANGLE 6 to match, the first tied seat moves.
Whot_TableState RecreateGame(const Whot_TableState& state, const std::vector<int>& tiedSeats);

// The online play-off's deal: each tied seat's hand becomes one new card, a TRIANGLE 1 for the
// winner and a TRIANGLE 2 for the others; every other hand stays. The game stays finished.
Whot_TableState DealPlayOff(const Whot_TableState& state, const std::vector<int>& tiedSeats, int winnerSeat);

struct Whot_EndResult {
    Whot_TableState state;     // the final state to send
    std::optional<int> winner;  // none only when no seat is active
    bool dealtAnew = false;    // the tied hands were dealt anew
};
// The server's end of a finished game: a single lowest total wins; a tie is broken by a seat
// drawn from `random` among the tied ones and DealPlayOff.
Whot_EndResult SettleEnd(const Whot_TableState& state, const Whot_RandomIndex& random);

}  // namespace Whot_Game
