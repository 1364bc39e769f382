#include "server/auth/Otp.h"

#include <sodium.h>

#include "server/common/Hash.h"
#include "server/common/Random.h"

namespace server::auth {

OtpService::OtpService(store::AuthTables& t, SmsSender& s, const Clock& c, OtpRules r)
    : tables(t), sms(s), clock(c), rules(r) {}

std::string OtpService::HashCode(std::string_view phone, std::string_view purpose, std::string_view code) {
    return HashHex(std::string(purpose) + '\n' + std::string(phone) + '\n' + std::string(code));
}

OtpSend OtpService::Issue(std::string_view phone, std::string_view purpose) {
    std::int64_t now = clock.NowMs();
    if (tables.CountOtpSendsSince(phone, now - rules.sendWindowMs) >= rules.maxSendsPerWindow)
        return OtpSend::RateLimited;
    std::string code = RandomDigits(static_cast<std::size_t>(rules.digits));
    tables.PutOtp(phone, purpose, {HashCode(phone, purpose, code), now + rules.lifetimeMs, rules.maxTries});
    tables.RecordOtpSend(phone, now);
    sms.Send(phone, "Your Tarmolin code is " + code);
    return OtpSend::Sent;
}

OtpCheck OtpService::Check(std::string_view phone, std::string_view purpose, std::string_view code) {
    auto stored = tables.GetOtp(phone, purpose);
    if (!stored || stored->triesLeft <= 0) return OtpCheck::Missing;
    if (clock.NowMs() >= stored->expiresMs) {
        tables.DeleteOtp(phone, purpose);
        return OtpCheck::Expired;
    }
    std::string hash = HashCode(phone, purpose, code);
    if (stored->codeHash.size() == hash.size() &&
        sodium_memcmp(hash.data(), stored->codeHash.data(), hash.size()) == 0) {
        tables.DeleteOtp(phone, purpose);
        return OtpCheck::Ok;
    }
    if (stored->triesLeft <= 1) tables.DeleteOtp(phone, purpose);
    else tables.SetOtpTries(phone, purpose, stored->triesLeft - 1);
    return OtpCheck::Wrong;
}

LoginGuard::LoginGuard(store::AuthTables& t, const Clock& c, LockoutRules r) : tables(t), clock(c), rules(r) {}

bool LoginGuard::IsLocked(std::string_view phone) {
    auto until = tables.LockedUntil(phone);
    return until && *until > clock.NowMs();
}

bool LoginGuard::RecordFailure(std::string_view phone) {
    std::int64_t now = clock.NowMs();
    tables.RecordLoginFailure(phone, now);
    if (tables.CountLoginFailuresSince(phone, now - rules.failureWindowMs) < rules.maxFailures) return false;
    tables.Lock(phone, now + rules.lockMs);
    // The hour starts afresh: failures before the lock do not count toward the next one.
    tables.ClearLoginFailures(phone);
    return true;
}

void LoginGuard::Clear(std::string_view phone) { tables.ClearLoginFailures(phone); }

}  // namespace server::auth
