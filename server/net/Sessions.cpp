/*
 * Ties a player to the connection that speaks for them, in two places that must agree: the
 * byPlayer entry and the connection's own state. Bind, Unbind and EndSessionOf change both, while
 * pushes and the in-game check read through Find. An entry is weak and can outlast its connection,
 * so Find also checks that the link is open.
 */
#include "server/net/Sessions.h"

#include "protocol/Messages.h"
#include "server/common/Random.h"

namespace server::net {

bool PlayerPush::PushScriptMessage(std::string_view playerId, protocol::Json data) {
    return PushToPlayer(playerId, protocol::MakeScriptMessage("", std::move(data)));
}

void Sessions::Bind(const std::shared_ptr<Connection>& connection, const std::string& playerId,
                    const std::string& deviceId) {
    // Without this, a link that changes player would leave the old player's entry pointing at it,
    // and that player's pushes would arrive here.
    if (!connection->state.playerId.empty() && connection->state.playerId != playerId) Unbind(connection);
    auto previous = Find(playerId);
    // The other device keeps its connection but loses the session.
    if (previous && previous != connection) EndSessionOf(playerId);
    connection->state.playerId = playerId;
    connection->state.deviceId = deviceId;
    byPlayer[playerId] = connection;
}

void Sessions::Unbind(const std::shared_ptr<Connection>& connection) {
    auto it = byPlayer.find(connection->state.playerId);
    // A link that had already closed when its player bound a new one keeps its old player ID, so
    // its late Unbind must not erase the newer entry.
    if (it != byPlayer.end() && it->second.lock() == connection) byPlayer.erase(it);
    connection->state = {};
}

std::shared_ptr<Connection> Sessions::Find(std::string_view playerId) const {
    auto it = byPlayer.find(playerId);
    if (it == byPlayer.end()) return nullptr;
    auto connection = it->second.lock();
    return connection && connection->IsOpen() ? connection : nullptr;
}

bool Sessions::PushToPlayer(std::string_view playerId, const protocol::Json& message) {
    auto connection = Find(playerId);
    if (!connection) return false;
    connection->Send(message);
    return true;
}

void Sessions::EndSessionOf(std::string_view playerId) {
    auto it = byPlayer.find(playerId);
    if (it == byPlayer.end()) return;
    if (auto connection = it->second.lock()) {
        if (connection->IsOpen()) connection->Send(protocol::MakeSessionTerminatedMessage());
        // With the player ID gone, the router refuses this link's requests, except for open
        // classes, until it is bound again.
        connection->state = {};
    }
    byPlayer.erase(it);
}

bool Sessions::InGameElsewhere(std::string_view playerId, std::string_view deviceId) const {
    auto connection = Find(playerId);
    return connection && connection->state.deviceId != deviceId && connection->state.sceneName == "GAME";
}

}  // namespace server::net
