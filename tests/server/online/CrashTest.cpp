// The program killed inside a settlement: after a restart every balance equals its ledger, the
// interrupted match has given its stakes back, and the match paid before is not paid again.
#include <gtest/gtest.h>

#include <csignal>

#include <filesystem>
#include <thread>

#include <boost/asio.hpp>

#include "platform/backend/Matchmaking.h"
#include "platform/backend/RealtimeSession.h"
#include "platform/backend/Requests.h"
#include "protocol/Matchmaking.h"
#include "protocol/Messages.h"
#include "server/auth/PasswordHasher.h"
#include "server/common/Random.h"
#include "server/money/MatchMoney.h"
#include "tests/server/support/TestPotScript.h"
#include "server/store/Ledger.h"
#include "server/store/Migrations.h"
#include "server/store/Players.h"
#include "tests/support/ServerProcess.h"

namespace {

// One logged-in player with what its callbacks have collected. The callbacks keep a plain pointer
// to the Seat, so it must not move in memory; that is why seats are held by unique_ptr. The
// subscription is declared after the client and so ends before it.
struct Seat {
    std::string id;
    std::unique_ptr<backend::Client> client;
    std::vector<backend::Data> found;
    backend::ListenerList<const backend::Data&>::Subscription subscription;
    std::unique_ptr<backend::RealtimeSession> rt;
    std::vector<backend::RtPacket> packets;
};

class CrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = std::filesystem::temp_directory_path() / ("tarmolin-crash-" + server::RandomHex(6));
        std::filesystem::create_directories(dataDir);
        // The accounts are written straight into the file the server will open, so the name must
        // match the server's. This connection closes when SetUp returns, before the program
        // starts.
        server::store::Db db(dataDir / "tarmolin.sqlite");
        server::store::Migrate(db, server::store::ServerMigrations());
        for (int i = 0; i < 2; ++i) {
            server::store::NewPlayer p;
            p.phone = "2348070000" + std::to_string(i);
            // The program checks this hash when LogIn sends the password, so it has to be a real
            // one.
            p.passwordHash = server::auth::PasswordHasher({1, 8 * 1024}).Hash("abc123");
            p.nickName = "crash" + std::to_string(i);
            ids.push_back(*server::store::Players(db).Create(p, 1));
            // Booked through the ledger and not set directly, because the test ends by comparing
            // balances with ledger rows.
            server::store::LedgerEntry deposit{ids.back(), server::store::Currency::Coin, 1000};
            server::store::Ledger(db).Book({&deposit, 1}, "test deposit", 1);
        }
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    // The server is another process, so this loop drives just the test's side: each client, then
    // the io_context. Neither call waits for work, and the short sleep keeps the loop from taking
    // a whole core. After five seconds it returns false and leaves the failure to the caller.
    bool Until(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            for (auto* client : clients) client->Poll();
            io.poll();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return false;
    }

    std::vector<std::unique_ptr<Seat>> LogIn(unsigned short port) {
        std::vector<std::unique_ptr<Seat>> seats;
        for (int i = 0; i < 2; ++i) {
            auto seat = std::make_unique<Seat>();
            seat->id = ids[i];
            backend::Settings settings;
            settings.port = port;
            seat->client = std::make_unique<backend::Client>(io, settings);
            seat->client->Start();
            clients.push_back(seat->client.get());
            // Taken before the unique_ptr is moved into the vector. The move leaves the Seat where
            // it is, so the pointer stays good.
            Seat* s = seat.get();
            seat->subscription = seat->client->Messages(protocol::kMatchFoundMessage).Add([s](const backend::Data& m) {
                s->found.push_back(m);
            });
            bool done = false;
            // A refused login leaves done false, so it shows up as a timeout of the wait below.
            backend::AuthenticationRequest(*seat->client)
                .SetUserName("2348070000" + std::to_string(i))
                .SetPassword("abc123")
                .SetScriptData({{"action", "authenticationRequest"}, {"device_id", "d"}, {"version", "2.24.0"}, {"push_token", ""}})
                .Send([&](const backend::Reply& r) { done = !r.HasErrors(); });
            // EXPECT and not ASSERT, because ASSERT returns without a value and this method has to
            // return the seats.
            EXPECT_TRUE(Until([&] { return done; }));
            seats.push_back(std::move(seat));
        }
        return seats;
    }

