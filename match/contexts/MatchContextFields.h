#pragma once

// What every game's match context holds at its head, and the types its fields use. The
// contexts are static state that lives for the whole run; each game's MAIN scene resets its
// own on arrival. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Global.h"
#include "platform/backend/Data.h"

// The backend's match-found message; none until the first hand-off.
using MatchFoundMessage = std::optional<backend::Data>;
using PlayerIdOrder = std::vector<std::string>;

// Resets the context of one game (the MAIN-scene reset); NONE and DRAUGHTS have none.
void ResetMatchContext(GAME_NAME game);
