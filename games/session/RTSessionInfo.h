#pragma once

// The record of one opened real-time session, taken from the match-found message that the
// match hand-off keeps in the game's match context.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend/Data.h"

class RTSessionInfo {
public:
    class RTPlayer {
    public:
        RTPlayer(std::string displayName, std::string id, std::int32_t peerId)
            : displayName(std::move(displayName)), id(std::move(id)), peerId(peerId) {}

        std::string displayName;
        std::string id;
        std::int32_t peerId = 0;
        bool isOnline = false;
    };

    // Participants keep the message's order. A message without a port throws
    // backend::MalformedData, as every real-time reader of a found match does.
    explicit RTSessionInfo(const backend::Data& matchFoundMessage);

    const std::string& GetHostURL() const { return hostURL; }
    const std::string& GetAccessToken() const { return acccessToken; }
    std::int32_t GetPortID() const { return portID; }
    const std::string& GetMatchID() const { return matchID; }
    const std::vector<RTPlayer>& GetPlayerList() const { return playerList; }

private:
    std::string hostURL;
    std::string acccessToken;
    std::int32_t portID = 0;
    std::string matchID;
    std::vector<RTPlayer> playerList;
};
