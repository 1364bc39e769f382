#include "server/auth/AuthService.h"

#include "server/common/Version.h"
#include "server/store/PlayerJson.h"

namespace server::auth {
namespace {
constexpr std::size_t kMaxPasswordBytes = 128;
constexpr std::size_t kMaxTextBytes = 200;

AuthOutcome Fail(Json errors) {
    AuthOutcome outcome;
    outcome.errors = std::move(errors);
    return outcome;
}

AuthOutcome Action(const char* action) { return Fail(Json{{"action", action}}); }
AuthOutcome Details(const char* details) { return Fail(Json{{"DETAILS", details}}); }
AuthOutcome Malformed() { return Fail(Json{{"error", "malformed"}}); }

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

bool IsValidPhoneNumber(std::string_view phone) {
    if (phone.size() != 11 || phone[0] != '0' || (phone[1] != '7' && phone[1] != '8' && phone[1] != '9')) return false;
    for (char c : phone)
        if (c < '0' || c > '9') return false;
    return true;
}

AuthService::AuthService(store::Db& database, const Clock& c, SmsSender& sms, const LiveSessionView& live,
                         AuthSettings s)
    : db(database),
      clock(c),
      players(database),
      media(database),
      tables(database),
      sessions(live),
      settings(std::move(s)),
      hasher(settings.hashCost),
      otp(tables, sms, c, settings.otp),
      guard(tables, c, settings.lockout) {}

bool AuthService::VersionRefused(const Json& data, AuthOutcome& outcome) const {
    auto version = TextField(data, "version", 32);
    if (version && !IsOlderVersion(*version, settings.requiredVersion)) return false;
    outcome = Fail(Json{{"action", "Version"}, {"Version", settings.requiredVersion}});
    return true;
}

AuthOutcome AuthService::Authenticate(const Json& request) {
    const Json& data = ScriptData(request);
    auto action = TextField(data, "action", 64);
    if (!action) return Malformed();
    if (*action == "authenticationRequest") return Login(request, data);
    if (*action == "passwordRecoveryRequest") return Recover(request, data);
    if (*action == "resetPasswordRequest") return Reset(request, data);
    return Malformed();
}

AuthOutcome AuthService::Login(const Json& request, const Json& data) {
    auto phone = TextField(request, "userName", 32);
    auto password = TextField(request, "password", kMaxPasswordBytes);
    if (!phone || !password) return Malformed();
    AuthOutcome outcome;
    if (VersionRefused(data, outcome)) return outcome;
    auto player = players.FindByPhone(*phone);
    if (!player) return Action("PHONE");
    if (guard.IsLocked(*phone)) return Details("LOCKED");
    if (!hasher.Verify(player->passwordHash, *password)) {
        return guard.RecordFailure(*phone) ? Details("LOCKED") : Details("UNRECOGNISED");
    }
    if (player->status == store::kStatusBlocked) return Action("BLOCK");
    std::string deviceId = TextField(data, "device_id", kMaxTextBytes).value_or("");
    if (sessions.InGameElsewhere(player->id, deviceId)) return Action("INPLAY");

    guard.Clear(*phone);
    players.SetDeviceId(player->id, deviceId);
    std::string pushToken = TextField(data, "push_token", 4096).value_or("");
    if (!pushToken.empty()) media.RegisterPush(player->id, "", pushToken, deviceId, clock.NowMs());
    player->deviceId = deviceId;
    outcome.playerId = player->id;
    outcome.scriptData["PlayerData"] = store::OwnRecord(*player, store::RecordView::Login);
    return outcome;
}

AuthOutcome AuthService::Recover(const Json& request, const Json& data) {
    auto phone = PhoneOf(request, data, "phone_num");
    if (!phone) return Malformed();
    if (!players.FindByPhone(*phone)) return Action("PHONE");
    if (otp.Issue(*phone, "reset") == OtpSend::RateLimited) return Action("LIMIT");
    return Action("complete");
}

AuthOutcome AuthService::Reset(const Json& request, const Json& data) {
    auto phone = PhoneOf(request, data, "phone_num");
    auto password = TextField(data, "password", kMaxPasswordBytes);
    auto code = TextField(data, "otp", 16);
    if (!phone || !password || !code) return Malformed();
    auto player = players.FindByPhone(*phone);
    if (!player) return Action("PHONE");
    if (!MeetsPasswordRule(*password)) return Action("PASSWORD");
    if (otp.Check(*phone, "reset", *code) != OtpCheck::Ok) return Action("OTP");
    players.SetPasswordHash(player->id, hasher.Hash(*password));
    return Action("complete");
}

AuthOutcome AuthService::Register(const Json& request) {
    const Json& data = ScriptData(request);
    auto action = TextField(data, "action", 64);
    if (!action) return Malformed();
    if (*action == "otpRequest") return RequestRegistrationOtp(data);
    if (*action == "registerRequest") return CreateAccount(request, data);
    return Malformed();
}

AuthOutcome AuthService::RequestRegistrationOtp(const Json& data) {
    auto phone = TextField(data, "PHONE_NUM", 32);
    if (!phone) return Malformed();
    AuthOutcome outcome;
    if (VersionRefused(data, outcome)) return outcome;
    if (players.FindByPhone(*phone)) return Action("Phone");
    if (!IsValidPhoneNumber(*phone)) return Action("PHONE_FORMAT");
    if (otp.Issue(*phone, "register") == OtpSend::RateLimited) return Action("LIMIT");
    return Action("complete");
}

AuthOutcome AuthService::CreateAccount(const Json& request, const Json& data) {
    auto phone = TextField(data, "PHONE_NUM", 32);
    auto code = TextField(data, "otp", 16);
    auto password = TextField(request, "password", kMaxPasswordBytes);
    store::NewPlayer p;
    auto fullName = TextField(data, "FULL_NAME", kMaxTextBytes);
    auto dob = TextField(data, "DOB", 32);
    auto sex = TextField(data, "SEX", 1);
    if (!phone || !code || !password || !fullName || !dob || !sex || (*sex != "M" && *sex != "F")) return Malformed();
    if (!IsValidPhoneNumber(*phone)) return Action("PHONE_FORMAT");
    // An existing account is the one failure without an action: the app then offers login.
    if (players.FindByPhone(*phone)) return Fail(Json{{"error", "phoneTaken"}});
    if (!MeetsPasswordRule(*password)) return Action("PASSWORD");
    if (otp.Check(*phone, "register", *code) != OtpCheck::Ok) return Action("OTP");

    p.phone = *phone;
    p.passwordHash = hasher.Hash(*password);
    p.fullName = *fullName;
    p.dob = *dob;
    p.sex = *sex;
    p.referral = TextField(data, "REFERRAL", 32).value_or("");
    p.email = TextField(data, "EMAIL", kMaxTextBytes).value_or("");
    p.deviceId = TextField(data, "DEVICE", kMaxTextBytes).value_or("");
    auto id = players.Create(p, clock.NowMs());
    if (!id) return Fail(Json{{"error", "phoneTaken"}});
    AuthOutcome outcome;
    outcome.playerId = *id;
    outcome.scriptData["PlayerID"] = *id;
    return outcome;
}

}  // namespace server::auth
