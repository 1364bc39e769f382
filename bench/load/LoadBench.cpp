// Load on the tarmolin-server program from processes of its own. Players are made as an operator
// and a client make them (admin create-player and credit, login, matchmaking, relay token, ready,
// start); then every client sends a heartbeat every 0.3 s for the phase and the relay echoes it to
// each member of its room. Printed: heartbeats in, echoes expected and delivered, the heartbeat's
// time to its own echo (p50, p99, max), the server's CPU per heartbeat and memory per client from
// /proc, an API phase of "LOAD_DATA_PLAYER" events, and beside them the kernel's own cost of the
// same sends and receives, measured in this run, as the floor the figures are a multiple of.
// Everything is on loopback, and every phase ends by itself after its time.
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <arpa/inet.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>
#include <boost/asio.hpp>

#include "platform/backend/Client.h"
#include "platform/backend/Matchmaking.h"
#include "platform/backend/RealtimeSession.h"
#include "platform/backend/Requests.h"
#include "protocol/Messages.h"
#include "protocol/Realtime.h"
#include "protocol/SessionOpcodes.h"
#include "tests/support/ServerProcess.h"

namespace {

using namespace std::chrono;
using Clock = steady_clock;

// Loads a server process with many clients and prints its cost and latency beside a floor measured
// in the same run. After the floor, main starts the server, makes the players, and runs the relay
// phase and then, if asked, the API phase. For each phase InProcesses forks load processes that
// run RunLoad or RunApiLoad on a share of the clients and send back a Tally as one line through a
// pipe, while the parent samples the server's CPU and memory. Parent and children keep step
// through time points fixed before the fork, so they exchange no start or stop messages.
struct Options {
    int rooms = 20;
    int players = 2;
    double seconds = 3;
    int procs = 1;
    int apiClients = 20;
    double apiSeconds = 2;
    std::int64_t stake = 100;
    int relayThreads = 1;
};

constexpr auto kPeriod = milliseconds(300);
// Serves both as the request timeout, so that logins waiting their turn are not given up early,
// and as the limit on the whole setup.
constexpr auto kSetupLimit = seconds(120);
// How long a load process goes on receiving after the last send, so that echoes still under way at
// the end are counted.
constexpr auto kDrain = seconds(2);
const std::string kPassword = "abc123";

// What one load process reports to the parent, one line of numbers.
struct Tally {
    std::int64_t ready = 0, heartbeats = 0, echoes = 0;
    std::vector<double> rttUs;

    // Writes three counts, the number of samples, then the samples: "40 400 800 2 310.5 295" means
    // two round trips. The stream's default precision keeps six significant digits, which is
    // enough for latencies in microseconds.
    std::string Line() const {
        std::ostringstream out;
        out << ready << " " << heartbeats << " " << echoes << " " << rttUs.size();
        for (double v : rttUs) out << " " << v;
        return out.str();
    }
    // Adds one child's line to the totals. From an empty line nothing is read and all four numbers
    // stay 0, so a child that reported nothing changes nothing.
    void Add(const std::string& line) {
        std::istringstream in(line);
        std::int64_t r = 0, h = 0, e = 0;
        std::size_t n = 0;
        in >> r >> h >> e >> n;
        ready += r, heartbeats += h, echoes += e;
        for (std::size_t i = 0; i < n; ++i) {
            double v = 0;
            in >> v;
            rttUs.push_back(v);
        }
    }
};

// Sorts the caller's vector in place, then takes the value at the rounded-down position, with p
// between 0 and 1. For five values and p 0.99, 0.99 * 4 = 3.96 gives index 3, the fourth smallest;
// p 1.0 gives the maximum.
double Percentile(std::vector<double>& values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

long ProcField(pid_t pid, const char* key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    // Finds the line that starts with the key and lets stol skip the blanks before the number and
    // stop at the unit after it. The result is 0 if the process is gone or the key is absent.
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::strlen(key)));
    return 0;
}
long RssKiB(pid_t pid) { return ProcField(pid, "VmRSS:"); }

