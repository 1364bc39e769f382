#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "server/auth/SmsSender.h"
#include "server/common/Clock.h"
#include "server/store/AuthTables.h"

namespace server::auth {

struct OtpRules {
    int digits = 6;
    std::int64_t lifetimeMs = 5 * 60 * 1000;
    int maxTries = 5;
    int maxSendsPerWindow = 3;
    std::int64_t sendWindowMs = 15 * 60 * 1000;
};

enum class OtpSend { Sent, RateLimited };
enum class OtpCheck { Ok, Wrong, Expired, Missing };

// One-time passwords per phone and purpose ("register", "reset"). Only a hash of the code is
// stored; the code itself goes to the SMS sender and nowhere else.
class OtpService {
public:
    OtpService(store::AuthTables& tables, SmsSender& sms, const Clock& clock, OtpRules rules = {});

    OtpSend Issue(std::string_view phone, std::string_view purpose);
    // A correct code is used up; a wrong one costs a try, and the last try removes the code.
    OtpCheck Check(std::string_view phone, std::string_view purpose, std::string_view code);

private:
    static std::string HashCode(std::string_view phone, std::string_view purpose, std::string_view code);

    store::AuthTables& tables;
    SmsSender& sms;
    const Clock& clock;
    OtpRules rules;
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
