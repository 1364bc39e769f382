/*
 * Builds the JSON of matchmaking and challenge requests and of the messages pushed in answer to
 * matchmaking. Requests start from MakeRequest and then add their own fields, while pushed
 * messages are written out whole with their class name. Each function returns a new value and
 * keeps no state; sending it is left to the caller. Fields appear in the order they are added
 * here, because Json keeps insertion order.
 */
#include "protocol/Matchmaking.h"

#include "protocol/Messages.h"

namespace protocol {
namespace {

// The peer ID is written only on request, so a match-updated message omits the field rather than
// sending its placeholder 0.
Json Participants(const std::vector<MatchParticipant>& participants, bool withPeers) {
    // An explicit array, so that no participants gives [] and not null.
    Json list = Json::array();
    for (const MatchParticipant& p : participants) {
        Json entry{{kParticipantIdKey, p.id}, {kDisplayNameKey, p.displayName}};
        if (withPeers) entry[kPeerIdKey] = p.peerId;
        list.push_back(std::move(entry));
    }
    return list;
}

// Accepting and declining differ only in the request class, so both are built here and name the
// challenge by its instance ID.
Json ChallengeIdRequest(const char* requestClass, std::string_view requestId, std::string_view instanceId) {
    Json request = MakeRequest(requestClass, requestId);
    request[kChallengeInstanceIdKey] = instanceId;
    return request;
}

}  // namespace

Json MakeMatchmakingRequest(std::string_view requestId, std::string_view shortCode, std::string_view matchGroup,
                            std::int64_t skill, Json matchData) {
    Json request = MakeRequest(kMatchmakingRequest, requestId);
    request[kMatchShortCodeKey] = shortCode;
    // An empty group is left out entirely instead of being sent as "".
    if (!matchGroup.empty()) request[kMatchGroupKey] = matchGroup;
    request[kSkillKey] = skill;
    // Anything but an object, null included, is replaced by {}, so the field is present and an
    // object in every search request.
    request[kMatchDataKey] = matchData.is_object() ? std::move(matchData) : Json::object();
    return request;
}

Json MakeMatchmakingCancelRequest(std::string_view requestId, std::string_view shortCode,
                                  std::string_view matchGroup) {
    // Cancelling uses the same request class as searching; the action field tells them apart. Pass
    // the short code and group of the search to be withdrawn, since no other field here identifies
    // it. Skill and match data are not sent.
    Json request = MakeRequest(kMatchmakingRequest, requestId);
    request[kMatchShortCodeKey] = shortCode;
    if (!matchGroup.empty()) request[kMatchGroupKey] = matchGroup;
    request[kActionKey] = kCancelAction;
    return request;
}

Json MakeCreateChallengeRequest(std::string_view requestId, std::string_view challengeMessage,
                                const std::vector<std::string>& usersToChallenge, std::int64_t endTimeMs) {
    Json request = MakeRequest(kCreateChallengeRequest, requestId);
    // The access type, challenge short code and auto-start flag are fixed for every challenge
    // built here; the caller supplies only the message, the players and the end time.
    request[kAccessTypeKey] = "PRIVATE";
    request[kChallengeShortCodeKey] = "FRIEND_CHALLENGE";
    request[kChallengeMessageKey] = challengeMessage;
    request[kAutoStartKey] = false;
    request[kEndTimeKey] = endTimeMs;
    // The vector becomes a JSON array of strings in the same order, and an empty one becomes [].
    request[kUsersToChallengeKey] = usersToChallenge;
    return request;
}

Json MakeAcceptChallengeRequest(std::string_view requestId, std::string_view challengeInstanceId) {
    return ChallengeIdRequest(kAcceptChallengeRequest, requestId, challengeInstanceId);
}

Json MakeDeclineChallengeRequest(std::string_view requestId, std::string_view challengeInstanceId) {
    return ChallengeIdRequest(kDeclineChallengeRequest, requestId, challengeInstanceId);
}

Json MakeMatchFoundMessage(std::string_view matchId, std::string_view shortCode, std::string_view host,
                           std::uint16_t port, std::string_view accessToken,
                           const std::vector<MatchParticipant>& participants) {
    // A braced list of pairs that each begin with a string becomes a JSON object, not an array.
    // Peer IDs are included here, so the participants must already have them assigned.
    return Json{{kClassKey, kMatchFoundMessage},    {kMatchIdKey, matchId},
                {kMatchShortCodeKey, shortCode},    {kHostKey, host},
                {kPortKey, port},                   {kAccessTokenKey, accessToken},
                {kParticipantsKey, Participants(participants, true)}};
}

Json MakeMatchUpdatedMessage(std::string_view shortCode, std::string_view matchGroup,
                             const std::vector<MatchParticipant>& participants) {
    // Unlike in the requests, the group is written even when empty, so a reader finds the key
    // every time.
    return Json{{kClassKey, kMatchUpdatedMessage},
                {kMatchShortCodeKey, shortCode},
                {kMatchGroupKey, matchGroup},
                {kParticipantsKey, Participants(participants, false)}};
}

Json MakeMatchNotFoundMessage(std::string_view shortCode, std::string_view matchGroup) {
    return Json{{kClassKey, kMatchNotFoundMessage}, {kMatchShortCodeKey, shortCode}, {kMatchGroupKey, matchGroup}};
}

}  // namespace protocol