// CPU ticks of each of a process's threads, by thread ID: how the relay's loops share the load.
std::map<std::string, long> ThreadTicks(pid_t pid) {
    std::map<std::string, long> ticks;
    // With an error code the iterator's constructor does not throw when the directory cannot be
    // opened; the loop then has no turns and the map is empty.
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream in(task.path() / "stat");
        const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The second field is the thread's name in parentheses, which may itself hold spaces or a
        // closing parenthesis, so fields can be counted safely only from the last one.
        const auto close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(stat.substr(close + 2));
        std::string field;
        long total = 0;
        // The text after the name begins at field 3. Fields 14 and 15 are the user and system time
        // in clock ticks, and their sum is the thread's CPU use so far.
        for (int i = 3; i <= 15 && fields >> field; ++i)
            if (i == 14 || i == 15) total += std::stol(field);
        ticks[task.path().filename().string()] = total;
    }
    return ticks;
}
// At 100 ticks per second a tick is 10000 us, so CPU figures taken over a short phase are coarse.
double TickUs() { return 1e6 / static_cast<double>(::sysconf(_SC_CLK_TCK)); }

// The account name of player i, shared by MakePlayers and LogIn, which must agree on i. The large
// base keeps the length constant: 0 ends in 1000000 and 25 in 1000025.
std::string Phone(int i) { return "0809" + std::to_string(1000000 + i); }

// Admin commands a few at a time: each is a process of its own.
std::vector<std::string> MakePlayers(const test_support::ServerProcess& server, int count, std::int64_t coins) {
    // Sized up front so that each worker writes to slots of its own and no lock is needed. A slot
    // stays empty if creating or crediting that player failed, which main checks for.
    std::vector<std::string> ids(static_cast<std::size_t>(count));
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 8; ++w)
        workers.emplace_back([&] {
            // The atomic increment gives each index to exactly one worker. The counter runs past
            // count as the workers finish, and the comparison discards those values.
            for (int i; (i = next++) < count;) {
                auto id = server.CreatePlayer(Phone(i), "L" + std::to_string(i), kPassword);
                if (!id.empty() && server.Admin({"credit", "--player", id, "--coins", std::to_string(coins)}).status == 0)
                    ids[static_cast<std::size_t>(i)] = id;
            }
        });
    for (auto& w : workers) w.join();
    return ids;
}

// Logins beyond the server's hash queue are answered "busy": those try again.
void LogIn(backend::Client& client, int i, backend::ReplyCallback callback) {
    backend::AuthenticationRequest(client)
        .SetUserName(Phone(i))
        .SetPassword(kPassword)
        .SetScriptData({{"action", "authenticationRequest"}, {"device_id", "load-" + std::to_string(i)}, {"version", "2.24.0"}})
        .Send([&client, i, callback = std::move(callback)](const backend::Reply& reply) {
            // A busy answer starts the same login again with the same callback, so the caller
            // hears just the final outcome. There is no limit on the tries, and the short sleep
            // holds up the thread that delivers the reply.
            if (reply.Json().contains("error") && reply.Json()["error"].value("error", "") == "busy") {
                std::this_thread::sleep_for(milliseconds(1));
                return LogIn(client, i, callback);
            }
            callback(reply);
        });
}

// One simulated client. Callbacks keep pointers or references to it, so a vector of these must get
// its full size before the first one is set up and must not grow afterwards.
struct Seat {
    std::unique_ptr<backend::Client> api;
    std::unique_ptr<backend::RealtimeSession> rt;
    backend::MessageListeners::Subscription found;
    std::string id;
    // Send times of heartbeats whose own echo has not come back yet, oldest first.
    std::deque<Clock::time_point> sent;
    // A seat's setup is over once started or failed is set; the relay phase waits for one of the
    // two, the API phase for loggedIn or failed.
    bool loggedIn = false, searched = false, started = false, failed = false;
};

// Drives all clients on the calling thread until done() holds, and returns false if the deadline
// passes first. The condition is tested before the clock, so one that already holds succeeds even
// after the deadline. The short sleep keeps the waiting from using a whole core.
bool Pump(boost::asio::io_context& io, std::vector<Seat>& seats, const std::function<bool()>& done, Clock::time_point until) {
    while (!done()) {
        if (Clock::now() > until) return false;
        for (Seat& s : seats) s.api->Poll();
        io.poll();
        std::this_thread::sleep_for(microseconds(200));
    }
    return true;
}

