// Cloud-code events answered per second by one server on loopback, with 100 clients each
// keeping one "LOAD_DATA_PLAYER" request in flight, and the p50/p99 time from send to reply.
// Then the time one client waits for its events while others log in without pause, each login
// hashing at the production argon2id cost. The server runs on a thread of its own (its own
// io_context: all server state stays on it); the clients share the benchmark thread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <thread>

#include <boost/asio.hpp>

#include "protocol/Frame.h"
#include "protocol/Messages.h"
#include "server/app/Server.h"
#include "server/auth/PasswordHasher.h"
#include "server/common/Random.h"
#include "server/store/Migrations.h"
#include "server/store/Players.h"

namespace {
using boost::asio::ip::tcp;
using Steady = std::chrono::steady_clock;

constexpr int kClients = 100;

class BenchClient {
public:
    BenchClient(boost::asio::io_context& io, unsigned short port, std::vector<double>& latencies, int& remaining)
        : socket(io), latencies(latencies), remaining(remaining) {
        socket.connect({boost::asio::ip::make_address("127.0.0.1"), port});
        socket.set_option(tcp::no_delay(true));
    }

    void Login(const std::string& phone, std::function<void()> then = [] {}) {
        Write(protocol::MakeAuthenticationRequest(
            "login", phone, "abc123",
            {{"action", "authenticationRequest"}, {"device_id", phone}, {"version", "2.24.0"}, {"push_token", ""}}));
        ReadReply([then](const protocol::Json&) { then(); });
    }

    // Logs in again each time the last login is answered, while `running` holds.
    void LoginAgainAndAgain(const std::string& phone, const bool& running, int& answered) {
        if (!running) return;
        Login(phone, [this, phone, &running, &answered] {
            ++answered;
            LoginAgainAndAgain(phone, running, answered);
        });
    }

    void Run() {
        if (remaining <= 0) return;
        --remaining;
        sentAt = Steady::now();
        Write(protocol::MakeLogEventRequest(std::to_string(++sequence), "LOAD_DATA_PLAYER", protocol::Json::object()));
        ReadReply([this](const protocol::Json&) {
            latencies.push_back(std::chrono::duration<double, std::micro>(Steady::now() - sentAt).count());
            Run();
        });
    }

private:
    void Write(const protocol::Json& message) {
        auto frame = std::make_shared<std::string>(protocol::EncodeJsonFrame(message));
        boost::asio::async_write(socket, boost::asio::buffer(*frame), [frame](boost::system::error_code, std::size_t) {});
    }

    void ReadReply(std::function<void(const protocol::Json&)> done) {
        if (auto message = decoder.Next()) return done(*message);
        socket.async_read_some(boost::asio::buffer(buffer), [this, done](boost::system::error_code error, std::size_t n) {
            if (error) return;
            decoder.Feed(std::string_view(buffer.data(), n));
            ReadReply(done);
        });
    }

