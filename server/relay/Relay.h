#pragma once
#include <map>
#include <memory>
#include <string>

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

// The real-time relay: its own listening port, a session per found match, and the access
// tokens that bind each connection to one match, player and peer.
class Relay final : public RelayEvents {
public:
    static constexpr int kChatLinesPerWindow = 10;
    static constexpr std::int64_t kChatWindowMs = 5000;

    Relay(boost::asio::io_context& io, const boost::asio::ip::tcp::endpoint& endpoint, std::string publicHost,
          money::MatchMoney& money, net::PlayerPush& push, const match::PlaySettings& settings,
          const ScriptRegistry& scripts);
    ~Relay() override;

    unsigned short Port() const { return listener.Port(); }
    void Stop() { listener.Stop(); }
    const net::Listener& Connections() const { return listener; }

    // Books the match, creates its session and a token per player.
    match::OpenedMatch Open(const match::FoundMatch& found);
    std::shared_ptr<Session> Find(const std::string& matchId) const;
    std::size_t SessionCount() const { return sessions.size(); }
    void SetOnSettled(std::function<void(const SettledMatch&)> callback) { onSettled = std::move(callback); }

    void OnHello(const std::shared_ptr<RelayConnection>& connection, const std::string& token) override;
    void OnSend(const std::shared_ptr<RelayConnection>& connection, protocol::RtSend send) override;
    void OnClosed(const std::shared_ptr<RelayConnection>& connection) override;

private:
    std::function<void(const SettledMatch&)> onSettled;
    struct Binding {
        std::string matchId;
        PeerId peer = 0;
    };
    void Forget(const std::string& matchId);
    static std::shared_ptr<Session> SessionOf(const RelayConnection& connection);

    boost::asio::io_context& io;
    std::string publicHost;
    money::MatchMoney& money;
    net::PlayerPush& push;
    const match::PlaySettings& settings;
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

}  // namespace server::relay