// One load process: its share of the players through login, matchmaking and the relay, then
// the heartbeat phase between two instants every load process shares.
Tally RunLoad(std::uint16_t port, const std::vector<std::string>& ids, int first, int count, const Options& o,
              Clock::time_point phaseStart, Clock::time_point phaseEnd) {
    boost::asio::io_context io;
    std::vector<Seat> seats(static_cast<std::size_t>(count));
    // Two players give "DICE_2", so the option for players per room also chooses which match the
    // clients search for.
    const std::string code = "DICE_" + std::to_string(o.players);
    Tally tally;
    // Shared by the packet handlers of all seats; while it is false, status packets are ignored
    // and do not count as echoes.
    bool measuring = false;
    for (int i = 0; i < count; ++i) {
        Seat* seat = &seats[static_cast<std::size_t>(i)];
        // first + i numbers the client across all processes. The same number picks the login
        // below, so the ID stored here must belong to that account.
        seat->id = ids[static_cast<std::size_t>(first + i)];
        backend::Settings settings;
        settings.port = port;
        settings.requestTimeout = duration_cast<milliseconds>(kSetupLimit);
        seat->api = std::make_unique<backend::Client>(io, settings);
        seat->rt = std::make_unique<backend::RealtimeSession>(io);
        // The listener is added before the client starts, so a match cannot be announced unheard.
        // From there the steps chain: the match message connects the relay session, its ready
        // callback sends kReady, and the start packet sets started.
        seat->found = seat->api->Messages(protocol::kMatchFoundMessage).Add([seat, &tally, &measuring](const backend::Data& message) {
            backend::RtHandlers handlers;
            handlers.onReady = [seat](bool ready) {
                if (ready) seat->rt->Send(protocol::opcode::kReady, {}, {protocol::kServerPeerId});
                else seat->failed = true;
            };
            handlers.onPacket = [seat, &tally, &measuring](const backend::RtPacket& packet) {
                if (packet.opCode == protocol::opcode::kStartGame) seat->started = true;
                if (packet.opCode != protocol::opcode::kOnlineStatus || !measuring) return;
                ++tally.echoes;
                // Each member's heartbeat is counted as an echo, but just the client's own gives a
                // round trip. In a room of two, one heartbeat makes two echoes and one sample.
                // Matching with the oldest send time relies on echoes returning in the order sent.
                if (packet.data.GetString(3) == seat->id && !seat->sent.empty()) {
                    tally.rttUs.push_back(duration<double, std::micro>(Clock::now() - seat->sent.front()).count());
                    seat->sent.pop_front();
                }
            };
            seat->rt->Configure(backend::MatchMessage(message).RealtimeResponse(), handlers);
            seat->rt->Connect();
        });
        seat->api->Start();
        LogIn(*seat->api, first + i, [seat, code, &o](const backend::Reply& reply) {
                if (reply.HasErrors()) {
                    std::cerr << "login refused: " << reply.Json().dump() << "\n";
                    seat->failed = true;
                    return;
                }
                seat->loggedIn = true;
                // Everyone searches with the same short code and the same stake as skill, so that
                // the clients can be matched with each other.
                backend::MatchmakingRequest(*seat->api).SetMatchShortCode(code).SetSkill(o.stake).Send(
                    [seat](const backend::Reply& r) {
                        seat->searched = true;
                        if (r.HasErrors()) std::cerr << "search refused: " << r.Json().dump() << "\n";
                        seat->failed = seat->failed || r.HasErrors();
                    });
            });
    }
    const auto setupEnd = Clock::now() + kSetupLimit;
    // A failed seat counts as finished, so one refusal does not hold the process until the
    // deadline. The wait also ends at phaseStart, because the phase begins then whoever is ready.
    Pump(io, seats, [&] { return std::all_of(seats.begin(), seats.end(), [](const Seat& s) { return s.started || s.failed; }); },
         std::min(setupEnd, phaseStart));
    for (const Seat& s : seats) tally.ready += s.started ? 1 : 0;
    // Clients of other processes may still be joining; nobody sends before the shared start.
    Pump(io, seats, [&] { return Clock::now() >= phaseStart; }, phaseStart + seconds(1));
    measuring = true;
    std::vector<Clock::time_point> next(seats.size());
    // Spreads the first sends over one period so that they do not arrive in a burst: three seats
    // start at 0, 100 and 200 ms. The division is in whole milliseconds, so more than 300 seats in
    // a process share some instants.
    for (std::size_t i = 0; i < seats.size(); ++i) next[i] = phaseStart + kPeriod * static_cast<int>(i) / static_cast<int>(seats.size());
    // Runs on past phaseEnd by the drain time; the inner loop's own test stops the sending while
    // polling continues.
    for (auto now = Clock::now(); now < phaseEnd + kDrain; now = Clock::now()) {
        for (std::size_t i = 0; i < seats.size() && now < phaseEnd; ++i) {
            if (!seats[i].started || now < next[i]) continue;
            // The next time is counted from the planned one and not from now, so a late send does
            // not lower the overall rate; a seat that fell behind catches up by one heartbeat per
            // pass.
            next[i] += kPeriod;
            // The time is queued before sending and taken back if the send is refused, which keeps
            // the queue in step with the heartbeats really sent.
            seats[i].sent.push_back(Clock::now());
            if (seats[i].rt->Send(protocol::opcode::kOnlineStatus, {}, {protocol::kServerPeerId})) ++tally.heartbeats;
            else seats[i].sent.pop_back();
        }
        io.poll();
        // An io_context that has run out of work is stopped, and poll then returns at once without
        // doing anything until it is restarted.
        if (io.stopped()) io.restart();
    }
    for (Seat& s : seats) s.rt->Disconnect();
    return tally;
}