    tcp::socket socket;
    protocol::JsonFrameDecoder decoder;
    std::array<char, 16384> buffer{};
    std::vector<double>& latencies;
    int& remaining;
    int sequence = 0;
    Steady::time_point sentAt;
};

// A server with `players` accounts ("0803" + 1000000 + i, password "abc123") hashed at the
// given cost, on a thread of its own; stopped and its data folder removed when destroyed.
class ServerOnThread {
public:
    ServerOnThread(int players, unsigned long long hashOps, std::size_t hashMemKiB)
        : dir(std::filesystem::temp_directory_path() / ("tarmolin-bench-" + server::RandomHex(6))) {
        config.dataDir = dir;
        config.port = 0;
        config.httpPort = 0;
        config.hashOps = hashOps;
        config.hashMemKiB = hashMemKiB;
        // Every bench client dials from loopback: the cap per address must not refuse them.
        config.links.maxPerAddress = static_cast<std::size_t>(players) + 16;
        {
            std::filesystem::create_directories(dir);
            server::store::Db db(dir / "tarmolin.sqlite");
            server::store::Migrate(db, server::store::ServerMigrations());
            server::auth::PasswordHasher hasher({hashOps, hashMemKiB * 1024});
            server::store::Players accounts(db);
            for (int i = 0; i < players; ++i) {
                server::store::NewPlayer p;
                p.phone = Phone(i);
                p.passwordHash = hasher.Hash("abc123");
                accounts.Create(p, 0);
            }
        }
        server = std::make_unique<server::app::Server>(io, config, clock);
        thread = std::thread([this] { io.run(); });
    }
    ~ServerOnThread() {
        work.reset();
        boost::asio::post(io, [this] {
            server->Stop();
            io.stop();
        });
        thread.join();
        server.reset();
        std::filesystem::remove_all(dir);
    }
    static std::string Phone(int i) { return "0803" + std::to_string(1000000 + i); }
    unsigned short Port() const { return server->ApiPort(); }

private:
    std::filesystem::path dir;
    server::app::Config config;
    boost::asio::io_context io;
    server::SystemClock clock;
    std::unique_ptr<server::app::Server> server;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work = boost::asio::make_work_guard(io);
    std::thread thread;
};

void BM_CloudCodeEvents(benchmark::State& state) {
    ServerOnThread server(kClients, 1, 8);
    boost::asio::io_context io;
    std::vector<double> latencies;
    int remaining = 0;
    std::vector<std::unique_ptr<BenchClient>> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.push_back(std::make_unique<BenchClient>(io, server.Port(), latencies, remaining));
        clients.back()->Login(ServerOnThread::Phone(i));
    }
    io.run();
    io.restart();

    const int perIteration = static_cast<int>(state.range(0));
    double seconds = 0;
    for (auto _ : state) {
        remaining = perIteration;
        auto start = Steady::now();
        for (auto& client : clients) client->Run();
        io.run();
        io.restart();
        seconds += std::chrono::duration<double>(Steady::now() - start).count();
    }
    std::sort(latencies.begin(), latencies.end());
    auto percentile = [&](double p) { return latencies[static_cast<std::size_t>(p * (latencies.size() - 1))]; };
    state.counters["events_per_s"] = static_cast<double>(latencies.size()) / seconds;
    state.counters["p50_us"] = percentile(0.50);
    state.counters["p99_us"] = percentile(0.99);
    state.SetItemsProcessed(static_cast<std::int64_t>(latencies.size()));

    clients.clear();
}
BENCHMARK(BM_CloudCodeEvents)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// One client's "LOAD_DATA_PLAYER" one after another while state.range(0) clients log in again
// and again; the logins verify hashes made at the production cost on the server's hash pool.
void BM_EventsWhileLoginsHash(benchmark::State& state) {
    const int attackers = static_cast<int>(state.range(0));
    const server::app::Config production;
    ServerOnThread server(attackers + 1, production.hashOps, production.hashMemKiB);
    boost::asio::io_context io;
    std::vector<double> latencies;
    int remaining = 0;
    BenchClient bystander(io, server.Port(), latencies, remaining);
    bystander.Login(ServerOnThread::Phone(0));
    io.run();
    io.restart();
    std::vector<std::unique_ptr<BenchClient>> others;
    std::vector<double> unused;
    int none = 0, logins = 0;
    bool running = true;
    for (int i = 1; i <= attackers; ++i) {
        others.push_back(std::make_unique<BenchClient>(io, server.Port(), unused, none));
        others.back()->LoginAgainAndAgain(ServerOnThread::Phone(i), running, logins);
    }
    for (auto _ : state) {
        remaining = 200;
        // Runs until the bystander's events are answered; the logins go on meanwhile.
        bystander.Run();
        while (remaining > 0 || latencies.size() % 200 != 0) io.run_one();
    }
    running = false;
    io.run();
    std::sort(latencies.begin(), latencies.end());
    auto percentile = [&](double p) { return latencies[static_cast<std::size_t>(p * (latencies.size() - 1))]; };
    state.counters["event_p50_us"] = percentile(0.50);
    state.counters["event_p99_us"] = percentile(0.99);
    state.counters["logins"] = logins;

    others.clear();
}
BENCHMARK(BM_EventsWhileLoginsHash)->Arg(19)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
