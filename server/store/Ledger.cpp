/*
 * Books money movements as ledger rows and reads balances back. Book draws one transaction ID,
 * opens an Atomic scope and inserts the entries one by one; an exception on the way leaves the
 * scope uncommitted, and its destructor undoes the rows. BalancesOf reads the totals kept on the
 * player, while SumOfRows adds up the ledger itself, so the two can be compared.
 */
#include "server/store/Ledger.h"

#include <optional>

#include "server/common/Random.h"

namespace server::store {
namespace {
// Joins the caller's transaction when there is one, so a booking can be part of a larger
// atomic change (a match result), and opens its own otherwise.
class Atomic {
public:
    // The nesting test must come before the scope opens its own transaction, since InTransaction
    // would be true from then on.
    explicit Atomic(Db& db) : db(db), nested(db.InTransaction()) {
        if (nested) db.Exec("SAVEPOINT ledger_booking");
        else tx.emplace(db);
    }
    // Only the savepoint is handled here; an own transaction is rolled back by the destructor of
    // tx. ROLLBACK TO undoes the rows but keeps the savepoint open, so RELEASE has to follow.
    ~Atomic() {
        if (nested && !committed) {
            try {
                db.Exec("ROLLBACK TO ledger_booking");
                db.Exec("RELEASE ledger_booking");
            } catch (...) {
                // The enclosing transaction is rolled back by its owner anyway.
            }
        }
    }
    void Commit() {
        if (nested) db.Exec("RELEASE ledger_booking");
        else tx->Commit();
        // Set last, so that a failed RELEASE still leads to a rollback.
        committed = true;
    }

private:
    Db& db;
    bool nested;
    bool committed = false;
    std::optional<Transaction> tx;
};
}  // namespace

std::string_view CurrencyName(Currency currency) { return currency == Currency::Coin ? "COIN" : "CASH"; }

std::string Ledger::Book(std::span<const LedgerEntry> entries, std::string_view reason, std::int64_t nowMs) {
    if (entries.empty()) throw BookingRefused("empty booking");
    std::string transactionId = "T" + RandomHex(10);
    Atomic atomic(db);
    for (const LedgerEntry& e : entries) {
        // Entries before this one may already be inserted. With amounts -500 and 0, the first row
        // is written and then undone as the exception leaves the scope.
        if (e.amount == 0) throw BookingRefused("zero amount");
        try {
            db.Prepare(
                  "INSERT INTO ledger(transaction_id, player_id, currency, amount, reason, created_ms) "
                  "VALUES(?, ?, ?, ?, ?, ?)")
                .BindAll(transactionId, e.playerId, CurrencyName(e.currency), e.amount, reason, nowMs)
                .Run();
        } catch (const ConstraintError& error) {
            // Only constraint failures become a refusal; other storage errors pass through
            // unchanged, and the booking is undone either way.
            throw BookingRefused(error.what());
        }
    }
    atomic.Commit();
    return transactionId;
}

// An unknown player gives zero for both balances, just like a player who has nothing.
Balances Ledger::BalancesOf(std::string_view playerId) {
    auto q = db.Prepare("SELECT coins, cash FROM players WHERE id = ?");
    q.Bind(1, playerId);
    if (!q.Step()) return {};
    return {q.Int(0), q.Int(1)};
}

std::int64_t Ledger::SumOfRows(std::string_view playerId, Currency currency) {
    // SUM over no rows is NULL, which COALESCE turns into 0.
    auto q = db.Prepare("SELECT COALESCE(SUM(amount), 0) FROM ledger WHERE player_id = ? AND currency = ?");
    q.BindAll(playerId, CurrencyName(currency));
    q.Step();
    return q.Int(0);
}

}  // namespace server::store