struct Floor {
    double sendUs = 0, receiveUs = 0;
};

// The kernel's part alone: small frames sent over loopback TCP connections, one at a time, and
// received by a loop woken by epoll, each side timed by its own thread's CPU clock.
Floor MeasureFloor(int connections, double seconds) {
    // Both costs start at 0 and are returned so if the listener cannot be set up; the callers test
    // for a floor above 0 before dividing by it.
    Floor floor;
    connections = std::clamp(connections, 1, 2000);
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    // The port stays 0, so the kernel picks a free one. getsockname below writes it back into
    // address, which the connects then use.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 4096) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listener);
        return floor;
    }
    std::vector<int> senders, receivers;
    const int one = 1;
    for (int i = 0; i < connections; ++i) {
        int s = ::socket(AF_INET, SOCK_STREAM, 0);
        // A failed connect ends the setup, and the measurement goes on with the connections
        // already made.
        if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(s);
            break;
        }
        ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        senders.push_back(s);
        // Connecting first and accepting afterwards works on a single thread because the kernel
        // completes the handshake from the listen backlog.
        receivers.push_back(::accept(listener, nullptr, nullptr));
    }
    ::close(listener);
    const int epoll = ::epoll_create1(0);
    for (int r : receivers) {
        epoll_event e{};
        e.events = EPOLLIN;
        e.data.fd = r;
        ::epoll_ctl(epoll, EPOLL_CTL_ADD, r, &e);
    }
    // Reads the CPU time of the calling thread alone, so each side must call it from its own
    // thread. Time spent asleep or blocked does not count.
    auto threadCpuUs = [] {
        timespec t{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
    };
    std::atomic<bool> sending{true};
    // Holds the number of frames sent, stored once sending is over; the receiver reads on until
    // its own count reaches it.
    std::atomic<std::int64_t> received{0};
    std::thread receiver([&] {
        const double begin = threadCpuUs();
        std::array<epoll_event, 256> events{};
        char buffer[4096];
        std::int64_t frames = 0;
        while (sending || frames < received) {
            // The 50 ms timeout wakes the loop even without traffic, so that it notices the end of
            // sending. A wait that brings nothing after that end leaves the loop, even if frames
            // are still missing.
            const int n = ::epoll_wait(epoll, events.data(), static_cast<int>(events.size()), 50);
            if (n <= 0 && !sending) break;
            for (int i = 0; i < n; ++i)
                frames += ::recv(events[static_cast<std::size_t>(i)].data.fd, buffer, sizeof buffer, MSG_DONTWAIT) > 0;
        }
        floor.receiveUs = frames > 0 ? (threadCpuUs() - begin) / static_cast<double>(frames) : 0;
    });
    const char frame[40] = "heartbeat frame of a realistic size...";
    const double begin = threadCpuUs();
    std::int64_t sent = 0;
    // Paced, so that the receiver is woken for each frame rather than reading many at once.
    for (auto end = Clock::now() + duration<double>(seconds); Clock::now() < end && !senders.empty();) {
        // Sends 32 frames per burst, taking the connections in turn by the running count. With 40
        // connections the first burst uses 0 to 31 and the second 32 to 39, then 0 to 23.
        for (int k = 0; k < 32; ++k) sent += ::send(senders[static_cast<std::size_t>(sent) % senders.size()], frame, sizeof frame, 0) > 0;
        std::this_thread::sleep_for(microseconds(300));
    }
    floor.sendUs = sent > 0 ? (threadCpuUs() - begin) / static_cast<double>(sent) : 0;
    // The total must be stored before sending is cleared. In the other order the receiver could
    // see the end with a total of still 0 and stop before reading the last frames.
    received = sent;
    sending = false;
    receiver.join();
    for (int s : senders) ::close(s);
    for (int r : receivers) ::close(r);
    ::close(epoll);
    return floor;
}

