/*
 * Keeps season entries, scores and draws in SQL tables. AddGame writes the same points to a day, a
 * week and a total row, and one ranked query over those rows serves RowOf, Board and HoldDraw, so
 * all three agree on order and on who is left out. That query joins the entry's status at read
 * time, so a score row without an unblocked entry stays stored but unseen. HoldDraw picks winners,
 * books their money and records the draw in one transaction; Winners and DrawHeld read back what
 * it stored.
 */
#include "server/season/SeasonStore.h"

#include <algorithm>

#include <sodium.h>

#include "server/store/Ledger.h"

namespace server::season {
namespace {

// These names are stored in the period column. AddGame writes the same words as literals, so a
// name changed here alone would make the boards miss its rows.
std::string_view PeriodName(Period period) {
    switch (period) {
        case Period::Day: return "DAY";
        case Period::Week: return "WEEK";
        case Period::Total: return "TOTAL";
    }
    return "TOTAL";
}

// Ranked rows of one period, of entries that are not blocked.
constexpr const char* kRanked =
    "SELECT s.player_id, ROW_NUMBER() OVER (ORDER BY s.score DESC, s.updated_ms, s.player_id) AS rank, "
    "s.score, COALESCE(p.nick_name, ''), p.image_id, s.game_plays "
    "FROM season_scores s "
    "JOIN season_players e ON e.season_id = s.season_id AND e.player_id = s.player_id AND e.status >= 1 "
    "JOIN players p ON p.id = s.player_id "
    "WHERE s.season_id = ? AND s.period = ? AND s.period_key = ?";

// Reads columns by position, so the order must stay that of the select list in kRanked.
BoardRow RowFrom(const store::Query& q) {
    return BoardRow{q.Text(0), static_cast<int>(q.Int(1)), q.Int(2), q.Text(3), q.Text(4), q.Int(5)};
}

}  // namespace

std::optional<int> SeasonStore::EntryStatus(std::string_view seasonId, std::string_view playerId) {
    auto q = db.Prepare("SELECT status FROM season_players WHERE season_id = ? AND player_id = ?");
    q.BindAll(seasonId, playerId);
    if (!q.Step()) return std::nullopt;
    return static_cast<int>(q.Int(0));
}

int SeasonStore::Register(std::string_view seasonId, std::string_view playerId) {
    db.Prepare("INSERT INTO season_players(season_id, player_id, status) VALUES(?, ?, ?) "
               "ON CONFLICT(season_id, player_id) DO NOTHING")
        .BindAll(seasonId, playerId, kEntryRegistered)
        .Run();
    // Read back rather than assumed, because the insert does nothing on an existing entry: a
    // blocked player who registers again gets 0 here, not 1.
    return EntryStatus(seasonId, playerId).value_or(kEntryBlocked);
}

// Creates the entry if there is none, so a player can be blocked before registering, and Register
// then keeps that block. Blocking leaves the scores in place; they show again once the status is
// back to 1.
void SeasonStore::SetEntryStatus(std::string_view seasonId, std::string_view playerId, int status) {
    db.Prepare("INSERT INTO season_players(season_id, player_id, status) VALUES(?, ?, ?) "
               "ON CONFLICT(season_id, player_id) DO UPDATE SET status = excluded.status")
        .BindAll(seasonId, playerId, status)
        .Run();
}

bool SeasonStore::ConfirmFirstLogin(std::string_view playerId) {
    db.Prepare("UPDATE players SET first_login = 1 WHERE id = ?").Bind(1, playerId).Run();
    // An update counts the rows it matched, even when first_login was 1 already, so a repeated
    // confirmation is still true and false means no such player.
    return db.Changes() > 0;
}

std::optional<BoardRow> SeasonStore::RowOf(std::string_view seasonId, Period period, std::string_view key,
                                           std::string_view playerId) {
    // The player is filtered outside the ranked query. Inside it, the window function would number
    // that one row alone and give everyone rank 1.
    auto q = db.Prepare(std::string("SELECT * FROM (") + kRanked + ") WHERE player_id = ?");
    q.BindAll(seasonId, PeriodName(period), key, playerId);
    if (!q.Step()) return std::nullopt;
    return RowFrom(q);
}

std::vector<BoardRow> SeasonStore::Board(std::string_view seasonId, Period period, std::string_view key, int limit) {
    auto q = db.Prepare(std::string(kRanked) + " ORDER BY rank LIMIT ?");
    q.BindAll(seasonId, PeriodName(period), key, limit);
    std::vector<BoardRow> rows;
    while (q.Step()) rows.push_back(RowFrom(q));
    return rows;
}

// Reads the raw score whatever the entry's status; a player with no row yet in the period has 0.
std::int64_t SeasonStore::ScoreIn(std::string_view seasonId, std::string_view period, std::string_view key,
                                  std::string_view playerId) {
    auto q = db.Prepare("SELECT score FROM season_scores WHERE season_id = ? AND period = ? AND period_key = ? "
                        "AND player_id = ?");
    q.BindAll(seasonId, period, key, playerId);
    return q.Step() ? q.Int(0) : 0;
}

void SeasonStore::AddToRow(std::string_view seasonId, std::string_view period, std::string_view key,
                           std::string_view playerId, std::int64_t added, std::int64_t nowMs) {
    // The time breaks ties on the boards, so it moves only when the score does.
    db.Prepare("INSERT INTO season_scores(season_id, player_id, period, period_key, score, game_plays, updated_ms) "
               "VALUES(?, ?, ?, ?, ?, 1, ?) ON CONFLICT(season_id, period, period_key, player_id) DO UPDATE SET "
               "score = score + excluded.score, game_plays = game_plays + 1, "
               "updated_ms = CASE WHEN excluded.score > 0 THEN excluded.updated_ms ELSE updated_ms END")
        .BindAll(seasonId, playerId, period, key, added, nowMs)
        .Run();
}

std::int64_t SeasonStore::AddGame(std::string_view seasonId, std::string_view playerId, std::string_view dayKey,
                                  std::string_view weekKey, std::int64_t points, std::int64_t dailyCap,
                                  std::int64_t weeklyCap, std::int64_t nowMs) {
    store::Transaction tx(db);
    std::int64_t daily = ScoreIn(seasonId, "DAY", dayKey, playerId);
    std::int64_t weekly = ScoreIn(seasonId, "WEEK", weekKey, playerId);
    // The smallest of the points and the room left under both caps. With 10 points, 95 of 100 for
    // the day and 300 of 500 for the week, it is min(10, 5, 200) = 5. If a score is already above
    // its cap the room is negative, and the outer max turns that into 0 instead of taking points
    // away.
    std::int64_t added = std::max<std::int64_t>(0, std::min({points, dailyCap - daily, weeklyCap - weekly}));
    AddToRow(seasonId, "DAY", dayKey, playerId, added, nowMs);
    AddToRow(seasonId, "WEEK", weekKey, playerId, added, nowMs);
    // The total has no cap of its own: it grows by the amount left after the daily and weekly
    // caps.
    AddToRow(seasonId, "TOTAL", "", playerId, added, nowMs);
    tx.Commit();
    return added;
}

std::vector<std::string> SeasonStore::Winners(std::string_view seasonId, Period period, std::string_view key) {
    auto q = db.Prepare("SELECT player_id FROM season_draws WHERE season_id = ? AND period = ? AND period_key = ? "
                        "ORDER BY place");
    q.BindAll(seasonId, PeriodName(period), key);
    std::vector<std::string> winners;
    while (q.Step()) winners.push_back(q.Text(0));
    return winners;
}

bool SeasonStore::DrawHeld(std::string_view seasonId, Period period, std::string_view key) {
    auto q = db.Prepare("SELECT 1 FROM season_draws_held WHERE season_id = ? AND period = ? AND period_key = ?");
    q.BindAll(seasonId, PeriodName(period), key);
    return q.Step();
}

std::vector<DrawPrize> SeasonStore::HoldDraw(std::string_view seasonId, Period period, std::string_view key,
                                             std::int64_t cap, std::span<const std::int64_t> prizes, std::int64_t nowMs) {
    std::vector<DrawPrize> paid;
    store::Transaction tx(db);
    // Checked inside the transaction, before anything is written, so leaving without a commit
    // loses nothing.
    if (DrawHeld(seasonId, period, key)) return paid;
    std::vector<std::string> pool;
    // AddGame stops scores at the cap, so the pool is those who filled the period. Blocked entries
    // are already gone through kRanked.
    auto q = db.Prepare(std::string("SELECT * FROM (") + kRanked + ") WHERE score >= ? ORDER BY rank");
    q.BindAll(seasonId, PeriodName(period), key, cap);
    while (q.Step()) pool.push_back(q.Text(0));
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
    store::Ledger ledger(db);
    // Ends when prizes or players run out: three prizes and two players in the pool fill places 1
    // and 2 only.
    for (std::size_t place = 0; place < prizes.size() && !pool.empty(); ++place) {
        // Gives an even pick from 0 to size - 1; the loop condition keeps the pool from being
        // empty here.
        auto pick = randombytes_uniform(static_cast<std::uint32_t>(pool.size()));
        DrawPrize won{pool[pick], std::max<std::int64_t>(0, prizes[place]), ""};
        // A drawn player leaves the pool, so nobody takes two places in one draw.
        pool.erase(pool.begin() + pick);
        // A prize of zero, or a negative one raised to zero, still uses up a place and a winner,
        // but books nothing and keeps an empty transactionId, which SeasonDraws skips when it
        // notifies winners.
        if (won.prize > 0) {
            store::LedgerEntry credit{won.playerId, store::Currency::Cash, won.prize};
            won.transactionId = ledger.Book(std::span(&credit, 1), "SEASON_DRAW", nowMs);
        }
        db.Prepare("INSERT INTO season_draws(season_id, period, period_key, place, player_id, prize, transaction_id, "
                   "drawn_ms) VALUES(?, ?, ?, ?, ?, ?, ?, ?)")
            .BindAll(seasonId, PeriodName(period), key, static_cast<std::int64_t>(place + 1), won.playerId, won.prize,
                     won.transactionId, nowMs)
            .Run();
        paid.push_back(std::move(won));
    }
    // Written even when nobody won. DrawHeld looks at this table and not at the winners, so a
    // period with an empty pool is not drawn again later.
    db.Prepare("INSERT INTO season_draws_held(season_id, period, period_key, held_ms) VALUES(?, ?, ?, ?)")
        .BindAll(seasonId, PeriodName(period), key, nowMs)
        .Run();
    tx.Commit();
    return paid;
}

}  // namespace server::season
