/*
 * Answers three read-only account questions, each with one SQL statement whose rows are copied
 * into plain structs. History and BotsAfter page by the last item seen instead of by an offset, so
 * rows added between two calls do not shift the pages.
 */
#include "server/store/AccountQueries.h"

namespace server::store {
namespace {
// A movement's sequence is its first row's: rows only ever grow, so it orders movements by time
// even when two share a millisecond.
constexpr std::string_view kHistorySql = R"sql(
SELECT l.transaction_id, MIN(l.reason), SUM(l.amount), MIN(l.created_ms), MIN(l.id) AS seq,
       COALESCE((SELECT m.short_code FROM match_stakes s JOIN matches m ON m.id = s.match_id
                  WHERE s.transaction_id = l.transaction_id AND s.player_id = l.player_id),
                (SELECT m.short_code FROM match_refunds r JOIN matches m ON m.id = r.match_id
                  WHERE r.transaction_id = l.transaction_id AND r.player_id = l.player_id),
                (SELECT m.short_code FROM match_payouts p JOIN matches m ON m.id = p.match_id
                  WHERE p.transaction_id = l.transaction_id AND p.player_id = l.player_id), '')
FROM ledger l
WHERE l.player_id = ?1
GROUP BY l.transaction_id
HAVING ?2 = '~' OR seq < (SELECT MIN(id) FROM ledger WHERE transaction_id = ?2 AND player_id = ?1)
ORDER BY seq DESC
LIMIT ?3
)sql";

// The win test is an EXISTS, so a match adds at most one win even with several first-place payouts
// to the player.
constexpr std::string_view kPlaysSql = R"sql(
SELECT m.short_code, COUNT(*),
       SUM(CASE WHEN EXISTS(SELECT 1 FROM match_payouts p WHERE p.match_id = m.id AND p.player_id = mp.player_id
                            AND p.place = 1) THEN 1 ELSE 0 END)
FROM matches m JOIN match_players mp ON mp.match_id = m.id
WHERE mp.player_id = ? AND m.state = 'SETTLED' AND m.created_ms BETWEEN ? AND ? AND m.stake >= ?
GROUP BY m.short_code
)sql";
}  // namespace

// For a startId the player has no rows under, the inner MIN(id) is NULL, the comparison is never
// true and no movement passes.
std::vector<HistoryRow> AccountQueries::History(std::string_view playerId, std::string_view startId, int limit) {
    std::vector<HistoryRow> rows;
    auto q = db.Prepare(kHistorySql);
    q.BindAll(playerId, startId, limit);
    while (q.Step()) {
        std::string code = q.Text(5);
        // Keeps the short code up to its first underscore: "LUDO_4" would give "LUDO". Without an
        // underscore find returns npos and substr keeps the whole code, and an empty code stays
        // empty.
        rows.push_back({q.Text(0), q.Text(1), code.substr(0, code.find('_')), q.Int(2), q.Int(3)});
    }
    return rows;
}

// Both time bounds are inclusive, so adjoining ranges that share an endpoint would count a match
// created at that millisecond twice.
std::vector<PlayRow> AccountQueries::Plays(std::string_view playerId, std::int64_t startMs, std::int64_t endMs,
                                           std::int64_t minStake) {
    std::vector<PlayRow> rows;
    auto q = db.Prepare(kPlaysSql);
    q.BindAll(playerId, startMs, endMs, minStake);
    while (q.Step()) rows.push_back({q.Text(0), q.Int(1), q.Int(2)});
    return rows;
}

std::vector<BotRow> AccountQueries::BotsAfter(std::string_view afterName, int limit) {
    std::vector<BotRow> rows;
    // The phone column holds a bot's name and is both the filter and the sort key, so passing the
    // last phone received continues with the next page.
    auto q = db.Prepare("SELECT id, phone, COALESCE(nick_name, ''), image_id FROM players "
                        "WHERE phone > ? AND phone GLOB 'bot*' ORDER BY phone LIMIT ?");
    q.BindAll(afterName, limit);
    while (q.Step()) rows.push_back({q.Text(0), q.Text(1), q.Text(2), q.Text(3)});
    return rows;
}

}  // namespace server::store
