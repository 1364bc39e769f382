#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "server/auth/SmsSender.h"
#include "server/common/Clock.h"
#include "server/common/RateLimiter.h"
#include "server/store/AuthTables.h"

namespace server::auth {

struct OtpRules {
    int digits = 6;
    std::int64_t lifetimeMs = 5 * 60 * 1000;
    int maxTries = 5;
    // Sends within the window, per phone number, per connection and per address. Many players
    // can share one address behind a carrier's NAT, hence its larger allowance.
    int maxSendsPerWindow = 3;
    int maxSendsPerConnection = 3;
    int maxSendsPerAddress = 30;
    std::int64_t sendWindowMs = 15 * 60 * 1000;
};

// Where a request came from: its connection (the peer's address and port, which no other live
// connection shares) and the peer's address. Empty parts are not limited.
struct RequestOrigin {
    std::string connection;
    std::string address;
};

enum class OtpSend { Sent, RateLimited };
enum class OtpCheck { Ok, Wrong, Expired, Missing };

// The key of the code hashes: random, made on first start, kept in the data folder readable by
// the server's user only. Throws when the file cannot be read or made.
std::string LoadOrCreateSecret(const std::filesystem::path& file);

// One-time passwords per phone and purpose ("register", "reset"). Only a keyed hash of the
// code is stored, so a copy of the database without the key cannot be searched for a live
// code; the code itself goes to the SMS sender and nowhere else.
class OtpService {
public:
    OtpService(store::AuthTables& tables, SmsSender& sms, const Clock& clock, std::string secret, OtpRules rules = {});

    OtpSend Issue(std::string_view phone, std::string_view purpose, const RequestOrigin& origin);
    // A correct code is used up; a wrong one costs a try, and the last try removes the code.
    OtpCheck Check(std::string_view phone, std::string_view purpose, std::string_view code);

private:
    std::string HashCode(std::string_view phone, std::string_view purpose, std::string_view code) const;

    store::AuthTables& tables;
    SmsSender& sms;
    const Clock& clock;
    std::string secret;
    OtpRules rules;
    // Kept in memory: a restart forgets them, while the per-phone count lives in the store.
    RateLimiter perConnection;
    RateLimiter perAddress;
};

struct LockoutRules {
    int maxFailures = 5;
    std::int64_t failureWindowMs = 15 * 60 * 1000;
    std::int64_t lockMs = 60 * 60 * 1000;
};

// Wrong passwords per phone number, and the lockout that follows too many of them.
class LoginGuard {
public:
    LoginGuard(store::AuthTables& tables, const Clock& clock, LockoutRules rules = {});

    bool IsLocked(std::string_view phone);
    // Returns true when this failure locked the phone number.
    bool RecordFailure(std::string_view phone);
    void Clear(std::string_view phone);

private:
    store::AuthTables& tables;
    const Clock& clock;
    LockoutRules rules;
};

}  // namespace server::auth
