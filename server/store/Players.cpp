/*
 * Creates, finds and updates player rows. The two Find methods build their SQL from kColumns and
 * go through FindBy to ReadRecord, which reads by position. Most setters go through Update, and
 * the bool they return says whether a row with that ID was there. Coins and cash are only read
 * here; no setter changes them.
 */
#include "server/store/Players.h"

#include "server/common/Random.h"

namespace server::store {
namespace {
// The order must match the indexes in ReadRecord. A column inserted after email, at 8, would move
// referral from 9 to 10 and shift the rest.
constexpr std::string_view kColumns =
    "id, phone, password_hash, full_name, COALESCE(nick_name, ''), image_id, sex, dob, email, referral, "
    "device_id, coins, cash, total_winning, first_deposit, first_login, status";

// The query must be standing on a row, after a Step that returned true.
PlayerRecord ReadRecord(const Query& q) {
    PlayerRecord r;
    r.id = q.Text(0);
    r.phone = q.Text(1);
    r.passwordHash = q.Text(2);
    r.fullName = q.Text(3);
    r.nickName = q.Text(4);
    r.imageId = q.Text(5);
    r.sex = q.Text(6);
    r.dob = q.Text(7);
    r.email = q.Text(8);
    r.referral = q.Text(9);
    r.deviceId = q.Text(10);
    r.coins = q.Int(11);
    r.cash = q.Int(12);
    r.totalWinning = q.Int(13);
    r.firstDeposit = q.Int(14) != 0;
    r.firstLogin = q.Int(15) != 0;
    r.status = static_cast<int>(q.Int(16));
    return r;
}
}  // namespace

// NULLIF stores an empty nickname as NULL. SQLite's UNIQUE does not treat NULLs as equal, so
// players without a name cannot collide on it.
std::optional<std::string> Players::Create(const NewPlayer& p, std::int64_t nowMs) {
    std::string id = RandomHex(12);
    auto q = db.Prepare(
        "INSERT INTO players(id, phone, password_hash, full_name, sex, dob, email, referral, device_id, "
        "nick_name, created_ms) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, NULLIF(?, ''), ?)");
    q.BindAll(id, p.phone, p.passwordHash, p.fullName, p.sex, p.dob, p.email, p.referral, p.deviceId, p.nickName,
              nowMs);
    try {
        q.Run();
    } catch (const ConstraintError&) {
        // Any refused constraint ends here, so the caller learns that no player was created but
        // not which rule refused it.
        return std::nullopt;
    }
    return id;
}

// The SQL must select kColumns and take the key as its only parameter.
std::optional<PlayerRecord> Players::FindBy(std::string_view sql, std::string_view key) {
    auto q = db.Prepare(sql);
    q.Bind(1, key);
    if (!q.Step()) return std::nullopt;
    return ReadRecord(q);
}

std::optional<PlayerRecord> Players::FindById(std::string_view id) {
    // The text is built on the first call and reused, and it also serves as the key in the
    // statement cache.
    static const std::string sql = "SELECT " + std::string(kColumns) + " FROM players WHERE id = ?";
    return FindBy(sql, id);
}

std::optional<PlayerRecord> Players::FindByPhone(std::string_view phone) {
    static const std::string sql = "SELECT " + std::string(kColumns) + " FROM players WHERE phone = ?";
    return FindBy(sql, phone);
}

// An empty result means an unknown ID, which stays distinct from a stored status of 0.
std::optional<int> Players::Status(std::string_view id) {
    auto q = db.Prepare("SELECT status FROM players WHERE id = ?");
    q.Bind(1, id);
    if (!q.Step()) return std::nullopt;
    return static_cast<int>(q.Int(0));
}

// The value is bound before the ID because SET comes before WHERE in the SQL. SQLite counts
// matched rows, so writing the value already stored still returns true.
bool Players::Update(std::string_view sql, std::string_view id, std::string_view value) {
    db.Prepare(sql).BindAll(value, id).Run();
    return db.Changes() > 0;
}

bool Players::SetPasswordHash(std::string_view id, std::string_view hash) {
    return Update("UPDATE players SET password_hash = ? WHERE id = ?", id, hash);
}

bool Players::SetDeviceId(std::string_view id, std::string_view deviceId) {
    return Update("UPDATE players SET device_id = ? WHERE id = ?", id, deviceId);
}

// False covers both an unknown ID and a name that a constraint refused.
bool Players::SetNickName(std::string_view id, std::string_view nickName) {
    try {
        return Update("UPDATE players SET nick_name = ? WHERE id = ?", id, nickName);
    } catch (const ConstraintError&) {
        return false;
    }
}

bool Players::SetImageId(std::string_view id, std::string_view imageId) {
    return Update("UPDATE players SET image_id = ? WHERE id = ?", id, imageId);
}

// Has its own statement because Update binds its value as text and the status is a number.
bool Players::SetStatus(std::string_view id, int status) {
    db.Prepare("UPDATE players SET status = ? WHERE id = ?").BindAll(status, id).Run();
    return db.Changes() > 0;
}

// Replaces all four location fields and the last-seen time together, so an empty field in the
// argument overwrites the stored one.
bool Players::SetLocation(std::string_view id, const PlayerLocation& l, std::int64_t nowMs) {
    db.Prepare(
          "UPDATE players SET last_game_name = ?, last_scene_name = ?, last_game_id = ?, last_version = ?, "
          "last_seen_ms = ? WHERE id = ?")
        .BindAll(l.gameName, l.sceneName, l.gameId, l.version, nowMs, id)
        .Run();
    return db.Changes() > 0;
}

}  // namespace server::store
