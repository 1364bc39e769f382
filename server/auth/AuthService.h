#pragma once
#include <string>
#include <string_view>

#include "server/auth/Otp.h"
#include "server/auth/PasswordHasher.h"
#include "server/common/Clock.h"
#include "server/common/JsonRead.h"
#include "server/store/Db.h"
#include "server/store/Media.h"
#include "server/store/Players.h"

namespace server::auth {

struct AuthSettings {
    std::string requiredVersion = "2.24.0";
    HashCost hashCost;
    OtpRules otp;
    LockoutRules lockout;
};

// What the session layer knows about live sessions, for the "INPLAY" refusal.
class LiveSessionView {
public:
    virtual ~LiveSessionView() = default;
    // True when the player has a live session on another device that is in a game.
    virtual bool InGameElsewhere(std::string_view playerId, std::string_view deviceId) const = 0;
};

// The answer to an authentication or registration request: either errors (which, for the
// recovery and OTP steps, include the "complete" success), or script data with, when the
// request authenticated the connection, the player it is now bound to.
struct AuthOutcome {
    Json errors;
    Json scriptData = Json::object();
    std::string playerId;

    bool Failed() const { return errors.is_object() && !errors.empty(); }
};

// Login, password recovery and reset (by the script data's "action"), and registration's OTP
// request and account creation. The recovery placeholder password is never checked or
// accepted: those requests are told apart by their action and never authenticate.
class AuthService {
public:
    AuthService(store::Db& db, const Clock& clock, SmsSender& sms, const LiveSessionView& sessions,
                AuthSettings settings);

    AuthOutcome Authenticate(const Json& request);
    AuthOutcome Register(const Json& request);

    const AuthSettings& Settings() const { return settings; }
    std::string HashPassword(std::string_view password) const { return hasher.Hash(password); }

private:
    AuthOutcome Login(const Json& request, const Json& data);
    AuthOutcome Recover(const Json& request, const Json& data);
    AuthOutcome Reset(const Json& request, const Json& data);
    AuthOutcome RequestRegistrationOtp(const Json& data);
    AuthOutcome CreateAccount(const Json& request, const Json& data);
    bool VersionRefused(const Json& data, AuthOutcome& outcome) const;

    store::Db& db;
    const Clock& clock;
    store::Players players;
    store::Media media;
    store::AuthTables tables;
    const LiveSessionView& sessions;
    AuthSettings settings;
    PasswordHasher hasher;
    OtpService otp;
    LoginGuard guard;
};

// 11 digits beginning 07, 08 or 09: the numbers registration accepts.
bool IsValidPhoneNumber(std::string_view phone);

}  // namespace server::auth
