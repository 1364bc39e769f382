/*
 * Spreads match sessions over one or more shards, each with its own port, tokens and sessions, and
 * each bound to one event loop. The first shard uses the server's loop; further ones have a thread
 * each. Opening a match registers its seat tokens, a client's hello trades a token for a seat, and
 * its packets then reach that session. Sessions on other threads send work to the server's loop
 * through MainCall and wait for it.
 */
#include "server/relay/Relay.h"

#include <atomic>
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <thread>

#include "protocol/SessionOpcodes.h"
#include "server/common/Random.h"

namespace server::relay {
namespace {
// The script of a game that has none yet: the session core alone.
class CoreOnlyScript final : public SessionScript {};

// Taken from the steady clock, so a change of the wall time cannot disturb the chat limit.
std::int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One piece of a session's work on the server's loop, waited for by the session's thread. A
// relay that is going away stops waiting for work that has not begun (the server's loop may
// have stopped already); the work is then never run, and its exception tells the session.
class MainCall {
public:
    explicit MainCall(const std::function<void()>& w) : work(w) {}

    void RunOnMain() {
        {
            std::lock_guard lock(mutex);
            if (abandoned) return;
            // Set under the mutex that also guards abandoned, so just one side wins. Once running
            // is set, Wait stays until the end, because the work may refer to objects on the
            // waiting thread's stack.
            running = true;
        }
        std::exception_ptr failure;
        try {
            // Runs without the mutex, so the waiting thread can still wake and test its flags. An
            // exception is kept for that thread instead of escaping into the server's loop.
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        std::lock_guard lock(mutex);
        error = failure;
        done = true;
        ready.notify_all();
    }

    void Wait(const std::atomic<bool>& stopping) {
        std::unique_lock lock(mutex);
        while (!done) {
            if (stopping && !running) {
                abandoned = true;
                throw std::runtime_error("relay: stopping before the server's loop took the work");
            }
            // Nothing notifies when stopping changes, so the wait is cut into 50 ms slices and a
            // stop is noticed within about that time.
            ready.wait_for(lock, std::chrono::milliseconds(50));
        }
        if (error) std::rethrow_exception(error);
    }

private:
    // A copy, since the posted handler can outlast the caller's function after an abandoned wait.
    std::function<void()> work;
    std::mutex mutex;
    std::condition_variable ready;
    bool abandoned = false, running = false, done = false;
    std::exception_ptr error;
};

// Picks the matches that Relay::Open places on the first shard, where sessions already run on the
// server's loop and need no MainCall.
bool StaysOnServerLoop(const match::MatchKind& kind) {
    return kind.cup.has_value() || kind.cupGroupGame || kind.game == "SNOOKER" || kind.game == "SOCCER";
}
}  // namespace

// A game without a registered factory is no error: it gets a script that overrides nothing.
std::unique_ptr<SessionScript> ScriptRegistry::Create(const std::string& game, SessionServices& services) const {
    auto it = factories.find(game);
    if (it == factories.end()) return std::make_unique<CoreOnlyScript>();
    return it->second(services);
}

RelayShard::RelayShard(boost::asio::io_context& context, const boost::asio::ip::tcp::endpoint& endpoint,
                       Session::Deps d, const ScriptRegistry& r)
    : io(context),
      deps(std::move(d)),
      scripts(r),
      listener(context, endpoint, deps.settings.relayLinks, [this](boost::asio::ip::tcp::socket socket) {
          // Pruned at each accept, so the list does not grow with every link ever made.
          std::erase_if(live, [](const auto& weak) { return weak.expired(); });
          auto connection = std::make_shared<RelayConnection>(std::move(socket), deps.settings.relayLinks, *this);
          live.push_back(connection);
          connection->Start();
          return connection;
      }) {
    deps.onEnded = [this](const std::string& id) { Forget(id); };
}

// The connections were given this shard when they were made and may be held elsewhere, so those
// still alive are abandoned before it goes.
RelayShard::~RelayShard() {
    Stop();
    for (auto& weak : live)
        if (auto connection = weak.lock()) connection->Abandon();
}

void RelayShard::Open(const match::FoundMatch& found, const std::string& matchId, const std::vector<std::string>& seatTokens) {
    auto session = std::make_shared<Session>(deps, matchId, found);
    session->SetScript(scripts.Create(found.kind.game, *session));
    for (std::size_t i = 0; i < seatTokens.size(); ++i) {
        // Seat 0 becomes peer 1 and seat 1 peer 2. Relay::Open numbers the money seats the same
        // way, and the two must agree.
        tokens[seatTokens[i]] = {matchId, static_cast<PeerId>(i + 1)};
        tokensOfMatch[matchId].push_back(seatTokens[i]);
    }
    sessions[matchId] = session;
    // Begin comes last, so the script, the tokens and the table entry are in place if the session
    // calls back into the shard.
    session->Begin();
}

void RelayShard::Forget(const std::string& matchId) {
    // For an unknown match the subscript makes an empty list, which the next line removes, so
    // forgetting a match twice does no harm.
    for (const std::string& token : tokensOfMatch[matchId]) tokens.erase(token);
    tokensOfMatch.erase(matchId);
    // Destroyed later: this runs inside one of the session's own timers.
    boost::asio::post(io, [keep = sessions[matchId]] {});
    sessions.erase(matchId);
}

// Gives null before an accepted hello and also once the session itself has gone, so callers need
// just one test.
std::shared_ptr<Session> RelayShard::SessionOf(const RelayConnection& connection) {
    return connection.bound ? connection.session.lock() : nullptr;
}

void RelayShard::OnHello(const std::shared_ptr<RelayConnection>& connection, const std::string& token) {
    auto it = tokens.find(token);
    auto found = it == tokens.end() ? sessions.end() : sessions.find(it->second.matchId);
    auto session = found == sessions.end() ? nullptr : found->second;
    std::string refusal = session ? "" : "unknown token";
    if (session) {
        // Bound before Attach, so the session sees a complete connection during that call; a
        // refusal undoes it below.
        connection->token = token;
        connection->session = session;
        connection->peer = it->second.peer;
        connection->bound = true;
        refusal = session->Attach(it->second.peer, connection);
    }
    if (refusal.empty()) return;
    // Unbinding before the close keeps OnClosed from detaching a seat this link was never granted.
    connection->bound = false;
    connection->token.clear();
    connection->session.reset();
    connection->Send(protocol::RtRefused{refusal});
    connection->CloseAfterFlush();
}

void RelayShard::OnSend(const std::shared_ptr<RelayConnection>& connection, protocol::RtSend send) {
    auto session = SessionOf(*connection);
    // A packet without a live session, such as one sent before the hello, closes the link.
    if (!session) return connection->Close();
    // The allowance belongs to the token, so reconnecting with the same token does not renew it. A
    // line over the limit is dropped and the link stays open.
    if (send.opCode == protocol::opcode::kChat && !chatLines.Take(connection->token, SteadyMs())) return;
    session->OnClientPacket(connection->peer, std::move(send));
}

void RelayShard::OnClosed(const std::shared_ptr<RelayConnection>& connection) {
    if (auto session = SessionOf(*connection)) session->Detach(connection->peer, connection.get());
}

// A shard and, but for the first, the thread and loop it runs on.
struct Relay::Loop {
    // Declared before the shard and therefore destroyed after it: the shard's sockets and timers
    // need their io_context to the end.
    std::unique_ptr<boost::asio::io_context> ownIo;  // null: the server's loop
    std::unique_ptr<RelayShard> shard;
    std::thread thread;
    unsigned short port = 0;  // read once, before the thread owns the shard
    std::atomic<bool> stopping{false};

