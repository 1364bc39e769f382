/*
 * Copies a match-found message into a plain record, in which a missing host, token or match ID
 * becomes empty text.
 */
#include "games/session/RTSessionInfo.h"

#include "platform/backend/Matchmaking.h"

RTSessionInfo::RTSessionInfo(const backend::Data& matchFoundMessage) {
    backend::MatchMessage message(matchFoundMessage);
    hostURL = message.GetHost().value_or("");
    acccessToken = message.GetAccessToken().value_or("");
    auto port = message.GetPort();
    if (!port) throw backend::MalformedData("match-found message without a port");
    portID = *port;
    matchID = message.GetMatchId().value_or("");
    for (const backend::MatchParticipant& p : message.GetParticipants())
        playerList.emplace_back(p.displayName, p.id, static_cast<std::int32_t>(p.peerId));
}
