/*
 * Gives out resume tokens and finds players by them. The plain token leaves only as Issue's return
 * value; the table holds its hash, so PlayerOf hashes what it is given and looks for that.
 */
#include "server/store/ResumeTokens.h"

#include "server/common/Hash.h"
#include "server/common/Random.h"

namespace server::store {
std::string ResumeTokens::Issue(std::string_view playerId, std::int64_t nowMs) {
    std::string token = RandomHex(24);
    db.Prepare(
          "INSERT INTO resume_tokens(player_id, token_hash, expires_ms) VALUES(?, ?, ?) "
          "ON CONFLICT(player_id) DO UPDATE SET token_hash = excluded.token_hash, expires_ms = excluded.expires_ms")
        .BindAll(playerId, HashHex(token), nowMs + kLifetimeMs)
        .Run();
    return token;
}

std::optional<std::string> ResumeTokens::PlayerOf(std::string_view token, std::int64_t nowMs) {
    // A token issued at 1,000 expires at 86,401,000 and is already refused in that millisecond;
    // PruneExpired's <= matches this bound.
    auto q = db.Prepare("SELECT player_id FROM resume_tokens WHERE token_hash = ? AND expires_ms > ?");
    q.BindAll(HashHex(token), nowMs);
    if (!q.Step()) return std::nullopt;
    return q.Text(0);
}

void ResumeTokens::Revoke(std::string_view playerId) {
    db.Prepare("DELETE FROM resume_tokens WHERE player_id = ?").BindAll(playerId).Run();
}

void ResumeTokens::PruneExpired(std::int64_t nowMs) {
    db.Prepare("DELETE FROM resume_tokens WHERE expires_ms <= ?").BindAll(nowMs).Run();
}

}  // namespace server::store
