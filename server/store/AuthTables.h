#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/store/Db.h"

namespace server::store {

struct StoredOtp {
    std::string codeHash;
    std::int64_t expiresMs = 0;
    int triesLeft = 0;
};

// One-time passwords (one live code per phone and purpose), their send log for the rate limit,
// and failed logins with their lockouts.
class AuthTables {
public:
    explicit AuthTables(Db& db) : db(db) {}

    void PutOtp(std::string_view phone, std::string_view purpose, const StoredOtp& otp);
    std::optional<StoredOtp> GetOtp(std::string_view phone, std::string_view purpose);
    void SetOtpTries(std::string_view phone, std::string_view purpose, int triesLeft);
    void DeleteOtp(std::string_view phone, std::string_view purpose);

    void RecordOtpSend(std::string_view phone, std::int64_t nowMs);
    int CountOtpSendsSince(std::string_view phone, std::int64_t sinceMs);

    void RecordLoginFailure(std::string_view phone, std::int64_t nowMs);
    int CountLoginFailuresSince(std::string_view phone, std::int64_t sinceMs);
    void ClearLoginFailures(std::string_view phone);
    void Lock(std::string_view phone, std::int64_t untilMs);
    std::optional<std::int64_t> LockedUntil(std::string_view phone);

    // Drops rows that no rule can look at any more, so the tables do not grow without end.
    void Prune(std::int64_t olderThanMs);

private:
    int CountSince(std::string_view sql, std::string_view phone, std::int64_t sinceMs);

    Db& db;
};

}  // namespace server::store
