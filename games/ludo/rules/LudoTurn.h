#pragma once

// The turn around the moves: one roll of two dice per turn, each value played alone, the end
// of the turn, the extra turn after a double six that was played in full, and players who
// leave.

#include "games/ludo/rules/LudoState.h"

namespace LUDO {

// Two dice values of 1..6 become the values to play, first die first. Throws
// std::logic_error unless the current player has yet to roll, std::invalid_argument for a
// value outside 1..6.
GameState Roll(const GameState& state, int first, int second);

// The roll has been played as far as it can: no value left fits any of the player's seeds.
bool TurnMustEnd(const GameState& state);

// Ending the turn now gives the same player a new roll: a double six with both sixes used.
bool GetsExtraTurn(const GameState& state);

// The next player in seat order after `playerIndex` who is still in the game (wrapping
// round); `playerIndex` itself when nobody else is.
int NextPlayerInGame(const GameState& state, int playerIndex);

// Hands the turn on: to the same player after a fully played double six, otherwise to the
// next player still in the game, who then has to roll. Throws std::logic_error once the game
// is won.
GameState EndTurn(const GameState& state);

// A player leaves: its seeds go back to the yard and its turns are skipped; if it was its
// turn, the next player in the game has to roll. When a single player is left in the game,
// that player wins. A player who has already left, or a game that is won, is unchanged.
GameState RemovePlayer(const GameState& state, int playerIndex);

}  // namespace LUDO
