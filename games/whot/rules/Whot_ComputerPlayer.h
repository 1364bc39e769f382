#pragma once

// The practice computer player's choice, as a pure function of the table and its seat. The
// choice itself draws no random numbers; the two-second wait before it is the table's.

#include <cstddef>
#include <optional>
#include <vector>

#include "games/whot/rules/Whot_Cards.h"
#include "games/whot/rules/Whot_Rules.h"

namespace Whot_Game {

struct Whot_ComputerMove {
    std::optional<std::size_t> handIndex;       // the card to play; none: pick from the market
    Whot_CardShap shap = Whot_CardShap::BACK;  // the shape to call when the card is a Whot card
};

// Indices of the hand's cards that pass the playable test, in hand order.
std::vector<std::size_t> AvailableCards(const Whot_TableState& state, int seat);

// Of the available cards (indices into `hand`), the one to play: a 14 or a 1 that the hand can
// follow up comes first, then the highest of 2 to 13; lone 1s and Whot cards come last and a
// lone 14 only when nothing else is available. Ties keep the earlier card. `available` must not
// be empty.
std::size_t GetAICardInfo(const Whot_CardList& hand, const std::vector<std::size_t>& available);

// The shape to call for a Whot card: the shape the hand holds most of (Whot cards left out),
// ties to the shape met first in the hand, STAR for a hand with nothing to count.
Whot_CardShap GetPlayerAIShap(const Whot_CardList& hand);

// The whole choice for the seat to move.
Whot_ComputerMove ChooseComputerMove(const Whot_TableState& state, int seat);

// Applies a choice: the play (and the call when the state then awaits a shape) or the pick.
Whot_TableState ApplyComputerMove(const Whot_TableState& state, const Whot_ComputerMove& move);

}  // namespace Whot_Game
