#pragma once

// State edits shared by the rules' own files; not part of the module's interface.

#include "games/ludo/rules/LudoState.h"

namespace LUDO::detail {

// Settles a seed on its current square with a fresh arrival stamp and applies the finish test.
void Settle(GameState& state, SeedRef ref);
void Win(GameState& state, int playerIndex);

}  // namespace LUDO::detail
