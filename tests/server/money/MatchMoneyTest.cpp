/*
 * Checks the money of a match on a real SQLite file: stakes are debited, then paid out by a
 * settlement or given back by a cancel or by recovery. A test first creates its players, then
 * calls Match, which seats all players made so far, and then drives MatchMoney by match ID.
 * TearDown compares each player's balances with the sum of the ledger rows, so a move that changes
 * one without the other fails the test that made it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "server/common/Random.h"
#include "server/money/MatchMoney.h"
#include "server/store/Migrations.h"
#include "server/store/Players.h"

namespace server::money {
namespace {

using store::Currency;

class MatchMoneyTest : public ::testing::Test {
protected:
    void SetUp() override {
        file = std::filesystem::temp_directory_path() / ("tarmolin-money-" + RandomHex(6) + ".sqlite");
        db = std::make_unique<store::Db>(file);
        store::Migrate(*db, store::ServerMigrations());
        money = std::make_unique<MatchMoney>(*db, clock);
    }
    void TearDown() override {
        store::Ledger ledger(*db);
        for (const auto& id : ids) {
            EXPECT_EQ(ledger.BalancesOf(id).coins, ledger.SumOfRows(id, Currency::Coin));
            EXPECT_EQ(ledger.BalancesOf(id).cash, ledger.SumOfRows(id, Currency::Cash));
        }
        money.reset();
        db.reset();
        // SQLite may leave the -wal and -shm files beside the database. Removing one that does not
        // exist is no error.
        for (auto suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
    }
    // The opening balance is booked as a deposit, so that the comparison in TearDown holds from
    // the start; zero amounts get no row. The phone number takes the count of players so far,
    // which keeps it unique within a test.
    std::string Player(std::int64_t coins, std::int64_t cash) {
        store::NewPlayer p;
        p.phone = "234" + std::to_string(ids.size());
        p.passwordHash = "x";
        std::string id = *store::Players(*db).Create(p, 1);
        std::vector<store::LedgerEntry> entries;
        if (coins) entries.push_back({id, Currency::Coin, coins});
        if (cash) entries.push_back({id, Currency::Cash, cash});
        if (!entries.empty()) store::Ledger(*db).Book(entries, "deposit", 1);
        ids.push_back(id);
        return id;
    }
    store::Balances Of(const std::string& id) { return store::Ledger(*db).BalancesOf(id); }
    void Match(const std::string& matchId, std::int64_t stake) {
        std::vector<MatchMoney::Seat> seats;
        // Seats are numbered from 1 in the order the players were created.
        for (std::size_t i = 0; i < ids.size(); ++i) seats.push_back({ids[i], static_cast<std::uint32_t>(i + 1)});
        money->Record(matchId, "WHOT_2", "", stake, seats);
    }

    std::filesystem::path file;
    std::unique_ptr<store::Db> db;
    ManualClock clock;
    std::unique_ptr<MatchMoney> money;
    std::vector<std::string> ids;
};

TEST_F(MatchMoneyTest, StakesTakeCoinsFirstThenCashAndComeBackTheSameWayOnCancel) {
    auto a = Player(30, 500);
    auto b = Player(1000, 0);
    Match("M1", 100);
    auto start = money->DebitStakes("M1");
    ASSERT_TRUE(start.started);
    // The stake of 100 takes all 30 coins and the other 70 from cash: 500 - 70 = 430.
    EXPECT_EQ(Of(a).coins, 0);
    EXPECT_EQ(Of(a).cash, 430);
    EXPECT_EQ(Of(b).coins, 900);
    EXPECT_FALSE(money->DebitStakes("M1").started);  // a second start takes nothing more
    EXPECT_EQ(money->Cancel("M1").size(), 2u);
    EXPECT_TRUE(money->Cancel("M1").empty());
    EXPECT_EQ(Of(a).coins, 30);
    EXPECT_EQ(Of(a).cash, 500);
    EXPECT_EQ(Of(b).coins, 1000);
    EXPECT_EQ(money->State("M1"), "CANCELLED");
}

TEST_F(MatchMoneyTest, OneShortBalanceTakesNothingFromAnyone) {
    auto a = Player(1000, 0);
    auto b = Player(60, 30);
    Match("M1", 100);
    auto start = money->DebitStakes("M1");
    EXPECT_FALSE(start.started);
    EXPECT_EQ(start.refusedPlayer, b);
    EXPECT_EQ(Of(a).coins, 1000);
    // 60 + 30 = 90 is short of 100 even with both currencies, and the other player, who could pay,
    // keeps the full 1000.
    EXPECT_EQ(Of(b).coins + Of(b).cash, 90);
    EXPECT_EQ(money->State("M1"), "FORMED");
}

TEST_F(MatchMoneyTest, ASettlementPaysCashOnceAndNeverBeyondThePot) {
    auto a = Player(100, 0);
    auto b = Player(100, 0);
    Match("M1", 100);
    ASSERT_TRUE(money->DebitStakes("M1").started);
    // The pot is 2 x 100 = 200, so 201 is one too many. Neither refused call ends the match, as
    // the valid settlement below still goes through.
    EXPECT_THROW(money->Settle("M1", {{a, 1, 201}}), std::invalid_argument);
    EXPECT_THROW(money->Settle("M1", {{"stranger", 1, 10}}), std::invalid_argument);
    auto paid = money->Settle("M1", {{a, 1, 170}});
    EXPECT_TRUE(paid.settled);
    ASSERT_EQ(paid.moved.size(), 1u);
    EXPECT_EQ(paid.moved[0].balances.cash, 170);
    auto again = money->Settle("M1", {{a, 1, 170}});
    EXPECT_FALSE(again.settled);
    EXPECT_TRUE(again.alreadyDone);
    EXPECT_TRUE(money->Cancel("M1").empty());  // a settled match refunds nothing
    EXPECT_EQ(Of(a).cash, 170);
    EXPECT_EQ(Of(b).coins + Of(b).cash, 0);
}

TEST_F(MatchMoneyTest, ACrashInsideTheSettlementRollsItBackAndRecoveryRefunds) {
    auto a = Player(100, 0);
    auto b = Player(100, 0);
    Match("M1", 100);
    ASSERT_TRUE(money->DebitStakes("M1").started);
    // The hook throws from within Settle. The state and balance checked next show that nothing of
    // the settlement stayed behind.
    money->SetSettlementHook([] { throw std::runtime_error("power cut"); });
    EXPECT_THROW(money->Settle("M1", {{a, 1, 170}}), std::runtime_error);
    EXPECT_EQ(money->State("M1"), "STARTED");
    EXPECT_EQ(Of(a).cash, 0);
    // The result counts matches, not the two players refunded. The second call finds nothing left
    // to recover.
    EXPECT_EQ(money->RecoverUnfinished(), 1);
    EXPECT_EQ(Of(a).coins, 100);
    EXPECT_EQ(Of(b).coins, 100);
    EXPECT_EQ(money->RecoverUnfinished(), 0);
}

}  // namespace
}  // namespace server::money
