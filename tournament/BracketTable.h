#pragma once

// A cup's bracket as the app reads it from the server's rows: four rounds of groups (the entry,
// four groups, two, the final), each group empty until its row arrives. Free of the engine, so
// the reading and the choice of the user's next game are tested as plain data.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/Data.h"

namespace tournament {

struct BracketEntry {
    std::string gameId;
    std::string winner;                    // "" undecided, a player ID, or "no"
    std::vector<std::string> participants;  // seat order; "" unfilled, "no" (any case) no player
};

inline constexpr std::array<int, 4> kGroupsOfRound = {1, 4, 2, 1};

// roundList: entries[round][group], empty (none) until a row fills it.
struct BracketTable {
    std::array<std::vector<std::optional<BracketEntry>>, 4> entries{
        std::vector<std::optional<BracketEntry>>(1), std::vector<std::optional<BracketEntry>>(4),
        std::vector<std::optional<BracketEntry>>(2), std::vector<std::optional<BracketEntry>>(1)};

    // All four groups of round 1 hold a row.
    bool IsComplete() const;
    const std::optional<BracketEntry>& At(int round, int group) const { return entries[round][group]; }
};

// What a reply gives besides the table: the user's open group (the last row holding the user,
// undecided, past the entry) and the payout's transaction.
struct BracketReading {
    BracketTable table;
    std::optional<std::pair<int, int>> ownGroup;
    std::optional<std::string> transactionId;
};

// The reply's "RESULTS" rows; a row out of range or without its round or group is skipped, and a
// later row for the same group replaces an earlier one.
BracketReading ReadBracket(const backend::Data& scriptData, const std::string& userId);

bool IsNoPlayer(const std::string& id);

// What the walk over rounds 1 to 3 finds for the user: nothing to do yet, the user's group game
// to request, or a group whose other seats are all empty (the server decides it).
struct NextGame {
    enum class Kind { Wait, Request, Walkover } kind = Kind::Wait;
    int round = 0;
    int group = 0;
};
// A stopped cup (its final drawn as decided) looks no further than round 1.
NextGame FindNextGame(const BracketTable& table, const std::string& userId, bool stopped = false);

}  // namespace tournament
