#pragma once

// Matchmaking and friend challenges on the backend client (protocol/README.md, "Matchmaking"
// and "Challenges"): the request builders, and readers for the pushed messages, which arrive
// through Client::Messages(protocol::kMatchFoundMessage) and the other message classes.
//   backend::MatchmakingRequest(client).SetMatchShortCode("WHOT_2").SetSkill(100)
//       .SetMatchData(data).Send(callback);
//   backend::MatchmakingRequest(client).SetMatchShortCode("WHOT_2").SetAction("cancel").Send(cb);

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/Client.h"
#include "platform/backend/Data.h"

namespace backend {

class MatchmakingRequest {
public:
    explicit MatchmakingRequest(Client& client) : client_(client) {}
    MatchmakingRequest& SetMatchShortCode(std::string code);
    MatchmakingRequest& SetMatchGroup(std::string group);  // "" or unset: no group
    MatchmakingRequest& SetSkill(std::int64_t skill);
    // A JSON object; its keys go out in the order they were added.
    MatchmakingRequest& SetMatchData(protocol::Json data);
    MatchmakingRequest& SetAction(std::string action);  // "cancel" withdraws the search
    void Send(ReplyCallback callback);

private:
    Client& client_;
    std::string code_, group_, action_;
    std::int64_t skill_ = 0;
    protocol::Json data_ = protocol::Json::object();
};

struct MatchParticipant {
    std::string id;
    std::string displayName;
    std::uint32_t peerId = 0;
};

// A match-found, match-updated or match-not-found message.
class MatchMessage {
public:
    explicit MatchMessage(Data message) : message_(std::move(message)) {}
    std::optional<std::string> GetMatchId() const { return message_.GetString("matchId"); }
    std::optional<std::string> GetMatchShortCode() const { return message_.GetString("matchShortCode"); }
    std::optional<std::string> GetMatchGroup() const { return message_.GetString("matchGroup"); }
    std::optional<std::string> GetAccessToken() const { return message_.GetString("accessToken"); }
    std::optional<std::string> GetHost() const { return message_.GetString("host"); }
    std::optional<int> GetPort() const;
    // In the message's order; peer IDs are 0 in a match-updated message.
    std::vector<MatchParticipant> GetParticipants() const;
    // The request data a real-time session is configured from: "port", "host", "accessToken".
    Data RealtimeResponse() const;
    const Data& GetData() const { return message_; }

private:
    Data message_;
};

class CreateChallengeRequest {
public:
    explicit CreateChallengeRequest(Client& client) : client_(client) {}
    CreateChallengeRequest& SetChallengeMessage(std::string text);
    CreateChallengeRequest& SetUsersToChallenge(std::vector<std::string> playerIds);
    CreateChallengeRequest& SetEndTime(std::int64_t endTimeMs);  // milliseconds since 1970
    // The reply's "challengeInstanceId" names the new challenge.
    void Send(ReplyCallback callback);

private:
    Client& client_;
    std::string text_;
    std::vector<std::string> users_;
    std::int64_t endTimeMs_ = 0;
};

class AcceptChallengeRequest {
public:
    explicit AcceptChallengeRequest(Client& client) : client_(client) {}
    AcceptChallengeRequest& SetChallengeInstanceId(std::string id);
    void Send(ReplyCallback callback);

private:
    Client& client_;
    std::string id_;
};

class DeclineChallengeRequest {
public:
    explicit DeclineChallengeRequest(Client& client) : client_(client) {}
    DeclineChallengeRequest& SetChallengeInstanceId(std::string id);
    void Send(ReplyCallback callback);

private:
    Client& client_;
    std::string id_;
};

// A challenge issued, accepted, declined, started or expired message.
class ChallengeMessage {
public:
    explicit ChallengeMessage(const Data& message);
    std::optional<std::string> GetChallengeId() const { return challenge_.GetString("challengeId"); }
    std::optional<std::string> GetChallengeMessage() const { return challenge_.GetString("challengeMessage"); }
    std::optional<std::string> GetState() const { return challenge_.GetString("state"); }
    std::optional<std::string> GetChallengerId() const;
    std::vector<std::string> GetChallengedIds() const { return Ids("challenged"); }
    // The challenger counts as accepted from the start.
    std::vector<std::string> GetAcceptedIds() const { return Ids("accepted"); }
    std::vector<std::string> GetDeclinedIds() const { return Ids("declined"); }

private:
    std::vector<std::string> Ids(const std::string& key) const;
    Data challenge_;
};

}  // namespace backend
