/*
 * Keeps the key file, the one-time codes and the login lockout, with codes, failures and locks
 * held in the AuthTables store and times read from the given clock. Issue stores a keyed hash of a
 * fresh code and hands the code itself to the SMS sender; Check recomputes the hash from the code
 * it is given, so both need the same key, also across a restart. LoginGuard turns recorded
 * failures into a timed lock.
 */
#include "server/auth/Otp.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "server/common/Hash.h"
#include "server/common/Random.h"

namespace server::auth {

std::string LoadOrCreateSecret(const std::filesystem::path& file) {
    constexpr std::size_t kBytes = crypto_generichash_KEYBYTES;
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        std::string key(kBytes, '\0');
        randombytes_buf(key.data(), key.size());
        // Made whole under a temporary name, then linked into place: a crash leaves no short key.
        const std::filesystem::path partial = file.string() + ".part";
        int out = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (out < 0) throw std::runtime_error("cannot create " + partial.string());
        bool written = ::write(out, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(out) == 0;
        ::close(out);
        // link, unlike rename, never replaces a key another process made meanwhile.
        int linked = written ? ::link(partial.c_str(), file.c_str()) : -1;
        // Saved before unlink can overwrite errno. EEXIST is no failure: another process linked
        // its key first, and the open below reads that one.
        int linkError = errno;
        ::unlink(partial.c_str());
        if (!written || (linked != 0 && linkError != EEXIST)) throw std::runtime_error("cannot write " + file.string());
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0) throw std::runtime_error("cannot open " + file.string());
    // One byte longer than a key, so that a file that is too long shows: 33 bytes read instead of
    // 32 are refused like a short key.
    std::string key(kBytes + 1, '\0');
    ssize_t got = ::read(fd, key.data(), key.size());
    // A key copied in by hand keeps no wider rights than the server's own.
    bool narrowed = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    ::close(fd);
    if (!narrowed) throw std::runtime_error("cannot restrict " + file.string() + " to its owner");
    if (got != static_cast<ssize_t>(kBytes)) throw std::runtime_error(file.string() + " is not a key of this server");
    key.resize(kBytes);
    return key;
}

OtpService::OtpService(store::AuthTables& t, SmsSender& s, const Clock& c, std::string key, OtpRules r)
    : tables(t),
      sms(s),
      clock(c),
      secret(std::move(key)),
      rules(r),
      perConnection(rules.maxSendsPerConnection, rules.sendWindowMs),
      perAddress(rules.maxSendsPerAddress, rules.sendWindowMs) {
    if (secret.size() < crypto_generichash_KEYBYTES_MIN || secret.size() > crypto_generichash_KEYBYTES_MAX)
        throw std::invalid_argument("the code hash key must be 16 to 64 bytes");
}

// The newlines keep the parts apart, so no digits can shift between phone and code. Purpose and
// phone are hashed in, so a code issued for "register" does not match under "reset".
std::string OtpService::HashCode(std::string_view phone, std::string_view purpose, std::string_view code) const {
    return HashHex(std::string(purpose) + '\n' + std::string(phone) + '\n' + std::string(code), secret);
}

OtpSend OtpService::Issue(std::string_view phone, std::string_view purpose, const RequestOrigin& origin) {
    std::int64_t now = clock.NowMs();
    // The count takes no purpose, so all purposes share it: by default three sends in 15 minutes
    // pass and a fourth is refused.
    if (tables.CountOtpSendsSince(phone, now - rules.sendWindowMs) >= rules.maxSendsPerWindow)
        return OtpSend::RateLimited;
    const bool connectionRoom = origin.connection.empty() || perConnection.Allows(origin.connection, now);
    if (!connectionRoom || (!origin.address.empty() && !perAddress.Allows(origin.address, now)))
        return OtpSend::RateLimited;
    // Recorded only once every limit has agreed, so a refused request uses up no allowance.
    if (!origin.connection.empty()) perConnection.Record(origin.connection, now);
    if (!origin.address.empty()) perAddress.Record(origin.address, now);
    std::string code = RandomDigits(static_cast<std::size_t>(rules.digits));
    tables.PutOtp(phone, purpose, {HashCode(phone, purpose, code), now + rules.lifetimeMs, rules.maxTries});
    tables.RecordOtpSend(phone, now);
    sms.Send(phone, "Your Tarmolin code is " + code);
    return OtpSend::Sent;
}

OtpCheck OtpService::Check(std::string_view phone, std::string_view purpose, std::string_view code) {
    auto stored = tables.GetOtp(phone, purpose);
    if (!stored || stored->triesLeft <= 0) return OtpCheck::Missing;
    // The end is exclusive: a code issued at 0 with the default lifetime is already expired at
    // 300000.
    if (clock.NowMs() >= stored->expiresMs) {
        tables.DeleteOtp(phone, purpose);
        return OtpCheck::Expired;
    }
    std::string hash = HashCode(phone, purpose, code);
    // The sizes are compared first because sodium_memcmp reads hash.size() bytes from both; its
    // time does not depend on where they differ.
    if (stored->codeHash.size() == hash.size() &&
        sodium_memcmp(hash.data(), stored->codeHash.data(), hash.size()) == 0) {
        tables.DeleteOtp(phone, purpose);
        return OtpCheck::Ok;
    }
    // With the default five tries, four wrong codes count down from 5 to 1 and the fifth deletes
    // the code, after which Check answers Missing.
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
    // Counted after recording, so the current failure is included: by default the fifth within 15
    // minutes locks the number for an hour.
    if (tables.CountLoginFailuresSince(phone, now - rules.failureWindowMs) < rules.maxFailures) return false;
    tables.Lock(phone, now + rules.lockMs);
    // The hour starts afresh: failures before the lock do not count toward the next one.
    tables.ClearLoginFailures(phone);
    return true;
}

void LoginGuard::Clear(std::string_view phone) { tables.ClearLoginFailures(phone); }

}  // namespace server::auth
