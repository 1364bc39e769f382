// Relay and matchmaking load through one server process: sessions of two and of twenty players
// exchanging heartbeats at the clients' 0.3 s rate (packets relayed per second, p50 and p99 of
// the heartbeat-to-own-echo time), and searches matched per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <thread>

#include <boost/asio.hpp>

#include "platform/backend/RealtimeSession.h"
#include "server/app/Server.h"
#include "server/common/Random.h"
#include "server/match/Matchmaker.h"
#include "server/store/Ledger.h"
#include "server/store/Migrations.h"
#include "server/store/Players.h"

namespace {

using namespace std::chrono;

// Returned ids keep creation order, so callers can address a player by index. The random prefix
// keeps phone numbers from separate calls apart.
std::vector<std::string> MakePlayers(server::store::Db& db, int count, std::int64_t coins) {
    std::vector<std::string> ids;
    const std::string prefix = server::RandomHex(3);
    for (int i = 0; i < count; ++i) {
        server::store::NewPlayer p;
        p.phone = prefix + std::to_string(i);
        p.passwordHash = "x";
        ids.push_back(*server::store::Players(db).Create(p, 1));
        // Coins are given through a ledger booking, passed as a span of one entry, before the id
        // is used by any session or search.
        server::store::LedgerEntry deposit{ids.back(), server::store::Currency::Coin, coins};
        server::store::Ledger(db).Book({&deposit, 1}, "bench", 1);
    }
    return ids;
}

// The packet handler keeps a raw pointer to its seat, so the vector of seats is sized once and
// must not grow afterwards. `sent` holds the send times of heartbeats not yet echoed, oldest
// first.
struct Seat {
    std::unique_ptr<backend::RealtimeSession> rt;
    std::deque<steady_clock::time_point> sent;
    std::string id;
    bool started = false;
};

// Spins without sleeping, since poll() runs only handlers that are ready and returns. The
// condition is tested before the deadline, so one that already holds succeeds whatever the limit.
bool PollUntil(boost::asio::io_context& io, const std::function<bool()>& done, seconds limit = seconds(30)) {
    const auto deadline = steady_clock::now() + limit;
    while (!done()) {
        if (steady_clock::now() > deadline) return false;
        io.poll();
    }
    return true;
}

// Takes a copy, so sorting leaves the caller's order alone. The rank is cut down to a whole index
// with no interpolation: for 200 values and p = 0.99, 0.99 * 199 = 197.01 gives index 197.
double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

// range(0) sessions of range(1) players, heartbeating for two seconds of wall time.
void RelayHeartbeats(benchmark::State& state) {
    const int sessions = static_cast<int>(state.range(0));
    const int size = static_cast<int>(state.range(1));
    const std::string code = size == 2 ? "DICE_2" : "DICE_20";
    auto dataDir = std::filesystem::temp_directory_path() / ("tarmolin-bench-" + server::RandomHex(4));
    server::app::Config config;
    config.dataDir = dataDir;
    // Port 0 lets the system pick free ports; clients learn the relay's from `opened.port`.
    config.port = config.httpPort = config.play.relayPort = 0;
    config.play.reconnectWindowMs = 600000;
    server::SystemClock clock;
    // Clients and server share one loop, so the figures are those of one thread doing the
    // relay's work plus the clients' (which is small beside the fan-out).
    boost::asio::io_context io;
    auto server = std::make_unique<server::app::Server>(io, config, clock);
    auto ids = MakePlayers(server->Database(), sessions * size, 1000000);
    std::vector<Seat> seats(ids.size());
    std::int64_t delivered = 0;
    std::vector<double> latencies;
    for (int s = 0; s < sessions; ++s) {
        server::match::FoundMatch found{code, "", *server::match::ParseShortCode(code), 100, {}};
        // Session s owns the block of ids starting at s * size, and seats and tokens follow the
        // same order: with size 20, player 4 of session 3 is id and seat 64.
        for (int i = 0; i < size; ++i) found.players.push_back({ids[s * size + i], ""});
        auto opened = server->Online().Relay().Open(found);
        for (int i = 0; i < size; ++i) {
            Seat* seat = &seats[s * size + i];
            seat->id = ids[s * size + i];
            seat->rt = std::make_unique<backend::RealtimeSession>(io);
            backend::RtHandlers handlers;
            handlers.onPacket = [seat, &delivered, &latencies](const backend::RtPacket& packet) {
                ++delivered;
                if (packet.opCode == 100) seat->started = true;
                // Only the sender's own echo is timed. Matching it to the front of `sent` relies
                // on echoes arriving in the order the heartbeats were sent.
                if (packet.opCode == 101 && packet.data.GetString(3) == seat->id && !seat->sent.empty()) {
                    latencies.push_back(duration<double, std::micro>(steady_clock::now() - seat->sent.front()).count());
                    seat->sent.pop_front();
                }
            };
            seat->rt->Configure("127.0.0.1", opened.port, opened.tokens[i], handlers);
            seat->rt->Connect();
        }
    }
    // Every client must be ready before any sends 105; the second wait then ends once each seat
    // has received opcode 100.
    bool ok = PollUntil(io, [&] { return std::all_of(seats.begin(), seats.end(), [](const Seat& s) { return s.rt->IsReady(); }); });
    for (Seat& seat : seats) seat.rt->Send(105, {}, {0});
    ok = ok && PollUntil(io, [&] { return std::all_of(seats.begin(), seats.end(), [](const Seat& s) { return s.started; }); });
    if (!ok) {
        state.SkipWithError("sessions did not start");
        return;
    }
    // Drops the packets of the start-up phase from the rate. Latencies need no reset, as nothing
    // is put in `sent` before the loop.
    delivered = 0;
    const auto period = milliseconds(300);
    for (auto _ : state) {
        const auto begin = steady_clock::now();
        std::vector<steady_clock::time_point> next(seats.size());
        // Spreads first heartbeats over one period to avoid bursts: with 400 seats, seat 100
        // starts at 300 * 100 / 400 = 75 ms.
        for (std::size_t i = 0; i < seats.size(); ++i) next[i] = begin + period * static_cast<int>(i) / static_cast<int>(seats.size());
        while (steady_clock::now() - begin < seconds(2)) {
            const auto now = steady_clock::now();
            for (std::size_t i = 0; i < seats.size(); ++i) {
                if (now < next[i]) continue;
                // Advancing from the due time, not from now, keeps the average rate when a pass
                // runs late.
                next[i] += period;
                // Reads the clock afresh, so time spent on earlier seats in this pass is not
                // counted as latency.
                seats[i].sent.push_back(steady_clock::now());
                seats[i].rt->Send(101, {}, {0});
            }
            io.poll();
        }
        // Reports the loop's real length, which may slightly exceed two seconds; the packet rate
        // is divided by this, leaving set-up out.
        state.SetIterationTime(duration<double>(steady_clock::now() - begin).count());
    }
    state.counters["packets_per_s"] = benchmark::Counter(static_cast<double>(delivered), benchmark::Counter::kIsRate);
    state.counters["p50_us"] = Percentile(latencies, 0.50);
    state.counters["p99_us"] = Percentile(latencies, 0.99);
    state.counters["clients"] = static_cast<double>(seats.size());
    for (Seat& seat : seats) seat.rt->Disconnect();
    // The server goes before its data folder is deleted, and after the clients have disconnected.
    server.reset();
    std::filesystem::remove_all(dataDir);
}
// Both cases have 400 clients (200 * 2 and 20 * 20) sending at the same rate, so they differ in
// session size alone.
BENCHMARK(RelayHeartbeats)->Args({200, 2})->Args({20, 20})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Reports success for every push without sending anything, as these players have no connections.
class NoPush final : public server::net::PlayerPush {
public:
    bool PushToPlayer(std::string_view, const protocol::Json&) override { return true; }
};

// Pairs of searches in one pool: each second search completes a match.
void MatchmakingSearches(benchmark::State& state) {
    auto file = std::filesystem::temp_directory_path() / ("tarmolin-mm-" + server::RandomHex(4) + ".sqlite");
    {
        server::store::Db db(file);
        server::store::Migrate(db, server::store::ServerMigrations());
        auto ids = MakePlayers(db, 1000, 1000000);
        boost::asio::io_context io;
        NoPush push;
        std::int64_t matches = 0;
        // Stands in for opening a real session: it counts the match and returns one dummy token
        // per player. This function never runs `io`, so work merely queued there stays out of the
        // timing.
        server::match::Matchmaker matchmaker(io, db, push, seconds(60), [&](const server::match::FoundMatch& found) {
            ++matches;
            return server::match::OpenedMatch{"M0", "127.0.0.1", 1, std::vector<std::string>(found.players.size(), "t")};
        });
        const protocol::Json data = {{"BetAmount", 100}, {"EndCondition", 2}, {"WinAmounts", "170"}};
        std::size_t i = 0;
        for (auto _ : state) {
            for (int k = 0; k < 2; ++k) {
                // Ids are taken in turn and wrap after 1000, so iteration 500 starts again with
                // ids 0 and 1; the even count keeps the pairs the same.
                auto error = matchmaker.Search({ids[i++ % ids.size()], "nick"}, "WHOT_2", "", 100, data);
                if (error) state.SkipWithError(error->c_str());
            }
        }
        // Counts two searches per match made, so a search left without a partner adds nothing.
        state.counters["searches_matched_per_s"] = benchmark::Counter(static_cast<double>(matches * 2), benchmark::Counter::kIsRate);
    }
    // The block above has closed the database by now. SQLite's side files may be absent, which
    // remove() reports by returning false, not by throwing.
    for (auto suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
}
BENCHMARK(MatchmakingSearches);

}  // namespace

BENCHMARK_MAIN();
