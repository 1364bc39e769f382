#pragma once

// The season fields of Global from the season replies: the season load ("SeasonData" with
// "ID", and "PlayerData" with "Status" when the player has a season entry) and the season
// player data ("data" with the counters, the record, the wallet and the two block statuses).
// Numbers and flags are required: a reply that lacks one stops being applied at that member
// (backend::MalformedData, which the backend client catches and logs).

#include <functional>

#include "platform/backend/Client.h"
#include "platform/backend/Data.h"
#include "platform/engine/Component.h"

namespace season {

// The record "SeasonData" without its "ID": name, times, caps, prizes, points, switches.
void ApplySeasonRecord(const backend::Data& record);
// The season load's script data: the ID, the record, then StatusInSeason.
void ApplySeasonLoad(const backend::Data& scriptData);

enum class SeasonBlock { None, Account, Season };
// The season player data's script data; tells which block applies.
SeasonBlock ApplySeasonPlayerData(const backend::Data& scriptData);
// The whole handling of a season player data reply, the same for every screen that loads it:
// errors logged, the data applied, and a block acted on (to the login, or back home).
void OnSeasonPlayerDataReply(const backend::Reply& reply);
// Sends "COMPETITION_SEASON_PLAYER_DATA_LOAD" for a screen; the reply is handled by
// OnSeasonPlayerDataReply while the screen is there, and does nothing once it is gone.
void Load_SeasonPlayerData(const engine::Component& screen);
// The same, with `first` run on the reply (success or failure) before it is applied: a refresh
// button stops its animation there.
void Load_SeasonPlayerData(const engine::Component& screen, std::function<void()> first);

// Set when a season block sends the player back to the home scene, which then opens the mode
// chooser instead of the championship; reading it clears it.
bool TakeSeasonBlockReturn();

}  // namespace season
