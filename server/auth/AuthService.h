#pragma once
#include <string>
#include <string_view>

#include <functional>

#include "server/auth/HashPool.h"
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
    std::string otpSecret;  // the key of the code hashes (LoadOrCreateSecret)
};

// What the session layer knows about live sessions, for the "INPLAY" refusal, and how a new
// password ends them.
class LiveSessionView {
public:
    virtual ~LiveSessionView() = default;
    // True when the player has a live session on another device that is in a game.
    virtual bool InGameElsewhere(std::string_view playerId, std::string_view deviceId) const = 0;
    // Ends the player's live session with the session-terminated message, if there is one.
    virtual void EndSessionOf(std::string_view playerId) = 0;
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
// A request that hashes a password answers later, from the hash pool's completion on the loop;
// the others answer before the call returns. With the pool full the answer is "busy" and
// nothing has changed.
class AuthService {
public:
    using Completion = std::function<void(AuthOutcome)>;

    AuthService(store::Db& db, const Clock& clock, SmsSender& sms, LiveSessionView& sessions, HashPool& pool,
                AuthSettings settings);

    void Authenticate(const Json& request, const RequestOrigin& origin, Completion done);
    void Register(const Json& request, const RequestOrigin& origin, Completion done);

    const AuthSettings& Settings() const { return settings; }

private:
    void Login(const Json& request, const Json& data, Completion done);
    AuthOutcome Recover(const Json& request, const Json& data, const RequestOrigin& origin);
    void Reset(const Json& request, const Json& data, Completion done);
    AuthOutcome RequestRegistrationOtp(const Json& data, const RequestOrigin& origin);
    void CreateAccount(const Json& request, const Json& data, Completion done);
    bool VersionRefused(const Json& data, AuthOutcome& outcome) const;
    // Hashes on the pool, then hands the hash to `then` on the loop.
    void HashThen(std::string password, Completion done, std::function<AuthOutcome(const std::string&)> then);

    store::Db& db;
    const Clock& clock;
    store::Players players;
    store::Media media;
    store::AuthTables tables;
    LiveSessionView& sessions;
    HashPool& pool;
    AuthSettings settings;
    PasswordHasher hasher;
    OtpService otp;
    LoginGuard guard;
};

// 11 digits beginning 07, 08 or 09: the numbers registration accepts.
bool IsValidPhoneNumber(std::string_view phone);

}  // namespace server::auth
