/*
 * Creates and redeems vouchers, and keeps the deposit account of each assigned player. A voucher
 * is found by the hash of its code, and redeeming it books a ledger credit and marks the row
 * inside one transaction, so both last or neither does. Table constraints decide the collisions,
 * which arrive here as ConstraintError.
 */
#include "server/store/Vouchers.h"

#include "server/common/Hash.h"
#include "server/common/Random.h"
#include "server/store/Ledger.h"

namespace server::store {
namespace {
constexpr std::size_t kPinDigits = 16;
}  // namespace

NewVoucher Vouchers::Create(std::int64_t amount, std::int64_t nowMs) {
    for (;;) {
        NewVoucher voucher{RandomDigits(kPinDigits), RandomHex(6)};
        try {
            db.Prepare("INSERT INTO vouchers(pin_hash, serial, amount, created_ms) VALUES(?, ?, ?, ?)")
                .BindAll(HashHex(voucher.pin), voucher.serial, amount, nowMs)
                .Run();
            // The caller must take the plain code from here, since it cannot be read back from the
            // stored hash.
            return voucher;
        } catch (const ConstraintError&) {
            // The table's CHECK refuses an amount of zero or less on every draw, so this error is
            // passed on; retrying would never end.
            if (amount <= 0) throw;
            // A code or serial collided with an existing one: draw again.
        }
    }
}

std::optional<VoucherRecord> Vouchers::Find(std::string_view pin) {
    auto q = db.Prepare("SELECT serial, amount, COALESCE(used_by, '') FROM vouchers WHERE pin_hash = ?");
    q.Bind(1, HashHex(pin));
    if (!q.Step()) return std::nullopt;
    return VoucherRecord{q.Text(0), q.Int(1), q.Text(2)};
}

RedeemOutcome Vouchers::Redeem(std::string_view pin, std::string_view playerId, std::int64_t nowMs) {
    RedeemOutcome outcome;
    // Each return before Commit rolls back whatever was booked. For a voucher of 500, the first
    // call books +500 coins, marks the row and commits; a second call finds usedBy filled and
    // books nothing.
    Transaction tx(db);
    auto voucher = Find(pin);
    // The outcome still has its default result here, Unknown.
    if (!voucher) return outcome;
    outcome.voucher = *voucher;
    if (!voucher->usedBy.empty()) {
        outcome.result = Redemption::AlreadyUsed;
        return outcome;
    }
    const LedgerEntry credit{std::string(playerId), Currency::Coin, voucher->amount};
    try {
        outcome.transactionId = Ledger(db).Book({&credit, 1}, "voucher", nowMs);
    } catch (const BookingRefused&) {
        outcome.result = Redemption::Refused;
        return outcome;
    }
    // The guard on used_by makes the mark itself the once-only step, whatever ran before.
    db.Prepare("UPDATE vouchers SET used_by = ?, used_ms = ?, transaction_id = ? WHERE pin_hash = ? AND used_by IS NULL")
        .BindAll(playerId, nowMs, outcome.transactionId, HashHex(pin))
        .Run();
    // The count must be read straight after the UPDATE, before another statement changes it. Zero
    // means that the row was no longer unused.
    if (db.Changes() != 1) {
        outcome.result = Redemption::AlreadyUsed;
        return outcome;  // rolled back with the credit
    }
    tx.Commit();
    outcome.result = Redemption::Credited;
    // The voucher was read before the UPDATE, so its copy needs the new owner filled in.
    outcome.voucher.usedBy = std::string(playerId);
    return outcome;
}

// The conflict branch covers only a player who already has an account, replacing its number and
// bank. A number held by another player still breaks the UNIQUE rule and gives false.
bool TransferAccounts::Assign(std::string_view playerId, std::string_view accountNumber, std::string_view bank) {
    try {
        db.Prepare("INSERT INTO transfer_accounts(player_id, account_number, bank) VALUES(?, ?, ?) "
                   "ON CONFLICT(player_id) DO UPDATE SET account_number = excluded.account_number, bank = excluded.bank")
            .BindAll(playerId, accountNumber, bank)
            .Run();
    } catch (const ConstraintError&) {
        return false;
    }
    return true;
}

std::optional<TransferAccount> TransferAccounts::FindByPhone(std::string_view phone) {
    auto q = db.Prepare("SELECT t.account_number, t.bank FROM transfer_accounts t JOIN players p ON p.id = t.player_id "
                        "WHERE p.phone = ?");
    q.Bind(1, phone);
    if (!q.Step()) return std::nullopt;
    return TransferAccount{q.Text(0), q.Text(1)};
}

}  // namespace server::store
