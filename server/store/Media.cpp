/*
 * Stores upload records, push registrations and friendships, and looks up players by name. A
 * friendship is two mirrored rows, so reads need to look at one direction only, while AddFriends
 * and RemoveFriends must handle both. FriendsOf and SearchPlayers select the same two columns and
 * share ReadNames. AddFriends begins its own transaction and therefore cannot be called while one
 * is open on the same Db.
 */
#include "server/store/Media.h"

namespace server::store {

void Media::AddUpload(const UploadRecord& u, std::int64_t nowMs) {
    db.Prepare("INSERT INTO uploads(id, owner_id, content_type, size_bytes, created_ms) VALUES(?, ?, ?, ?, ?)")
        .BindAll(u.id, u.ownerId, u.contentType, u.sizeBytes, nowMs)
        .Run();
}

std::optional<UploadRecord> Media::FindUpload(std::string_view id) {
    auto q = db.Prepare("SELECT id, owner_id, content_type, size_bytes FROM uploads WHERE id = ?");
    q.Bind(1, id);
    if (!q.Step()) return std::nullopt;
    return UploadRecord{q.Text(0), q.Text(1), q.Text(2), q.Int(3)};
}

void Media::RegisterPush(std::string_view playerId, std::string_view deviceOs, std::string_view pushId,
                         std::string_view deviceId, std::int64_t nowMs) {
    // The values are bound in column order, push ID first, which differs from the parameter order.
    db.Prepare(
          "INSERT INTO push_devices(push_id, player_id, device_os, device_id, updated_ms) VALUES(?, ?, ?, ?, ?) "
          "ON CONFLICT(push_id) DO UPDATE SET player_id = excluded.player_id, device_os = excluded.device_os, "
          "device_id = excluded.device_id, updated_ms = excluded.updated_ms")
        .BindAll(pushId, playerId, deviceOs, deviceId, nowMs)
        .Run();
}

std::vector<std::string> Media::PushIdsOf(std::string_view playerId) {
    auto q = db.Prepare("SELECT push_id FROM push_devices WHERE player_id = ? ORDER BY push_id");
    q.Bind(1, playerId);
    std::vector<std::string> ids;
    while (q.Step()) ids.push_back(q.Text(0));
    return ids;
}

void Media::AddFriends(std::string_view a, std::string_view b, std::int64_t nowMs) {
    Transaction tx(db);
    // For P1 and P2 this writes (P1, P2) and (P2, P1). OR IGNORE skips a row that already exists
    // under a unique key, so adding a friend again keeps the first since_ms.
    for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
        db.Prepare("INSERT OR IGNORE INTO friends(player_id, friend_id, since_ms) VALUES(?, ?, ?)")
            .BindAll(from, to, nowMs)
            .Run();
    }
    tx.Commit();
}

bool Media::AreFriends(std::string_view a, std::string_view b) {
    auto q = db.Prepare("SELECT 1 FROM friends WHERE player_id = ? AND friend_id = ?");
    q.BindAll(a, b);
    return q.Step();
}

bool Media::RemoveFriends(std::string_view a, std::string_view b) {
    // One statement takes both directions at once.
    db.Prepare("DELETE FROM friends WHERE (player_id = ?1 AND friend_id = ?2) OR (player_id = ?2 AND friend_id = ?1)")
        .BindAll(a, b)
        .Run();
    // Changes reports on the latest write of the connection, so it must be read before another one
    // runs. A stored pair gives 2.
    return db.Changes() > 0;
}

namespace {
// Expects the ID in column 0 and the nickname in column 1.
std::vector<PlayerName> ReadNames(Query& q) {
    std::vector<PlayerName> names;
    while (q.Step()) names.push_back({q.Text(0), q.Text(1)});
    return names;
}
}  // namespace

// The inner join leaves out friends without a player row. Friends without a nickname sort first,
// and the ID settles ties so that the order is stable.
std::vector<PlayerName> Media::FriendsOf(std::string_view playerId) {
    auto q = db.Prepare(
        "SELECT p.id, COALESCE(p.nick_name, '') FROM friends f JOIN players p ON p.id = f.friend_id "
        "WHERE f.player_id = ? ORDER BY COALESCE(p.nick_name, ''), p.id");
    q.Bind(1, playerId);
    return ReadNames(q);
}

std::vector<PlayerName> Media::SearchPlayers(std::string_view keyword, std::string_view excludeId, int limit) {
    // instr rather than LIKE: the keyword's "%" and "_" are plain characters.
    auto q = db.Prepare(
        "SELECT id, COALESCE(nick_name, '') FROM players "
        "WHERE status <> 0 AND id <> ?2 AND (id = ?1 OR instr(lower(COALESCE(nick_name, '')), lower(?1)) > 0) "
        "ORDER BY COALESCE(nick_name, ''), id LIMIT ?3");
    // The numbered parameters let the keyword be bound once and used for both the ID and the
    // nickname test. SQLite's built-in lower folds ASCII letters only, and a negative limit means
    // no limit.
    q.BindAll(keyword, excludeId, static_cast<std::int64_t>(limit));
    return ReadNames(q);
}

}  // namespace server::store