    // Matches both seats, starts the session and has the first seat claim the pot.
    void PlayToTheEnd(std::vector<std::unique_ptr<Seat>>& seats) {
        for (auto& s : seats) {
            // Left over from the first round, an old match or start packet would satisfy the waits
            // below at once, and the seats would join the finished match again.
            s->found.clear();
            s->packets.clear();
            bool replied = false;
            backend::MatchmakingRequest(*s->client).SetMatchShortCode("WHOT_2").SetSkill(100).Send(
                [&](const backend::Reply&) { replied = true; });
            ASSERT_TRUE(Until([&] { return replied; }));
        }
        ASSERT_TRUE(Until([&] { return !seats[0]->found.empty() && !seats[1]->found.empty(); }));
        for (auto& s : seats) {
            backend::MatchMessage m(s->found.back());
            s->rt = std::make_unique<backend::RealtimeSession>(io);
            Seat* self = s.get();
            backend::RtHandlers handlers;
            handlers.onPacket = [self](const backend::RtPacket& p) { self->packets.push_back(p); };
            // Host, port and token come from the match message; all three are read without a check
            // and must be present.
            s->rt->Configure(*m.GetHost(), static_cast<std::uint16_t>(*m.GetPort()), *m.GetAccessToken(), handlers);
            s->rt->Connect();
        }
        ASSERT_TRUE(Until([&] { return seats[0]->rt->IsReady() && seats[1]->rt->IsReady(); }));
        for (auto& s : seats) s->rt->Send(105, {}, {0});
        // Looks through all packets and not just the last, since others may have followed op code
        // 100 by the time it is checked.
        auto started = [&](Seat& s) {
            return std::any_of(s.packets.begin(), s.packets.end(), [](const auto& p) { return p.opCode == 100; });
        };
        ASSERT_TRUE(Until([&] { return started(*seats[0]) && started(*seats[1]); }));
        // The claim waits until both seats have seen the start. It is sent without waiting for an
        // answer, as in the second round the program dies while settling it.
        seats[0]->rt->Send(server::testing::TestPotScript::kClaim, {}, {0});
    }

    std::filesystem::path dataDir;
    std::vector<std::string> ids;
    // Plain pointers to clients the seats own. Once the seats are gone, clear this list before the
    // next Until, which would poll through them.
    std::vector<backend::Client*> clients;
    boost::asio::io_context io;
};

TEST_F(CrashTest, KilledInsideTheSecondSettlementLosesNoMoneyAndPaysNothingTwice) {
    std::string firstMatch, secondMatch;
    {
        // The number picks the settlement that kills the program: the first match is paid normally
        // and the second is cut off.
        test_support::ServerProcess program(dataDir, {"--test-script-games", "WHOT", "--test-kill-in-settlement", "2"});
        program.SetProgram(TARMOLIN_TEST_SERVER);
        clients.clear();
        ASSERT_NE(program.Start(), 0);
        auto seats = LogIn(program.ApiPort());
        PlayToTheEnd(seats);
        // The first match has to be settled before the next begins, or the kill would not fall in
        // the second one. The wait is for op code 201 as the latest packet of the seat that did
        // not claim.
        ASSERT_TRUE(Until([&] { return !seats[1]->packets.empty() && seats[1]->packets.back().opCode == 201; }));
        firstMatch = *backend::MatchMessage(seats[0]->found.back()).GetMatchId();
        PlayToTheEnd(seats);
        secondMatch = *backend::MatchMessage(seats[0]->found.back()).GetMatchId();
        int signal = 0;
        // Zero means the program has not been ended by a signal yet, so the assignment doubles as
        // the condition.
        ASSERT_TRUE(Until([&] { return (signal = program.EndedBySignal()) != 0; }));
        // SIGKILL cannot be caught, so no clean-up code of the program runs. What survives is what
        // the database already held.
        EXPECT_EQ(signal, SIGKILL);
        for (auto& s : seats) s->rt->Disconnect();
    }
    clients.clear();
    {
        // Same folder, but without the kill option, so this run gets through its start-up.
        test_support::ServerProcess again(dataDir, {"--test-script-games", "WHOT"});
        again.SetProgram(TARMOLIN_TEST_SERVER);
        ASSERT_NE(again.Start(), 0);  // recovery runs at start-up
    }
    server::store::Db db(dataDir / "tarmolin.sqlite");
    server::store::Ledger ledger(db);
    server::SystemClock clock;
    // Used just to read the states. A match whose settlement was cut off stays STARTED until
    // recovery cancels it, so CANCELLED shows that the restarted program did the work.
    server::money::MatchMoney money(db, clock);
    EXPECT_EQ(money.State(firstMatch), "SETTLED");
    EXPECT_EQ(money.State(secondMatch), "CANCELLED");
    for (const std::string& id : ids) {
        auto b = ledger.BalancesOf(id);
        EXPECT_EQ(b.coins, ledger.SumOfRows(id, server::store::Currency::Coin));
        EXPECT_EQ(b.cash, ledger.SumOfRows(id, server::store::Currency::Cash));
    }
    // First seat: won the first pot once; the second match's stake came back.
    EXPECT_EQ(ledger.BalancesOf(ids[0]).coins + ledger.BalancesOf(ids[0]).cash, 1000 - 100 + 170);
    // The other seat lost its first stake and got the second back: 900, where a missing refund
    // would leave 800.
    EXPECT_EQ(ledger.BalancesOf(ids[1]).coins + ledger.BalancesOf(ids[1]).cash, 1000 - 100);
    auto payouts = db.Prepare("SELECT COUNT(*) FROM match_payouts");
    payouts.Step();
    // The one row belongs to the first match; the settlement that was cut off left none.
    EXPECT_EQ(payouts.Int(0), 1);
}

}  // namespace
