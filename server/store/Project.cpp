/*
 * Keeps JSON settings by key and the seasons, passing structured values through the database as
 * text: dump() on the way in, parse() on the way out. The parses run with exceptions switched off,
 * so stored text that is not valid JSON comes back as a discarded value instead of throwing. The
 * readers return nothing only when no row matches.
 */
#include "server/store/Project.h"

namespace server::store {

std::optional<nlohmann::json> Project::Setting(std::string_view key) {
    auto q = db.Prepare("SELECT value FROM settings WHERE key = ?");
    q.Bind(1, key);
    if (!q.Step()) return std::nullopt;
    // A missing key has already returned nothing, so a result that holds a value may still be a
    // discarded one; is_discarded() tells the two apart.
    return nlohmann::json::parse(q.Text(0), nullptr, false);
}

void Project::PutSetting(std::string_view key, const nlohmann::json& value) {
    db.Prepare("INSERT INTO settings(key, value) VALUES(?, ?) ON CONFLICT(key) DO UPDATE SET value = excluded.value")
        .BindAll(key, value.dump())
        .Run();
}

std::optional<SeasonRecord> Project::CurrentSeason() {
    auto q = db.Prepare(
        "SELECT id, name, start_ms, end_ms, max_daily, max_weekly, prizes_daily, prizes_weekly, points_won, "
        "points_lost, enable_normal, enable_final FROM seasons WHERE is_current = 1");
    // The columns below are read by position, so their numbers must follow the order of the SELECT
    // list.
    if (!q.Step()) return std::nullopt;
    SeasonRecord s;
    s.id = q.Text(0);
    s.name = q.Text(1);
    s.startMs = q.Int(2);
    s.endMs = q.Int(3);
    s.maxDaily = q.Int(4);
    s.maxWeekly = q.Int(5);
    s.prizesDaily = nlohmann::json::parse(q.Text(6), nullptr, false);
    s.prizesWeekly = nlohmann::json::parse(q.Text(7), nullptr, false);
    s.pointsWon = nlohmann::json::parse(q.Text(8), nullptr, false);
    s.pointsLost = nlohmann::json::parse(q.Text(9), nullptr, false);
    s.enableNormal = q.Int(10) != 0;
    s.enableFinal = q.Int(11) != 0;
    return s;
}

void Project::PutCurrentSeason(const SeasonRecord& s) {
    Transaction tx(db);
    // The old season must step down first, because the unique index seasons_one_current admits a
    // single row with is_current = 1. With A current, storing B sets A to 0 and then writes B with
    // 1; storing A again clears it and the conflict branch sets it back to 1. Without the commit
    // below neither change lasts, so a failed insert leaves the earlier season current.
    db.Prepare("UPDATE seasons SET is_current = 0 WHERE is_current = 1").Run();
    // A known id is updated in place, which keeps the season_players rows that refer to it
    // attached.
    db.Prepare(
          "INSERT INTO seasons(id, name, start_ms, end_ms, max_daily, max_weekly, prizes_daily, prizes_weekly, "
          "points_won, points_lost, enable_normal, enable_final, is_current) "
          "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1) ON CONFLICT(id) DO UPDATE SET name = excluded.name, "
          "start_ms = excluded.start_ms, end_ms = excluded.end_ms, max_daily = excluded.max_daily, "
          "max_weekly = excluded.max_weekly, prizes_daily = excluded.prizes_daily, "
          "prizes_weekly = excluded.prizes_weekly, points_won = excluded.points_won, "
          "points_lost = excluded.points_lost, enable_normal = excluded.enable_normal, "
          "enable_final = excluded.enable_final, is_current = 1")
        .BindAll(s.id, s.name, s.startMs, s.endMs, s.maxDaily, s.maxWeekly, s.prizesDaily.dump(),
                 s.prizesWeekly.dump(), s.pointsWon.dump(), s.pointsLost.dump(), s.enableNormal, s.enableFinal)
        .Run();
    tx.Commit();
}

std::optional<int> Project::SeasonStatus(std::string_view seasonId, std::string_view playerId) {
    auto q = db.Prepare("SELECT status FROM season_players WHERE season_id = ? AND player_id = ?");
    q.BindAll(seasonId, playerId);
    if (!q.Step()) return std::nullopt;
    return static_cast<int>(q.Int(0));
}

}  // namespace server::store
