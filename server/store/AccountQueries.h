#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "server/store/Db.h"

namespace server::store {

// One money movement of a player: the player's rows of one ledger transaction, netted.
struct HistoryRow {
    std::string transactionId;
    std::string reason;
    std::string game;  // the match's game for stakes, refunds and payouts, else empty
    std::int64_t net = 0;
    std::int64_t timeMs = 0;
};

// The settled matches of one short code that a player played, and how many of them they won.
struct PlayRow {
    std::string shortCode;
    std::int64_t games = 0, wins = 0;
};

struct BotRow {
    std::string playerId, phone, nickName, imageId;
};

// Read-only views of the ledger, the matches and the players for the account pages.
class AccountQueries {
public:
    explicit AccountQueries(Db& db) : db(db) {}

    // The player's movements, newest first, after the movement startId ("~": from the newest).
    // A startId that is not one of the player's own movements gives nothing.
    std::vector<HistoryRow> History(std::string_view playerId, std::string_view startId, int limit);
    // Settled matches created within [startMs, endMs] at a stake of at least minStake, per
    // short code as stored; a win is a first place.
    std::vector<PlayRow> Plays(std::string_view playerId, std::int64_t startMs, std::int64_t endMs, std::int64_t minStake);
    // Bot accounts whose name follows afterName, in name order.
    std::vector<BotRow> BotsAfter(std::string_view afterName, int limit);

private:
    Db& db;
};

}  // namespace server::store
