#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "server/store/Db.h"

namespace server::season {

enum class Period { Day, Week, Total };

// One place of a draw as it was paid.
struct DrawPrize {
    std::string playerId;
    std::int64_t prize = 0;
    std::string transactionId;  // empty for a place without money
};

struct BoardRow {
    std::string userId;
    int rank = 0;
    std::int64_t score = 0;
    std::string userName;
    std::string imageId;
    std::int64_t gamePlays = 0;
};

// The season's tables: entries (season_players), scores per period and the draws. Only entries
// with a status of 1 or more take part in boards and draws; status 0 is a season block.
class SeasonStore {
public:
    static constexpr int kEntryBlocked = 0;
    static constexpr int kEntryRegistered = 1;

    explicit SeasonStore(store::Db& db) : db(db) {}

    std::optional<int> EntryStatus(std::string_view seasonId, std::string_view playerId);
    // Creates the entry with status 1 when there is none; returns the entry's status either way,
    // so a repeated registration changes nothing.
    int Register(std::string_view seasonId, std::string_view playerId);
    void SetEntryStatus(std::string_view seasonId, std::string_view playerId, int status);
    bool ConfirmFirstLogin(std::string_view playerId);

    // The player's row of the period, with its place on the board.
    std::optional<BoardRow> RowOf(std::string_view seasonId, Period period, std::string_view key,
                                  std::string_view playerId);
    // The best rows first: higher score, then the earlier to reach it.
    std::vector<BoardRow> Board(std::string_view seasonId, Period period, std::string_view key, int limit);

    // Counts one game for the day, the week and the season total. The points are added only as
    // far as neither the day's nor the week's score passes its cap; the day's games played grow by
    // one either way. Returns the points added.
    std::int64_t AddGame(std::string_view seasonId, std::string_view playerId, std::string_view dayKey,
                         std::string_view weekKey, std::int64_t points, std::int64_t dailyCap,
                         std::int64_t weeklyCap, std::int64_t nowMs);

    // The winners of the period's draw, first prize first; empty while none was held.
    std::vector<std::string> Winners(std::string_view seasonId, Period period, std::string_view key);
    bool DrawHeld(std::string_view seasonId, Period period, std::string_view key);
    // Holds the period's draw once: up to one winner per prize, drawn at random among the players
    // whose score reached the cap, each prize credited to the winner's cash in the same storage
    // transaction as the draw's record. Returns the places paid now: none when the draw was
    // already held (its winners are not paid again).
    std::vector<DrawPrize> HoldDraw(std::string_view seasonId, Period period, std::string_view key, std::int64_t cap,
                                    std::span<const std::int64_t> prizes, std::int64_t nowMs);

private:
    std::int64_t ScoreIn(std::string_view seasonId, std::string_view period, std::string_view key,
                         std::string_view playerId);
    void AddToRow(std::string_view seasonId, std::string_view period, std::string_view key,
                  std::string_view playerId, std::int64_t added, std::int64_t nowMs);

    store::Db& db;
};

}  // namespace server::season
