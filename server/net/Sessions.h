#pragma once
#include <map>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "server/auth/AuthService.h"
#include "server/net/Connection.h"
#include "server/net/PlayerPush.h"

namespace server::net {

// Live sessions: at most one connection per player. Binding a player's new connection ends the
// old one with the session-terminated message.
class Sessions final : public PlayerPush, public auth::LiveSessionView {
public:
    void Bind(const std::shared_ptr<Connection>& connection, const std::string& playerId, const std::string& deviceId);
    // Forgets the connection (closed or reset); no message is sent.
    void Unbind(const std::shared_ptr<Connection>& connection);
    std::shared_ptr<Connection> Find(std::string_view playerId) const;
    std::size_t Count() const { return byPlayer.size(); }

    bool PushToPlayer(std::string_view playerId, const protocol::Json& message) override;
    bool InGameElsewhere(std::string_view playerId, std::string_view deviceId) const override;
    void EndSessionOf(std::string_view playerId) override;

private:
    std::map<std::string, std::weak_ptr<Connection>, std::less<>> byPlayer;
};

}  // namespace server::net
