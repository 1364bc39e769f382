/*
 * Checks the ledger's bookkeeping on a fresh database file with two players. Bookings go through
 * Ledger::Book, and the resulting balances are compared both with expected numbers and with the
 * sum of the ledger's rows. Refused bookings must leave nothing behind, whether they stand alone
 * or run inside a caller's transaction. The last test reads SQLite's synchronous level before,
 * during and after transactions.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "server/common/Random.h"
#include "server/store/Ledger.h"
#include "server/store/Migrations.h"
#include "server/store/Players.h"

namespace server::store {
namespace {

class LedgerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("tarmolin-ledger-" + RandomHex(6));
        std::filesystem::create_directories(dir);
        db = std::make_unique<Db>(dir / "db.sqlite");
        Migrate(*db, ServerMigrations());
        NewPlayer p;
        p.phone = "08030000001";
        p.passwordHash = "h";
        alice = *Players(*db).Create(p, 1);
        // The same record is reused for the second player; the phone has to change because it is
        // unique.
        p.phone = "08030000002";
        bob = *Players(*db).Create(p, 1);
    }
    void TearDown() override {
        // The database is closed before its directory is deleted.
        db.reset();
        std::filesystem::remove_all(dir);
    }
    // A balance is stored with the player and also follows from the ledger rows. Both must agree
    // after a booking, and equally after a refused one.
    void ExpectBalanceIsSumOfRows(const std::string& id) {
        Ledger ledger(*db);
        Balances b = ledger.BalancesOf(id);
        EXPECT_EQ(b.coins, ledger.SumOfRows(id, Currency::Coin));
        EXPECT_EQ(b.cash, ledger.SumOfRows(id, Currency::Cash));
    }

    std::filesystem::path dir;
    std::unique_ptr<Db> db;
    std::string alice, bob;
};

TEST_F(LedgerTest, CreditsAndDebitsMoveBalances) {
    Ledger ledger(*db);
    LedgerEntry credit[] = {{alice, Currency::Coin, 500}, {alice, Currency::Cash, 200}};
    std::string t = ledger.Book(credit, "admin", 10);
    EXPECT_FALSE(t.empty());
    LedgerEntry debit[] = {{alice, Currency::Coin, -300}};
    // Each of the two bookings gets an ID of its own.
    EXPECT_NE(ledger.Book(debit, "admin", 11), t);
    Balances b = ledger.BalancesOf(alice);
    // 500 - 300 = 200 coins; the 200 cash is untouched by the coin debit.
    EXPECT_EQ(b.coins, 200);
    EXPECT_EQ(b.cash, 200);
    ExpectBalanceIsSumOfRows(alice);
}

TEST_F(LedgerTest, OverdraftRefusesWholeBooking) {
    Ledger ledger(*db);
    LedgerEntry seed[] = {{alice, Currency::Coin, 100}};
    ledger.Book(seed, "seed", 1);
    // The first row alone would succeed; the second overdraws, so neither may stay.
    LedgerEntry moves[] = {{bob, Currency::Coin, 100}, {alice, Currency::Coin, -101}};
    // Alice holds 100 and the second row takes 101, one too many.
    EXPECT_THROW(ledger.Book(moves, "stake", 2), BookingRefused);
    EXPECT_EQ(ledger.BalancesOf(alice).coins, 100);
    EXPECT_EQ(ledger.BalancesOf(bob).coins, 0);
    ExpectBalanceIsSumOfRows(alice);
    ExpectBalanceIsSumOfRows(bob);
}

TEST_F(LedgerTest, RefusesZeroUnknownPlayerAndDirectNegativeBalance) {
    Ledger ledger(*db);
    LedgerEntry zero[] = {{alice, Currency::Cash, 0}};
    // A row that moves nothing is refused rather than recorded.
    EXPECT_THROW(ledger.Book(zero, "x", 1), BookingRefused);
    LedgerEntry ghost[] = {{"nobody", Currency::Cash, 10}};
    EXPECT_THROW(ledger.Book(ghost, "x", 1), BookingRefused);
    // The store itself refuses a negative balance and a changed history, whatever code tries it.
    LedgerEntry credit[] = {{alice, Currency::Cash, 10}};
    // This booking puts a row in the ledger, so the UPDATE and DELETE below have something to act
    // on.
    ledger.Book(credit, "x", 1);
    EXPECT_THROW(db->Exec("UPDATE players SET cash = -1"), Error);
    EXPECT_THROW(db->Exec("UPDATE ledger SET amount = 99"), Error);
    EXPECT_THROW(db->Exec("DELETE FROM ledger"), Error);
}

TEST_F(LedgerTest, NestedBookingRollsBackWithCaller) {
    Ledger ledger(*db);
    {
        Transaction tx(*db);
        LedgerEntry credit[] = {{alice, Currency::Coin, 50}};
        ledger.Book(credit, "nested", 1);
        LedgerEntry overdraft[] = {{bob, Currency::Coin, -1}};
        // Only the refused booking is undone. Alice's 50 from the earlier one stays visible inside
        // the open transaction.
        EXPECT_THROW(ledger.Book(overdraft, "nested", 1), BookingRefused);
        EXPECT_EQ(ledger.BalancesOf(alice).coins, 50);
        // Not committed: the caller's transaction decides.
    }
    // The transaction left its scope without Commit, so its destructor rolled back the credit
    // although Book had succeeded.
    EXPECT_EQ(ledger.BalancesOf(alice).coins, 0);
}

// Money moves only inside transactions; their commits must reach the disk, not only the WAL
// file's page cache, or a power cut can take back a settled result.
TEST_F(LedgerTest, TransactionsCommitAtFullSyncAndLoneStatementsAtNormal) {
    // Prepares the query anew on each call, so it reads the connection's setting at that moment.
    auto level = [&] {
        auto q = db->Prepare("PRAGMA synchronous");
        q.Step();
        return q.Int(0);
    };
    // The numbers SQLite reports for NORMAL and FULL.
    constexpr std::int64_t kNormal = 1, kFull = 2;
    EXPECT_EQ(level(), kNormal);
    {
        Transaction tx(*db);
        EXPECT_EQ(level(), kFull);
        LedgerEntry credit{alice, Currency::Cash, 10};
        Ledger(*db).Book({&credit, 1}, "prize", 1);
        tx.Commit();
    }
    EXPECT_EQ(level(), kNormal);
    {
        Transaction rolledBack(*db);
        EXPECT_EQ(level(), kFull);
    }
    // The level has to drop back after a rollback as well as after a commit.
    EXPECT_EQ(level(), kNormal);
}

}  // namespace
}  // namespace server::store
