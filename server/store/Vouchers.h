#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/store/Db.h"

namespace server::store {

struct VoucherRecord {
    std::string serial;
    std::int64_t amount = 0;
    std::string usedBy;  // empty while unused
};

struct NewVoucher {
    std::string pin;
    std::string serial;
};

enum class Redemption { Credited, Unknown, AlreadyUsed, Refused };

struct RedeemOutcome {
    Redemption result = Redemption::Unknown;
    VoucherRecord voucher;
    std::string transactionId;
};

// Vouchers by their code. Codes are stored only as a hash, so the table alone redeems nothing.
class Vouchers {
public:
    explicit Vouchers(Db& db) : db(db) {}

    // A fresh random 16-digit code worth amount naira (in coins).
    NewVoucher Create(std::int64_t amount, std::int64_t nowMs);
    std::optional<VoucherRecord> Find(std::string_view pin);
    // Marks the voucher used by the player and credits its amount through the ledger, in one
    // storage transaction: a voucher already used (by anyone) credits nothing.
    RedeemOutcome Redeem(std::string_view pin, std::string_view playerId, std::int64_t nowMs);

private:
    Db& db;
};

struct TransferAccount {
    std::string accountNumber;
    std::string bank;
};

// The deposit accounts an operator assigned to players.
class TransferAccounts {
public:
    explicit TransferAccounts(Db& db) : db(db) {}
    // False when the player is unknown or the account number belongs to another player.
    bool Assign(std::string_view playerId, std::string_view accountNumber, std::string_view bank);
    std::optional<TransferAccount> FindByPhone(std::string_view phone);

private:
    Db& db;
};

}  // namespace server::store