// One API load process: its share of the clients logged in, then from the shared start each
// keeps one "LOAD_DATA_PLAYER" in flight at a time until the shared end. Tally: logged in,
// events answered, refusals, latencies.
Tally RunApiLoad(std::uint16_t port, int first, int count, Clock::time_point start, Clock::time_point end) {
    boost::asio::io_context io;
    std::vector<Seat> seats(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Seat& seat = seats[static_cast<std::size_t>(i)];
        backend::Settings settings;
        settings.port = port;
        settings.requestTimeout = duration_cast<milliseconds>(kSetupLimit);
        seat.api = std::make_unique<backend::Client>(io, settings);
        seat.api->Start();
        LogIn(*seat.api, first + i, [&seat](const backend::Reply& reply) { (reply.HasErrors() ? seat.failed : seat.loggedIn) = true; });
    }
    Tally tally;
    Pump(io, seats, [&] { return std::all_of(seats.begin(), seats.end(), [](const Seat& s) { return s.loggedIn || s.failed; }); },
         start);
    for (const Seat& s : seats) tally.ready += s.loggedIn ? 1 : 0;
    Pump(io, seats, [&] { return Clock::now() >= start; }, start + seconds(1));
    bool running = true;
    // Each reply sends the next request, which keeps one in flight per client. It is a
    // std::function so that the lambda can call itself by name; the send time is captured by value
    // because each request needs its own.
    std::function<void(Seat&)> fire = [&](Seat& seat) {
        const auto at = Clock::now();
        backend::LogEventRequest(*seat.api).SetEventKey("LOAD_DATA_PLAYER").Send([&, at](const backend::Reply& reply) {
            if (!running) return;
            tally.rttUs.push_back(duration<double, std::micro>(Clock::now() - at).count());
            // The tally's fields are reused here: heartbeats counts the answers, refused ones
            // included, and echoes counts the refusals among them.
            ++tally.heartbeats;
            tally.echoes += reply.HasErrors() ? 1 : 0;
            fire(seat);
        });
    };
    for (Seat& s : seats)
        if (s.loggedIn) fire(s);
    // No pause between turns: a sleeping load process would be the latency measured.
    while (Clock::now() < end) {
        for (Seat& s : seats) s.api->Poll();
    }
    running = false;
    return tally;
}

// Runs fn(first, count) in each of procs processes over clients; their tallies summed.
template <class Fn>
Tally InProcesses(int procs, int clients, const Fn& fn, const std::function<void()>& whileRunning) {
    std::vector<std::pair<pid_t, int>> children;
    std::fflush(stdout);  // or each child would print what is buffered again
    for (int p = 0; p < procs; ++p) {
        int pipe[2];
        if (::pipe(pipe) != 0) break;
        // Cuts the clients into adjoining ranges whose sizes differ by at most one. Ten clients
        // over three processes give the ranges 0 to 2, 3 to 5 and 6 to 9.
        const int first = clients * p / procs, count = clients * (p + 1) / procs - first;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(pipe[0]);
            // The child does all its work here and then leaves through _exit, so it never returns
            // into main and does not run the destructors of objects copied from the parent, the
            // server handle among them.
            const std::string line = fn(first, count).Line() + "\n";
            // A write may take part of the line, and it blocks while the pipe is full, so the rest
            // is offered again until all is out.
            for (std::size_t done = 0; done < line.size();) {
                const ssize_t n = ::write(pipe[1], line.data() + done, line.size() - done);
                if (n <= 0) break;
                done += static_cast<std::size_t>(n);
            }
            ::_exit(0);
        }
        ::close(pipe[1]);
        children.emplace_back(pid, pipe[0]);
    }
    // Runs in the parent once all children are forked; the callers use it to sleep until the
    // shared instants and sample the server there.
    whileRunning();
    Tally total;
    for (auto [pid, fd] : children) {
        std::string line;
        char buffer[65536];
        // Reads to end of file, which comes when the child exits, since the parent closed its own
        // write end after the fork. Waiting for the child first could hang: one with a long line
        // would be blocked on a full pipe.
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) line.append(buffer, static_cast<std::size_t>(n));
        ::close(fd);
        ::waitpid(pid, nullptr, 0);
        total.Add(line);
    }
    return total;
}

