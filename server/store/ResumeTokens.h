#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/store/Db.h"

namespace server::store {

// The keys clients resume their session with after a dropped link. They are kept in the store
// so that a server restart does not log every player out, and only as hashes, so that a copy of
// the database cannot be used to take over a session. One token per player: a new login
// replaces the old device's token.
class ResumeTokens {
public:
    static constexpr std::int64_t kLifetimeMs = 24LL * 60 * 60 * 1000;

    explicit ResumeTokens(Db& db) : db(db) {}

    std::string Issue(std::string_view playerId, std::int64_t nowMs);
    // The player the token belongs to, while it is valid.
    std::optional<std::string> PlayerOf(std::string_view token, std::int64_t nowMs);
    void PruneExpired(std::int64_t nowMs);
    // Ends every resume of the player's sessions (a new password).
    void Revoke(std::string_view playerId);

private:
    Db& db;
};

}  // namespace server::store
