#pragma once
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "server/store/Db.h"

namespace server::store {

enum class Currency { Coin, Cash };

std::string_view CurrencyName(Currency currency);

struct LedgerEntry {
    std::string playerId;
    Currency currency = Currency::Coin;
    std::int64_t amount = 0;  // naira; positive credits, negative debits
};

struct Balances {
    std::int64_t coins = 0;
    std::int64_t cash = 0;
};

// A booking was refused: a balance would go negative, an amount was zero or the player is
// unknown. Nothing of the booking was applied.
class BookingRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Every money movement goes through Book: its rows are written in one storage transaction (or
// one savepoint of the caller's transaction), so a booking applies whole or not at all. Rows
// change balances through a trigger, so a balance always equals the sum of its rows.
class Ledger {
public:
    explicit Ledger(Db& db) : db(db) {}

    // Returns the transaction ID shared by the booking's rows.
    std::string Book(std::span<const LedgerEntry> entries, std::string_view reason, std::int64_t nowMs);
    Balances BalancesOf(std::string_view playerId);
    std::int64_t SumOfRows(std::string_view playerId, Currency currency);

private:
    Db& db;
};

}  // namespace server::store