// The API phase, in load processes of its own. Per core: events per second of server CPU.
void RunApi(const test_support::ServerProcess& server, const Options& o, double floorUs) {
    // Allows time for the logins, growing with the clients per process: 20 clients in one process
    // give 5 s + 0.4 s. Clients not logged in by then send nothing.
    const auto start = Clock::now() + seconds(5) + milliseconds(20) * o.apiClients / o.procs;
    const auto end = start + duration_cast<Clock::duration>(duration<double>(o.apiSeconds));
    long cpu0 = 0, cpu1 = 0;
    Tally total = InProcesses(
        o.procs, o.apiClients, [&](int first, int count) { return RunApiLoad(server.ApiPort(), first, count, start, end); },
        [&] {
            // CPU is sampled at the two shared instants, so the cost of the logins stays out of
            // the figure.
            std::this_thread::sleep_until(start);
            cpu0 = server.CpuTicks();
            std::this_thread::sleep_until(end);
            cpu1 = server.CpuTicks();
        });
    const double elapsed = duration<double>(end - start).count();
    const double cpuUs = static_cast<double>(cpu1 - cpu0) * TickUs();
    const auto events = total.heartbeats;
    const double perEvent = events > 0 ? cpuUs / static_cast<double>(events) : 0;
    std::printf("api %d clients (%lld logged in): %lld events (%lld refused), %.0f/s, p50 %.2f ms, p99 %.2f ms\n", o.apiClients,
                static_cast<long long>(total.ready), static_cast<long long>(events), static_cast<long long>(total.echoes),
                static_cast<double>(events) / elapsed, Percentile(total.rttUs, 0.5) / 1e3, Percentile(total.rttUs, 0.99) / 1e3);
    // Events per core follow from the CPU each one costs: 50 us per event means 20000 per second.
    std::printf("  server CPU %.1f us per event = %.2fx floor (%.1f us: 1 receive + 1 send); %.0f events/s per core\n", perEvent,
                floorUs > 0 ? perEvent / floorUs : 0, floorUs, perEvent > 0 ? 1e6 / perEvent : 0);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    CLI::App app("relay and API load on the tarmolin-server program, over loopback");
    app.add_option("--rooms", o.rooms, "rooms in the relay phase");
    app.add_option("--players", o.players, "players per room (a DICE_<n> short code)");
    app.add_option("--seconds", o.seconds, "length of the heartbeat phase");
    app.add_option("--procs", o.procs, "load processes the clients are spread over");
    app.add_option("--api-clients", o.apiClients, "clients in the API phase (0: none)");
    app.add_option("--api-seconds", o.apiSeconds, "length of the API phase");
    app.add_option("--relay-threads", o.relayThreads, "the server's relay event loops");
    CLI11_PARSE(app, argc, argv);
    o.seconds = std::clamp(o.seconds, 0.5, 600.0);
    o.apiSeconds = std::clamp(o.apiSeconds, 0.5, 600.0);
    // Keeps procs at 1 or more, because the phase start times and the split of the clients divide
    // by it.
    o.procs = std::clamp(o.procs, 1, 64);
    const int clients = o.rooms * o.players;

    // Measured before the server starts, so the two do not compete for the CPU, and with as many
    // connections as the larger phase uses, up to the function's own limit.
    const Floor floor = MeasureFloor(std::max(clients, o.apiClients), 1.0);
    std::printf("floor: send %.2f us, epoll-woken receive %.2f us (same run, loopback)\n", floor.sendUs, floor.receiveUs);

    // Plain TCP: the floor is measured without TLS, and the clients dial plain.
    const std::vector<std::string> limits = {"--max-connections", "100000", "--max-connections-per-address", "100000",
                                             "--tls", "false", "--relay-threads", std::to_string(o.relayThreads)};
    test_support::ServerProcess server({}, limits);
    server.SetMaxFiles(65536);
    if (server.Start() == 0) {
        std::cerr << "the server did not start\n";
        return 1;
    }
    // One set of players serves both phases, so it is sized for the larger; the API phase logs in
    // again as the first of them.
    const auto ids = MakePlayers(server, std::max(clients, o.apiClients), 1000000);
    if (std::any_of(ids.begin(), ids.end(), [](const std::string& id) { return id.empty(); })) {
        std::cerr << "admin could not make every player\n";
        return 1;
    }
    // Taken after the players exist but before any client connects, so that the growth per client
    // leaves out the server's base size.
    const long rssIdle = RssKiB(server.Pid());

    // Setup takes its time at large loads; the phase starts once every process could be ready.
    const auto phaseStart = Clock::now() + seconds(10) + milliseconds(20) * clients / o.procs;
    const auto phaseEnd = phaseStart + duration_cast<Clock::duration>(duration<double>(o.seconds));
    long cpu0 = 0, cpu1 = 0, rssStart = 0, rssEnd = 0;
    std::map<std::string, long> threads0, threads1;
    Tally total = InProcesses(
        o.procs, clients,
        [&](int first, int count) { return RunLoad(server.ApiPort(), ids, first, count, o, phaseStart, phaseEnd); },
        [&] {
            std::this_thread::sleep_until(phaseStart);
            cpu0 = server.CpuTicks();
            threads0 = ThreadTicks(server.Pid());
            rssStart = RssKiB(server.Pid());
            std::this_thread::sleep_until(phaseEnd);
            cpu1 = server.CpuTicks();
            threads1 = ThreadTicks(server.Pid());
            rssEnd = RssKiB(server.Pid());
        });
    const double cpuUs = static_cast<double>(cpu1 - cpu0) * TickUs();
    const double perHeartbeat = total.heartbeats > 0 ? cpuUs / static_cast<double>(total.heartbeats) : 0;
    // A heartbeat costs the server one receive and one send to each member, the sender included.
    // With 3 us per receive, 5 us per send and two players, the floor is 13 us.
    const double floorUs = floor.receiveUs + o.players * floor.sendUs;
    std::printf("relay %d x %d: %lld of %d clients started; heartbeats in %lld, echoes expected %lld, delivered %lld\n", o.rooms,
                o.players, static_cast<long long>(total.ready), clients, static_cast<long long>(total.heartbeats),
                static_cast<long long>(total.heartbeats * o.players), static_cast<long long>(total.echoes));
    std::printf("  RTT p50 %.2f ms, p99 %.2f ms, max %.2f ms; server CPU %.1f us per heartbeat = %.2fx floor (%.1f us: 1 receive + %d sends)\n",
                Percentile(total.rttUs, 0.5) / 1e3, Percentile(total.rttUs, 0.99) / 1e3, Percentile(total.rttUs, 1.0) / 1e3,
                perHeartbeat, floorUs > 0 ? perHeartbeat / floorUs : 0, floorUs, o.players);
    // The busiest thread is what one core must carry: the load a loop can take grows by the
    // share it gives away to the others.
    long busiest = 0, busy = 0;
    for (const auto& [id, ticks] : threads1) {
        // A thread that was absent from the first sample started during the phase, so all of its
        // ticks count.
        const long used = ticks - (threads0.count(id) ? threads0[id] : 0);
        busiest = std::max(busiest, used);
        // Counts threads above 1% of the server's ticks without dividing: of 300 ticks in all, 3
        // are not enough and 4 are.
        busy += used * 100 > (cpu1 - cpu0) ? 1 : 0;
    }
    // The first share compares the busiest thread with the whole server, the second with wall
    // time: 150 ticks of 10 ms are 1.5 s, or 50% of a core over a phase of 3 s.
    std::printf("  server threads: the busiest carried %.0f%% of the server's CPU, %.0f%% of a core; %ld threads above 1%%\n",
                cpu1 > cpu0 ? 100.0 * static_cast<double>(busiest) / static_cast<double>(cpu1 - cpu0) : 0,
                100.0 * static_cast<double>(busiest) * TickUs() / 1e6 / o.seconds, busy);
    std::printf("  server RSS %.1f KB per client over idle; %+ld KB over the phase\n",
                clients > 0 ? static_cast<double>(rssStart - rssIdle) / clients : 0, rssEnd - rssStart);
    // An API reply goes back to its caller alone, so its floor has one send, whatever the room
    // size.
    if (o.apiClients > 0) RunApi(server, o, floor.receiveUs + floor.sendUs);
    return 0;
}
