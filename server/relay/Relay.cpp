#include "server/relay/Relay.h"

#include "protocol/SessionOpcodes.h"
#include "server/common/Random.h"

namespace server::relay {
namespace {
// The script of a game that has none yet: the session core alone.
class CoreOnlyScript final : public SessionScript {};

std::int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

std::unique_ptr<SessionScript> ScriptRegistry::Create(const std::string& game, SessionServices& services) const {
    auto it = factories.find(game);
    if (it == factories.end()) return std::make_unique<CoreOnlyScript>();
    return it->second(services);
}

Relay::Relay(boost::asio::io_context& context, const boost::asio::ip::tcp::endpoint& endpoint, std::string host,
             money::MatchMoney& m, net::PlayerPush& p, const match::PlaySettings& s, const ScriptRegistry& r)
    : io(context),
      publicHost(std::move(host)),
      money(m),
      push(p),
      settings(s),
      scripts(r),
      listener(context, endpoint, s.relayLinks, [this](boost::asio::ip::tcp::socket socket) {
          std::erase_if(live, [](const auto& weak) { return weak.expired(); });
          auto connection = std::make_shared<RelayConnection>(std::move(socket), settings.relayLinks, *this);
          live.push_back(connection);
          connection->Start();
          return connection;
      }) {}

Relay::~Relay() {
    Stop();
    for (auto& weak : live)
        if (auto connection = weak.lock()) connection->Abandon();
}

match::OpenedMatch Relay::Open(const match::FoundMatch& found) {
    match::OpenedMatch opened;
    // Hexadecimal to the end: the clients read the last three characters as a number.
    opened.matchId = "M" + RandomHex(8);
    opened.host = publicHost;
    opened.port = Port();
    std::vector<money::MatchMoney::Seat> seats;
    for (std::size_t i = 0; i < found.players.size(); ++i) seats.push_back({found.players[i].playerId, static_cast<PeerId>(i + 1)});
    money.Record(opened.matchId, found.shortCode, found.group, found.kind.cupGroupGame ? 0 : found.stake, seats);
    Session::Deps deps{io, money, push, settings, [this](const std::string& id) { Forget(id); },
                       [this](const SettledMatch& m) {
                           if (onSettled) onSettled(m);
                       }};
    auto session = std::make_shared<Session>(deps, opened.matchId, found);
    session->SetScript(scripts.Create(found.kind.game, *session));
    for (std::size_t i = 0; i < found.players.size(); ++i) {
        std::string token = RandomHex(24);
        tokens[token] = {opened.matchId, static_cast<PeerId>(i + 1)};
        tokensOfMatch[opened.matchId].push_back(token);
        opened.tokens.push_back(std::move(token));
    }
    sessions[opened.matchId] = session;
    session->Begin();
    return opened;
}

std::shared_ptr<Session> Relay::Find(const std::string& matchId) const {
    auto it = sessions.find(matchId);
    return it == sessions.end() ? nullptr : it->second;
}

void Relay::Forget(const std::string& matchId) {
    for (const std::string& token : tokensOfMatch[matchId]) tokens.erase(token);
    tokensOfMatch.erase(matchId);
    // Destroyed later: this runs inside one of the session's own timers.
    boost::asio::post(io, [keep = sessions[matchId]] {});
    sessions.erase(matchId);
}

std::shared_ptr<Session> Relay::SessionOf(const RelayConnection& connection) {
    return connection.bound ? connection.session.lock() : nullptr;
}

void Relay::OnHello(const std::shared_ptr<RelayConnection>& connection, const std::string& token) {
    auto it = tokens.find(token);
    auto session = it == tokens.end() ? nullptr : Find(it->second.matchId);
    std::string refusal = session ? "" : "unknown token";
    if (session) {
        connection->token = token;
        connection->session = session;
        connection->peer = it->second.peer;
        connection->bound = true;
        refusal = session->Attach(it->second.peer, connection);
    }
    if (refusal.empty()) return;
    connection->bound = false;
    connection->token.clear();
    connection->session.reset();
    connection->Send(protocol::RtRefused{refusal});
    connection->CloseAfterFlush();
}

void Relay::OnSend(const std::shared_ptr<RelayConnection>& connection, protocol::RtSend send) {
    auto session = SessionOf(*connection);
    if (!session) return connection->Close();
    if (send.opCode == protocol::opcode::kChat && !chatLines.Take(connection->token, SteadyMs())) return;
    session->OnClientPacket(connection->peer, std::move(send));
}

void Relay::OnClosed(const std::shared_ptr<RelayConnection>& connection) {
    if (auto session = SessionOf(*connection)) session->Detach(connection->peer, connection.get());
}

}  // namespace server::relay
