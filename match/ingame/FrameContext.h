#pragma once

// The frame's reads and writes of the games' match contexts, one row per game.

#include <optional>

#include "core/Global.h"

namespace ingame {

// One of the five games, whose real-time manager takes chat lines and leaving.
bool IsPlayedGame(GAME_NAME game);
// Whether the game's context holds a running cup; none for a game without cups (Whot).
std::optional<bool> HoldsCup(GAME_NAME game);
// Marks that the user follows the cup after losing; nothing for a game without cups.
void FollowCup(GAME_NAME game);
// The context's part of preparing the next practice game.
void PreparePracticeContext(GAME_NAME game);

}  // namespace ingame
