/*
 * Turns the server's rows into a table of groups and picks the user's next game from that table.
 * ReadBracket skips rows it cannot place and reads absent texts as empty, so a partial reply still
 * gives a usable table. FindNextGame looks at the table alone and keeps nothing between calls.
 */
#include "tournament/BracketTable.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/Log.h"
#include "protocol/IdList.h"

namespace tournament {

// The length is tested first, so both characters exist, and an unfilled seat "" does not count as
// "no player". The casts are needed because tolower is undefined for a negative char.
bool IsNoPlayer(const std::string& id) {
    return id.size() == 2 && std::tolower(static_cast<unsigned char>(id[0])) == 'n' &&
           std::tolower(static_cast<unsigned char>(id[1])) == 'o';
}

bool BracketTable::IsComplete() const {
    return std::all_of(entries[1].begin(), entries[1].end(), [](const auto& e) { return e.has_value(); });
}

namespace {
// Reads a round or group index: 0 to 3 pass, while 4, -1, 1.5, a missing key or a value that is
// not a number give none.
std::optional<int> SmallInt(const backend::Data& row, const char* key) {
    if (!row.Has(key)) return std::nullopt;
    try {
        const double value = row.GetNumber(key);
        // The range is tested before the cast, since converting a double that does not fit an int
        // is undefined.
        if (value < 0 || value > 3 || value != static_cast<int>(value)) return std::nullopt;
        return static_cast<int>(value);
    } catch (const backend::MalformedData&) {
        return std::nullopt;
    }
}
}  // namespace

BracketReading ReadBracket(const backend::Data& scriptData, const std::string& userId) {
    BracketReading reading;
    const auto rows = scriptData.GetDataList("RESULTS").value_or(std::vector<backend::Data>{});
    for (const backend::Data& row : rows) {
        const auto round = SmallInt(row, "Round");
        const auto group = SmallInt(row, "Group");
        // SmallInt limits a group to 3 whatever the round, so the round's own size is tested here:
        // group 2 fits round 1 but not round 2.
        if (!round || !group || *group >= kGroupsOfRound[*round]) continue;
        BracketEntry entry;
        entry.gameId = row.GetString("GameID").value_or("");
        entry.winner = row.GetString("Winner").value_or("");
        entry.participants = protocol::SplitIds(row.GetString("Participate").value_or(""));
        const bool holdsUser = std::find(entry.participants.begin(), entry.participants.end(), userId) != entry.participants.end();
        // Has to read entry before it is moved into the table. A later row that decides the group
        // does not clear ownGroup.
        if (holdsUser && *round != 0 && entry.winner.empty()) reading.ownGroup = std::make_pair(*round, *group);
        if (auto transaction = row.GetString("TransactionID"); transaction && !transaction->empty())
            reading.transactionId = *transaction;
        reading.table.entries[*round][*group] = std::move(entry);
    }
    return reading;
}

// Goes from the earliest round on and returns the first undecided group that holds the user and
// has no unfilled seat; if there is none, the default result means Wait.
NextGame FindNextGame(const BracketTable& table, const std::string& userId, bool stopped) {
    for (int round = 1; round <= 3; ++round) {
        if (round > 1 && stopped) break;
        for (int group = 0; group < kGroupsOfRound[round]; ++group) {
            const auto& entry = table.At(round, group);
            if (!entry) {
                engine::Log::Info("No Data" + std::to_string(round) + "_" + std::to_string(group));
                continue;
            }
            if (!entry->winner.empty()) continue;
            const auto& ids = entry->participants;
            const bool inGroup = std::find(ids.begin(), ids.end(), userId) != ids.end();
            const bool unfilled = std::find(ids.begin(), ids.end(), "") != ids.end();
            if (!inGroup || unfilled) continue;
            const auto empty = std::count_if(ids.begin(), ids.end(), IsNoPlayer);
            // The user is known to be in the group, so when all seats but one are "no", the one
            // left is the user's.
            const bool walkover = empty == static_cast<std::ptrdiff_t>(ids.size()) - 1;
            return {walkover ? NextGame::Kind::Walkover : NextGame::Kind::Request, round, group};
        }
    }
    return {};
}

}  // namespace tournament
