/*
 * Stores one-time codes, send times, login failures and lockouts as rows keyed by phone. Apart
 * from Prune, a public method runs a single statement on the shared Db. The limits and time
 * windows belong to the caller, which passes the current time or a cutoff in milliseconds. GetOtp
 * returns a code even after its expiry, and LockedUntil returns a lock that has already ended, so
 * the caller has to compare both with its own clock.
 */
#include "server/store/AuthTables.h"

namespace server::store {

// A new code replaces the hash, expiry and remaining tries together, so sending again also resets
// the try count. The upsert needs a unique key on (phone, purpose).
void AuthTables::PutOtp(std::string_view phone, std::string_view purpose, const StoredOtp& otp) {
    db.Prepare(
          "INSERT INTO otps(phone, purpose, code_hash, expires_ms, tries_left) VALUES(?, ?, ?, ?, ?) "
          "ON CONFLICT(phone, purpose) DO UPDATE SET code_hash = excluded.code_hash, "
          "expires_ms = excluded.expires_ms, tries_left = excluded.tries_left")
        .BindAll(phone, purpose, otp.codeHash, otp.expiresMs, otp.triesLeft)
        .Run();
}

std::optional<StoredOtp> AuthTables::GetOtp(std::string_view phone, std::string_view purpose) {
    auto q = db.Prepare("SELECT code_hash, expires_ms, tries_left FROM otps WHERE phone = ? AND purpose = ?");
    q.BindAll(phone, purpose);
    if (!q.Step()) return std::nullopt;
    return StoredOtp{q.Text(0), q.Int(1), static_cast<int>(q.Int(2))};
}

// Stores the count as given instead of decrementing it. Without a matching row nothing changes and
// nothing is reported.
void AuthTables::SetOtpTries(std::string_view phone, std::string_view purpose, int triesLeft) {
    db.Prepare("UPDATE otps SET tries_left = ? WHERE phone = ? AND purpose = ?")
        .BindAll(triesLeft, phone, purpose)
        .Run();
}

void AuthTables::DeleteOtp(std::string_view phone, std::string_view purpose) {
    db.Prepare("DELETE FROM otps WHERE phone = ? AND purpose = ?").BindAll(phone, purpose).Run();
}

void AuthTables::RecordOtpSend(std::string_view phone, std::int64_t nowMs) {
    db.Prepare("INSERT INTO otp_sends(phone, sent_ms) VALUES(?, ?)").BindAll(phone, nowMs).Run();
}

// The SQL must take the phone first and the time second. An ungrouped COUNT(*) yields one row even
// when nothing matches, so the result of Step needs no check.
int AuthTables::CountSince(std::string_view sql, std::string_view phone, std::int64_t sinceMs) {
    auto q = db.Prepare(sql);
    q.BindAll(phone, sinceMs);
    q.Step();
    return static_cast<int>(q.Int(0));
}

int AuthTables::CountOtpSendsSince(std::string_view phone, std::int64_t sinceMs) {
    // The bound is exclusive: with sinceMs 1000, a send at 1000 is not counted and one at 1001 is.
    return CountSince("SELECT COUNT(*) FROM otp_sends WHERE phone = ? AND sent_ms > ?", phone, sinceMs);
}

void AuthTables::RecordLoginFailure(std::string_view phone, std::int64_t nowMs) {
    db.Prepare("INSERT INTO login_failures(phone, at_ms) VALUES(?, ?)").BindAll(phone, nowMs).Run();
}

int AuthTables::CountLoginFailuresSince(std::string_view phone, std::int64_t sinceMs) {
    return CountSince("SELECT COUNT(*) FROM login_failures WHERE phone = ? AND at_ms > ?", phone, sinceMs);
}

void AuthTables::ClearLoginFailures(std::string_view phone) {
    db.Prepare("DELETE FROM login_failures WHERE phone = ?").Bind(1, phone).Run();
}

// The new end time replaces the old one even when it is earlier.
void AuthTables::Lock(std::string_view phone, std::int64_t untilMs) {
    db.Prepare(
          "INSERT INTO lockouts(phone, until_ms) VALUES(?, ?) "
          "ON CONFLICT(phone) DO UPDATE SET until_ms = excluded.until_ms")
        .BindAll(phone, untilMs)
        .Run();
}

std::optional<std::int64_t> AuthTables::LockedUntil(std::string_view phone) {
    auto q = db.Prepare("SELECT until_ms FROM lockouts WHERE phone = ?");
    q.Bind(1, phone);
    if (!q.Step()) return std::nullopt;
    return q.Int(0);
}

// The cutoff is compared with the time of the event in the first two tables and with the end time
// in the last two. It must not be later than the start of the longest window still counted, or the
// counts come out too low.
void AuthTables::Prune(std::int64_t olderThanMs) {
    db.Prepare("DELETE FROM otp_sends WHERE sent_ms <= ?").Bind(1, olderThanMs).Run();
    db.Prepare("DELETE FROM login_failures WHERE at_ms <= ?").Bind(1, olderThanMs).Run();
    db.Prepare("DELETE FROM lockouts WHERE until_ms <= ?").Bind(1, olderThanMs).Run();
    db.Prepare("DELETE FROM otps WHERE expires_ms <= ?").Bind(1, olderThanMs).Run();
}

}  // namespace server::store
