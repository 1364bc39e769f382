/*
 * Handles login, password reset and registration, each answered through a completion that receives
 * an AuthOutcome. Authenticate and Register pick the step by the script data's "action". Cheap
 * checks and lookups come first; Login, Reset and CreateAccount then send the slow password hash
 * to the pool and finish in a callback, while the steps that issue a one-time code answer at once.
 * State can change while a hash runs, so Login's callback checks the lock and the record again.
 */
#include "server/auth/AuthService.h"

#include "server/common/Version.h"
#include "server/store/PlayerJson.h"
#include "server/store/ResumeTokens.h"

namespace server::auth {
namespace {
constexpr std::size_t kMaxPasswordBytes = 128;
constexpr std::size_t kMaxTextBytes = 200;

AuthOutcome Fail(Json errors) {
    AuthOutcome outcome;
    outcome.errors = std::move(errors);
    return outcome;
}

// Errors double as answers: even a code request that succeeded travels this way, as the action
// "complete".
AuthOutcome Action(const char* action) { return Fail(Json{{"action", action}}); }
AuthOutcome Details(const char* details) { return Fail(Json{{"DETAILS", details}}); }
AuthOutcome Malformed() { return Fail(Json{{"error", "malformed"}}); }
// The hash pool's queue is full: nothing was done, the app may simply try again.
AuthOutcome Busy() { return Fail(Json{{"error", "busy"}}); }

// Returns a reference into the request, or to a shared empty object, so that callers can read
// fields without a check. The reference is only good as long as the request, which is why Login
// copies the data into its callback.
const Json& ScriptData(const Json& request) {
    static const Json empty = Json::object();
    auto it = request.find("scriptData");
    return it != request.end() && it->is_object() ? *it : empty;
}

// The phone number the request is about: the script data's copy when it has one, else the
// request's user name.
std::optional<std::string> PhoneOf(const Json& request, const Json& data, const char* key) {
    if (auto phone = TextField(data, key, 32)) return phone;
    return TextField(request, "userName", 32);
}
}  // namespace

// Eleven digits starting 07, 08 or 09: 08012345678 passes, while the same number written
// 2348012345678 fails on length. The length test comes first, so reading the second character
// stays in bounds.
bool IsValidPhoneNumber(std::string_view phone) {
    if (phone.size() != 11 || phone[0] != '0' || (phone[1] != '7' && phone[1] != '8' && phone[1] != '9')) return false;
    for (char c : phone)
        if (c < '0' || c > '9') return false;
    return true;
}

// The later members read settings, not s, which has been moved from; settings must therefore be
// declared before them.
AuthService::AuthService(store::Db& database, const Clock& c, SmsSender& sms, LiveSessionView& live, HashPool& hashPool,
                         AuthSettings s)
    : db(database),
      clock(c),
      players(database),
      media(database),
      tables(database),
      sessions(live),
      pool(hashPool),
      settings(std::move(s)),
      hasher(settings.hashCost),
      otp(tables, sms, c, settings.otpSecret, settings.otp),
      guard(tables, c, settings.lockout) {}

// True means refused, with outcome filled; otherwise outcome is untouched. A request without a
// version counts as too old.
bool AuthService::VersionRefused(const Json& data, AuthOutcome& outcome) const {
    auto version = TextField(data, "version", 32);
    if (version && !IsOlderVersion(*version, settings.requiredVersion)) return false;
    outcome = Fail(Json{{"action", "Version"}, {"Version", settings.requiredVersion}});
    return true;
}

void AuthService::Authenticate(const Json& request, const RequestOrigin& origin, Completion done) {
    const Json& data = ScriptData(request);
    auto action = TextField(data, "action", 64);
    if (!action) return done(Malformed());
    if (*action == "authenticationRequest") return Login(request, data, std::move(done));
    if (*action == "passwordRecoveryRequest") return done(Recover(request, data, origin));
    if (*action == "resetPasswordRequest") return Reset(request, data, std::move(done));
    done(Malformed());
}

// The first lambda hashes on a pool thread and touches only its own copies; the second runs when
// that is done and gives the hash to `then`, which may use the database. The shared string carries
// the result between them.
void AuthService::HashThen(std::string password, Completion done,
                           std::function<AuthOutcome(const std::string&)> then) {
    auto hash = std::make_shared<std::string>();
    // The worker gets its own copy of the hasher: it holds only the cost.
    bool queued = pool.Submit([hasher = hasher, password = std::move(password), hash] { *hash = hasher.Hash(password); },
                              [hash, done, then = std::move(then)] { done(then(*hash)); });
    // Neither lambda runs in this case, so done is still to be called; it was copied into the
    // lambda above, not moved, for this.
    if (!queued) done(Busy());
}

void AuthService::Login(const Json& request, const Json& data, Completion done) {
    auto phone = TextField(request, "userName", 32);
    auto password = TextField(request, "password", kMaxPasswordBytes);
    if (!phone || !password) return done(Malformed());
    AuthOutcome refused;
    if (VersionRefused(data, refused)) return done(refused);
    auto player = players.FindByPhone(*phone);
    if (!player) return done(Action("PHONE"));
    // Asked before hashing, so a locked number takes no place in the pool.
    if (guard.IsLocked(*phone)) return done(Details("LOCKED"));
    auto verified = std::make_shared<bool>(false);
    // Takes the data by value, because the caller's request is gone by the time this runs.
    auto finish = [this, phone = *phone, data, verified, done, playerId = player->id] {
        // Failures that came back while this one hashed may have locked the number since, and
        // the record (a block) may have changed.
        if (guard.IsLocked(phone)) return done(Details("LOCKED"));
        // RecordFailure tells whether this failure locked the number, so the attempt that reaches
        // the limit already hears LOCKED.
        if (!*verified) return done(guard.RecordFailure(phone) ? Details("LOCKED") : Details("UNRECOGNISED"));
        auto current = players.FindById(playerId);
        if (!current) return done(Action("PHONE"));
        store::PlayerRecord& account = *current;
        // A block is reported only after the password has matched.
        if (account.status == store::kStatusBlocked) return done(Action("BLOCK"));
        std::string deviceId = TextField(data, "device_id", kMaxTextBytes).value_or("");
        // Comes before the writes, so a login refused here leaves the failure count, the stored
        // device and the push registration as they were.
        if (sessions.InGameElsewhere(account.id, deviceId)) return done(Action("INPLAY"));

        guard.Clear(phone);
        players.SetDeviceId(account.id, deviceId);
        std::string pushToken = TextField(data, "push_token", 4096).value_or("");
        if (!pushToken.empty()) media.RegisterPush(account.id, "", pushToken, deviceId, clock.NowMs());
        // The record was read before SetDeviceId, so the copy that goes into the answer is brought
        // up to date by hand.
        account.deviceId = deviceId;
        AuthOutcome outcome;
        outcome.playerId = account.id;
        outcome.scriptData["PlayerData"] = store::OwnRecord(account, store::RecordView::Login);
        done(std::move(outcome));
    };
    bool queued = pool.Submit(
        [hasher = hasher, hash = player->passwordHash, password = *password, verified] {
            *verified = hasher.Verify(hash, password);
        },
        std::move(finish));
    // finish took its own copy of done, so this one can still be called.
    if (!queued) done(Busy());
}

AuthOutcome AuthService::Recover(const Json& request, const Json& data, const RequestOrigin& origin) {
    auto phone = PhoneOf(request, data, "phone_num");
    if (!phone) return Malformed();
    if (!players.FindByPhone(*phone)) return Action("PHONE");
    // Reset must pass the same purpose word to Check; registration uses another.
    if (otp.Issue(*phone, "reset", origin) == OtpSend::RateLimited) return Action("LIMIT");
    return Action("complete");
}

void AuthService::Reset(const Json& request, const Json& data, Completion done) {
    auto phone = PhoneOf(request, data, "phone_num");
    auto password = TextField(data, "password", kMaxPasswordBytes);
    auto code = TextField(data, "otp", 16);
    if (!phone || !password || !code) return done(Malformed());
    auto player = players.FindByPhone(*phone);
    if (!player) return done(Action("PHONE"));
    // Like the room test below, this runs before the code is checked, so a password that breaks
    // the rule does not cost the player the code.
    if (!MeetsPasswordRule(*password)) return done(Action("PASSWORD"));
    // Refused before the code is used up, so the player can try again with the same code.
    if (!pool.HasRoom()) return done(Busy());
    if (otp.Check(*phone, "reset", *code) != OtpCheck::Ok) return done(Action("OTP"));
    HashThen(*password, std::move(done), [this, playerId = player->id](const std::string& hash) {
        players.SetPasswordHash(playerId, hash);
        // Whoever knew the old password may hold a session or a resume token: both end here.
        store::ResumeTokens(db).Revoke(playerId);
        sessions.EndSessionOf(playerId);
        return Action("complete");
    });
}

void AuthService::Register(const Json& request, const RequestOrigin& origin, Completion done) {
    const Json& data = ScriptData(request);
    auto action = TextField(data, "action", 64);
    if (!action) return done(Malformed());
    if (*action == "otpRequest") return done(RequestRegistrationOtp(data, origin));
    if (*action == "registerRequest") return CreateAccount(request, data, std::move(done));
    done(Malformed());
}

AuthOutcome AuthService::RequestRegistrationOtp(const Json& data, const RequestOrigin& origin) {
    auto phone = TextField(data, "PHONE_NUM", 32);
    if (!phone) return Malformed();
    AuthOutcome outcome;
    if (VersionRefused(data, outcome)) return outcome;
    // Spelled "Phone", it means the number already has an account; "PHONE" in login and reset
    // means that it has none.
    if (players.FindByPhone(*phone)) return Action("Phone");
    if (!IsValidPhoneNumber(*phone)) return Action("PHONE_FORMAT");
    if (otp.Issue(*phone, "register", origin) == OtpSend::RateLimited) return Action("LIMIT");
    return Action("complete");
}

void AuthService::CreateAccount(const Json& request, const Json& data, Completion done) {
    auto phone = TextField(data, "PHONE_NUM", 32);
    auto code = TextField(data, "otp", 16);
    auto password = TextField(request, "password", kMaxPasswordBytes);
    store::NewPlayer p;
    auto fullName = TextField(data, "FULL_NAME", kMaxTextBytes);
    auto dob = TextField(data, "DOB", 32);
    auto sex = TextField(data, "SEX", 1);
    if (!phone || !code || !password || !fullName || !dob || !sex || (*sex != "M" && *sex != "F"))
        return done(Malformed());
    if (!IsValidPhoneNumber(*phone)) return done(Action("PHONE_FORMAT"));
    // An existing account is the one failure without an action: the app then offers login.
    if (players.FindByPhone(*phone)) return done(Fail(Json{{"error", "phoneTaken"}}));
    if (!MeetsPasswordRule(*password)) return done(Action("PASSWORD"));
    if (!pool.HasRoom()) return done(Busy());
    if (otp.Check(*phone, "register", *code) != OtpCheck::Ok) return done(Action("OTP"));

    p.phone = *phone;
    p.fullName = *fullName;
    p.dob = *dob;
    p.sex = *sex;
    p.referral = TextField(data, "REFERRAL", 32).value_or("");
    p.email = TextField(data, "EMAIL", kMaxTextBytes).value_or("");
    p.deviceId = TextField(data, "DEVICE", kMaxTextBytes).value_or("");
    // mutable lets the callback put the hash into its own copy of p.
    HashThen(*password, std::move(done), [this, p](const std::string& hash) mutable {
        p.passwordHash = hash;
        auto id = players.Create(p, clock.NowMs());
        // The lookup before the hash may be out of date by now: two registrations for one number
        // can both pass it, and the later one is turned away here.
        if (!id) return Fail(Json{{"error", "phoneTaken"}});
        AuthOutcome outcome;
        // The player id makes the server bind a session, so registering also logs in.
        outcome.playerId = *id;
        outcome.scriptData["PlayerID"] = *id;
        return outcome;
    });
}

}  // namespace server::auth
