#pragma once

// Fields of the matchmaking and challenge requests and of their pushed messages (the
// "Matchmaking" and "Challenges" sections of protocol/README.md). The request and message
// class names are in protocol/Messages.h.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/Json.h"

namespace protocol {

// MatchmakingRequest
inline constexpr const char* kMatchShortCodeKey = "matchShortCode";
inline constexpr const char* kMatchGroupKey = "matchGroup";
inline constexpr const char* kSkillKey = "skill";
inline constexpr const char* kMatchDataKey = "matchData";
inline constexpr const char* kActionKey = "action";
inline constexpr const char* kCancelAction = "cancel";

// MatchFoundMessage / MatchUpdatedMessage / MatchNotFoundMessage
inline constexpr const char* kMatchIdKey = "matchId";
inline constexpr const char* kHostKey = "host";
inline constexpr const char* kPortKey = "port";
inline constexpr const char* kAccessTokenKey = "accessToken";
inline constexpr const char* kParticipantsKey = "participants";
inline constexpr const char* kParticipantIdKey = "id";
inline constexpr const char* kDisplayNameKey = "displayName";
inline constexpr const char* kPeerIdKey = "peerId";

// A withdrawn challenge's end before it started.
inline constexpr const char* kChallengeExpiredMessage = "ChallengeExpiredMessage";

// CreateChallengeRequest
inline constexpr const char* kAccessTypeKey = "accessType";
inline constexpr const char* kChallengeShortCodeKey = "challengeShortCode";
inline constexpr const char* kChallengeMessageKey = "challengeMessage";
inline constexpr const char* kAutoStartKey = "autoStartJoinedChallengeOnMaxPlayers";
inline constexpr const char* kEndTimeKey = "endTime";  // milliseconds since 1970 (number)
inline constexpr const char* kUsersToChallengeKey = "usersToChallenge";
// Reply of CreateChallengeRequest; field of Accept/DeclineChallengeRequest.
inline constexpr const char* kChallengeInstanceIdKey = "challengeInstanceId";
// Challenge messages carry one record under this key.
inline constexpr const char* kChallengeKey = "challenge";
inline constexpr const char* kChallengerKey = "challenger";
inline constexpr const char* kChallengedKey = "challenged";
inline constexpr const char* kAcceptedKey = "accepted";
inline constexpr const char* kDeclinedKey = "declined";
inline constexpr const char* kStateKey = "state";
inline constexpr const char* kPlayerIdKey = "id";
inline constexpr const char* kPlayerNameKey = "name";

struct MatchParticipant {
    std::string id;
    std::string displayName;
    std::uint32_t peerId = 0;  // 0 in a match-updated message
};

// Requests. matchGroup "" means none (the field is left out).
Json MakeMatchmakingRequest(std::string_view requestId, std::string_view shortCode, std::string_view matchGroup,
                            std::int64_t skill, Json matchData);
Json MakeMatchmakingCancelRequest(std::string_view requestId, std::string_view shortCode,
                                  std::string_view matchGroup = "");
Json MakeCreateChallengeRequest(std::string_view requestId, std::string_view challengeMessage,
                                const std::vector<std::string>& usersToChallenge, std::int64_t endTimeMs);
Json MakeAcceptChallengeRequest(std::string_view requestId, std::string_view challengeInstanceId);
Json MakeDeclineChallengeRequest(std::string_view requestId, std::string_view challengeInstanceId);

// Pushed messages.
Json MakeMatchFoundMessage(std::string_view matchId, std::string_view shortCode, std::string_view host,
                           std::uint16_t port, std::string_view accessToken,
                           const std::vector<MatchParticipant>& participants);
Json MakeMatchUpdatedMessage(std::string_view shortCode, std::string_view matchGroup,
                             const std::vector<MatchParticipant>& participants);
Json MakeMatchNotFoundMessage(std::string_view shortCode, std::string_view matchGroup);

}  // namespace protocol
