#pragma once
#include <cstdint>
#include <string_view>

#include "server/store/Db.h"

namespace server::season {

// Counts a finished championship game of the current season for one player: the season's points
// for a win or a loss of that game ("SNOOKER", "DICE", "WHOT", "LUDO") go to the player's day,
// week and season total, within the daily and weekly caps (the caps bound the score itself,
// which is what the app compares with them). Nothing is counted outside the season's start and
// end, for a player without an entry or with a blocked one, or for a game without points.
// Returns the points added. Called once per player when a championship match settles.
std::int64_t CountChampionshipGame(store::Db& db, std::string_view playerId, std::string_view gameName, bool won,
                                   std::int64_t nowMs);

}  // namespace server::season
