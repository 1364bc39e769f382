#pragma once
#include <string_view>

#include "protocol/Json.h"

namespace server::net {

// The one way services reach a player outside a reply: a message pushed on the player's live
// API-channel session. Matchmaking, the relay, money and the cups use it for their messages
// ("TRANSACTION", "TOURNAMENT", "GAME_STATUS", notifications, match-found ...).
class PlayerPush {
public:
    virtual ~PlayerPush() = default;
    // Sends a whole pushed message (one with an "@class"). False when the player has no live
    // session; nothing is queued for later.
    virtual bool PushToPlayer(std::string_view playerId, const protocol::Json& message) = 0;
    // Sends a script message whose data is the given record.
    bool PushScriptMessage(std::string_view playerId, protocol::Json data);
};

}  // namespace server::net
