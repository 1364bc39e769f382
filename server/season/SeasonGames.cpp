/*
 * Turns one finished game into season points. It checks the season's time window and the player's
 * entry, picks the value from the win or loss table, and leaves capping and storing to
 * SeasonStore::AddGame.
 */
#include "server/season/SeasonGames.h"

#include <string>

#include "server/season/SeasonCalendar.h"
#include "server/season/SeasonStore.h"
#include "server/store/Project.h"

namespace server::season {

std::int64_t CountChampionshipGame(store::Db& db, std::string_view playerId, std::string_view gameName, bool won,
                                   std::int64_t nowMs) {
    auto season = store::Project(db).CurrentSeason();
    if (!season || nowMs < season->startMs || nowMs >= season->endMs) return 0;
    SeasonStore store(db);
    auto status = store.EntryStatus(season->id, playerId);
    if (!status || *status < SeasonStore::kEntryRegistered) return 0;
    const auto& table = won ? season->pointsWon : season->pointsLost;
    auto entry = table.find(std::string(gameName));
    // A game listed with 0 points passes this check, so it still counts as played.
    if (entry == table.end() || !entry->is_number_integer()) return 0;
    return store.AddGame(season->id, playerId, DayKey(nowMs), WeekKey(nowMs), entry->get<std::int64_t>(),
                         season->maxDaily, season->maxWeekly, nowMs);
}

}  // namespace server::season