    boost::asio::io_context& Io(boost::asio::io_context& serverIo) { return ownIo ? *ownIo : serverIo; }
};

Relay::Relay(boost::asio::io_context& context, const boost::asio::ip::tcp::endpoint& endpoint, std::string host,
             money::MatchMoney& m, net::PlayerPush& push, const match::PlaySettings& settings, const ScriptRegistry& scripts)
    : io(context), publicHost(std::move(host)), money(m) {
    // A setting of zero or less still gives one shard, on the server's loop.
    const int count = std::max(1, settings.relayThreads);
    for (int i = 0; i < count; ++i) {
        auto loop = std::make_unique<Loop>();
        if (i > 0) loop->ownIo = std::make_unique<boost::asio::io_context>(1);
        Session::Deps deps{loop->Io(io), money, push, settings, {},
                           [this](const SettledMatch& settled) {
                               if (onSettled) onSettled(settled);
                           },
                           {}};
        // The first shard gets no onMain: a wait on the server's loop for work queued to that same
        // loop would never end.
        if (i > 0)
            deps.onMain = [this, stopping = &loop->stopping](const std::function<void()>& work) {
                // Shared with the posted handler, which may run after Wait has thrown and this
                // function has returned.
                auto call = std::make_shared<MainCall>(work);
                boost::asio::post(io, [call] { call->RunOnMain(); });
                call->Wait(*stopping);
            };
        auto at = endpoint;
        // Three shards on base port 7000 listen on 7000, 7001 and 7002. With port 0 the system
        // picks one for each, which is why the real port is read back below.
        if (endpoint.port() != 0) at.port(static_cast<unsigned short>(endpoint.port() + i));
        loop->shard = std::make_unique<RelayShard>(loop->Io(io), at, std::move(deps), scripts);
        loop->port = loop->shard->Port();
        loops.push_back(std::move(loop));
    }
    // Threads start once all shards exist, so a constructor failure such as a port in use meets no
    // running thread.
    for (auto& loop : loops) {
        if (!loop->ownIo) continue;
        loop->thread = std::thread([&own = *loop->ownIo] {
            // Keeps run() from returning while the loop is idle; it returns normally only after
            // stop(), and the break then ends the thread.
            auto work = boost::asio::make_work_guard(own);
            // A handler that throws unwinds out of run(); the loop goes on serving the rest.
            for (;;) {
                try {
                    own.run();
                    break;
                } catch (const std::exception& error) {
                    std::cerr << "relay: a handler failed: " << error.what() << "\n";
                }
            }
        });
    }
}

Relay::~Relay() {
    for (auto& loop : loops) {
        if (!loop->ownIo) continue;
        // The shard's thread may be waiting in MainCall for the server's loop, which may be held
        // up by this very destructor. The flag ends that wait; without it the join could hang.
        loop->stopping = true;
        // The shard goes on its own thread: its sessions' timers and sockets belong to it.
        boost::asio::post(*loop->ownIo, [&loop] {
            loop->shard.reset();
            loop->ownIo->stop();
        });
        // The posted handler refers to loop, so the join must finish before loops changes.
        loop->thread.join();
    }
    // The first shard is destroyed here, on the caller's thread, after the other threads have
    // ended.
    loops.clear();
}

unsigned short Relay::Port() const { return loops.front()->port; }

void Relay::Stop() {
    for (auto& loop : loops) {
        if (!loop->ownIo) {
            loop->shard->Stop();
            continue;
        }
        // Returns before the other shards have stopped. The raw pointer holds because the
        // destructor's reset is posted to the same loop later and runs after this.
        boost::asio::post(*loop->ownIo, [shard = loop->shard.get()] { shard->Stop(); });
    }
}

match::OpenedMatch Relay::Open(const match::FoundMatch& found) {
    match::OpenedMatch opened;
    // Hexadecimal to the end: the clients read the last three characters as a number.
    opened.matchId = "M" + RandomHex(8);
    opened.host = publicHost;
    std::vector<money::MatchMoney::Seat> seats;
    for (std::size_t i = 0; i < found.players.size(); ++i) seats.push_back({found.players[i].playerId, static_cast<PeerId>(i + 1)});
    // The match is recorded before its session opens, and a cup group game is recorded with a
    // stake of 0.
    money.Record(opened.matchId, found.shortCode, found.group, found.kind.cupGroupGame ? 0 : found.stake, seats);
    for (std::size_t i = 0; i < found.players.size(); ++i) opened.tokens.push_back(RandomHex(24));
    // Other matches take the shards in turn: with three loops, counter values 3, 4 and 5 give
    // shards 0, 1 and 2. A match kept on the server's loop does not advance the counter.
    Loop& loop = StaysOnServerLoop(found.kind) ? *loops.front() : *loops[nextLoop++ % loops.size()];
    opened.port = loop.port;
    if (!loop.ownIo) {
        loop.shard->Open(found, opened.matchId, opened.tokens);
    } else {
        // Queued before the players hear of the match, so it is in place before their hello.
        boost::asio::post(*loop.ownIo, [shard = loop.shard.get(), found, id = opened.matchId, tokens = opened.tokens] {
            shard->Open(found, id, tokens);
        });
    }
    return opened;
}

}  // namespace server::relay
