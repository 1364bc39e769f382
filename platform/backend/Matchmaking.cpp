/*
 * Builds matchmaking and challenge requests and reads the messages pushed in answer. The setters
 * only store a value, a later call replacing an earlier one, and return the builder for chaining;
 * Send turns the stored values into JSON and hands it to the client. The request ID is left empty
 * because the client puts in its own. The readers work through Data, mostly turning missing texts
 * into empty ones.
 */
#include "platform/backend/Matchmaking.h"

#include "protocol/Matchmaking.h"

namespace backend {

MatchmakingRequest& MatchmakingRequest::SetMatchShortCode(std::string code) {
    code_ = std::move(code);
    return *this;
}
MatchmakingRequest& MatchmakingRequest::SetMatchGroup(std::string group) {
    group_ = std::move(group);
    return *this;
}
MatchmakingRequest& MatchmakingRequest::SetSkill(std::int64_t skill) {
    skill_ = skill;
    return *this;
}
MatchmakingRequest& MatchmakingRequest::SetMatchData(protocol::Json data) {
    data_ = std::move(data);
    return *this;
}
MatchmakingRequest& MatchmakingRequest::SetAction(std::string action) {
    action_ = std::move(action);
    return *this;
}
// The fields are not moved out, so the same builder can send again.
void MatchmakingRequest::Send(ReplyCallback callback) {
    // A cancel request carries just the code and group; a skill or match data set earlier is left
    // out. Any other action goes out on the full request.
    protocol::Json request = action_ == protocol::kCancelAction
                                 ? protocol::MakeMatchmakingCancelRequest("", code_, group_)
                                 : protocol::MakeMatchmakingRequest("", code_, group_, skill_, data_);
    if (!action_.empty()) request[protocol::kActionKey] = action_;
    client_.Send(std::move(request), std::move(callback));
}

// Only a missing or null port reads as none; one that is not a number throws MalformedData.
std::optional<int> MatchMessage::GetPort() const {
    if (!message_.Has("port")) return std::nullopt;
    return message_.GetInt("port");
}

// A missing list, or one with an entry that is not a record, gives no participants at all.
std::vector<MatchParticipant> MatchMessage::GetParticipants() const {
    std::vector<MatchParticipant> participants;
    for (const Data& entry : message_.GetDataList("participants").value_or(std::vector<Data>{})) {
        MatchParticipant p;
        p.id = entry.GetString("id").value_or("");
        p.displayName = entry.GetString("displayName").value_or("");
        // Read as 64 bits because an ID such as 3000000000 fits uint32 but would make GetInt
        // throw. A peer ID of the wrong type throws, which abandons the whole list.
        p.peerId = entry.Has("peerId") ? static_cast<std::uint32_t>(entry.GetLong("peerId")) : 0;
        participants.push_back(std::move(p));
    }
    return participants;
}

// A missing port is left out rather than set to 0, so RealtimeSession::Configure throws on it
// instead of accepting port 0. The port is copied as a double, which GetInt reads back as a whole
// number.
Data MatchMessage::RealtimeResponse() const {
    protocol::Json data = protocol::Json::object();
    if (message_.Has("port")) data["port"] = message_.GetNumber("port");
    data["host"] = GetHost().value_or("");
    data["accessToken"] = GetAccessToken().value_or("");
    return Data(std::move(data));
}

CreateChallengeRequest& CreateChallengeRequest::SetChallengeMessage(std::string text) {
    text_ = std::move(text);
    return *this;
}
CreateChallengeRequest& CreateChallengeRequest::SetUsersToChallenge(std::vector<std::string> playerIds) {
    users_ = std::move(playerIds);
    return *this;
}
CreateChallengeRequest& CreateChallengeRequest::SetEndTime(std::int64_t endTimeMs) {
    endTimeMs_ = endTimeMs;
    return *this;
}
void CreateChallengeRequest::Send(ReplyCallback callback) {
    client_.Send(protocol::MakeCreateChallengeRequest("", text_, users_, endTimeMs_), std::move(callback));
}

AcceptChallengeRequest& AcceptChallengeRequest::SetChallengeInstanceId(std::string id) {
    id_ = std::move(id);
    return *this;
}
void AcceptChallengeRequest::Send(ReplyCallback callback) {
    client_.Send(protocol::MakeAcceptChallengeRequest("", id_), std::move(callback));
}

DeclineChallengeRequest& DeclineChallengeRequest::SetChallengeInstanceId(std::string id) {
    id_ = std::move(id);
    return *this;
}
void DeclineChallengeRequest::Send(ReplyCallback callback) {
    client_.Send(protocol::MakeDeclineChallengeRequest("", id_), std::move(callback));
}

// Without a challenge record the readers work on an empty one and give none or empty lists.
ChallengeMessage::ChallengeMessage(const Data& message) : challenge_(message.GetData("challenge").value_or(Data())) {}

std::optional<std::string> ChallengeMessage::GetChallengerId() const {
    auto challenger = challenge_.GetData("challenger");
    return challenger ? challenger->GetString("id") : std::nullopt;
}

// An entry without an ID keeps its place as an empty text: [{"id": "a"}, {}] gives "a" and "".
std::vector<std::string> ChallengeMessage::Ids(const std::string& key) const {
    std::vector<std::string> ids;
    for (const Data& entry : challenge_.GetDataList(key).value_or(std::vector<Data>{}))
        ids.push_back(entry.GetString("id").value_or(""));
    return ids;
}

}  // namespace backend
