#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/asio.hpp>

#include "server/common/RateLimiter.h"
#include "server/match/Matchmaker.h"
#include "server/match/PlaySettings.h"
#include "server/money/MatchMoney.h"
#include "server/net/Listener.h"
#include "server/net/PlayerPush.h"
#include "server/relay/RelayConnection.h"
#include "server/relay/Session.h"
#include "server/relay/SessionScript.h"

namespace server::relay {

// Scripts by game name; a game without one runs the session core alone.
class ScriptRegistry {
public:
    void Register(const std::string& game, ScriptFactory factory) { factories[game] = std::move(factory); }
    std::unique_ptr<SessionScript> Create(const std::string& game, SessionServices& services) const;

private:
    std::map<std::string, ScriptFactory, std::less<>> factories;
};

// One event loop's part of the relay: a listening port, the sessions placed on it and the
// access tokens that bind each of its connections to one match and peer. Everything here runs
// on the thread of its io_context.
class RelayShard final : public RelayEvents {
public:
    static constexpr int kChatLinesPerWindow = 10;
    static constexpr std::int64_t kChatWindowMs = 5000;

    RelayShard(boost::asio::io_context& io, const boost::asio::ip::tcp::endpoint& endpoint, Session::Deps deps,
               const ScriptRegistry& scripts);
    ~RelayShard() override;

    unsigned short Port() const { return listener.Port(); }
    void Stop() { listener.Stop(); }
    // Creates the match's session (its money is recorded) and learns its tokens, one per seat.
    void Open(const match::FoundMatch& found, const std::string& matchId, const std::vector<std::string>& tokens);

    void OnHello(const std::shared_ptr<RelayConnection>& connection, const std::string& token) override;
    void OnSend(const std::shared_ptr<RelayConnection>& connection, protocol::RtSend send) override;
    void OnClosed(const std::shared_ptr<RelayConnection>& connection) override;

private:
    struct Binding {
        std::string matchId;
        PeerId peer = 0;
    };
    void Forget(const std::string& matchId);
    static std::shared_ptr<Session> SessionOf(const RelayConnection& connection);

    boost::asio::io_context& io;
    Session::Deps deps;
    const ScriptRegistry& scripts;
    std::map<std::string, std::shared_ptr<Session>> sessions;
    std::map<std::string, Binding, std::less<>> tokens;
    std::map<std::string, std::vector<std::string>> tokensOfMatch;
    std::vector<std::weak_ptr<RelayConnection>> live;
    // Chat lines per sender: a flood would otherwise fill the other players' links until the
    // relay closes them. The excess is dropped; the sender stays connected.
    RateLimiter chatLines{kChatLinesPerWindow, kChatWindowMs};
    net::Listener listener;  // last: it starts accepting as it is built
};

// The real-time relay: a session per found match, spread over one or more event loops. With
// one (the default) everything runs on the server's loop. With more, each has a thread and a
// port of its own (the relay port and the ones after it, or free ports when it is 0); a match
// names its loop's port to its players, so a session and its connections share one thread.
// What a session does to storage or to the players' API links runs on the server's loop while
// the session's thread waits. Cup sessions, whose scripts read and write the cup's tables, and
// the physics games, whose engine keeps process-wide counters, stay on the server's loop.
class Relay {
public:
    static constexpr int kChatLinesPerWindow = RelayShard::kChatLinesPerWindow;

    Relay(boost::asio::io_context& io, const boost::asio::ip::tcp::endpoint& endpoint, std::string publicHost,
          money::MatchMoney& money, net::PlayerPush& push, const match::PlaySettings& settings,
          const ScriptRegistry& scripts);
    ~Relay();

    // The port of the server's own loop.
    unsigned short Port() const;
    void Stop();

    // Books the match, creates its session and a token per player.
    match::OpenedMatch Open(const match::FoundMatch& found);
    void SetOnSettled(std::function<void(const SettledMatch&)> callback) { onSettled = std::move(callback); }

private:
    struct Loop;

    boost::asio::io_context& io;
    std::string publicHost;
    money::MatchMoney& money;
    std::function<void(const SettledMatch&)> onSettled;
    std::vector<std::unique_ptr<Loop>> loops;  // the first runs on the server's loop
    std::size_t nextLoop = 0;
};

}  // namespace server::relay
