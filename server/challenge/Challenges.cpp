/*
 * Takes a friend challenge from its creation through acceptance or refusal to its removal, and
 * hands out the group of a started one by its id. Create checks terms, invitees, balance and rates
 * before it stores anything; Accept starts the challenge when the last invitee is in; Decline ends
 * it for all. Creation is pushed to the invitees, later changes to every participant. The
 * challenges live in one map in memory, and each carries a timer whose handler leads to OnEnd,
 * which erases it.
 */
#include "server/challenge/Challenges.h"

#include <algorithm>

#include "match/rules/PrizeRules.h"
#include "protocol/ChallengeText.h"
#include "protocol/Matchmaking.h"
#include "protocol/Messages.h"
#include "server/common/JsonRead.h"
#include "server/common/Random.h"
#include "server/money/Amounts.h"
#include "server/match/ShortCodes.h"
#include "server/store/Ledger.h"
#include "server/store/Players.h"

namespace server::challenge {
namespace {

// Why a challenge text cannot be played, or nothing.
std::optional<std::string> ReadTerms(const std::string& text, match::AcceptedChallenge& challenge) {
    auto terms = protocol::ReadChallengeText(text);
    auto game = terms ? match::GameOfIndex(terms->game) : std::nullopt;
    if (!game) return "malformedChallenge";
    challenge.game = *game;
    // Moved only after the game index has been read from it. On an error below the challenge is
    // left partly filled, and Create drops it.
    challenge.terms = std::move(*terms);
    if (!prize::IsListedStake(challenge.terms.stake)) return "stakeNotListed";
    if (!match::ChallengeCountAllowed(challenge.game, challenge.terms.players)) return "playerCountNotAllowed";
    return std::nullopt;
}

bool Contains(const std::vector<std::string>& list, std::string_view id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

Challenges::Challenges(boost::asio::io_context& context, store::Db& database, const Clock& c, net::PlayerPush& p)
    : io(context), db(database), clock(c), push(p) {}

// Collects the invitees without duplicates: from challenger, A, A, B it leaves A and B. An absent
// list arrives as null and is malformed, an unknown or blocked player refuses the whole list, and
// on an error named may be partly filled.
std::optional<std::string> Challenges::Named(const std::string& challengerId, const protocol::Json& users,
                                             std::vector<std::string>& named) const {
    if (!users.is_array() || users.size() > 16) return protocol::kErrorMalformed;
    store::Players players(db);
    for (const auto& user : users) {
        if (!user.is_string()) return protocol::kErrorMalformed;
        const std::string& id = user.get_ref<const std::string&>();
        // The pages list the challenger among the players; the challenger is no invitee.
        if (id == challengerId || Contains(named, id)) continue;
        auto status = players.Status(id);
        if (!status || *status == store::kStatusBlocked) return "unknownPlayer";
        named.push_back(id);
    }
    return std::nullopt;
}

// Compares only: no stake is taken or reserved here. Create asks it for the challenger, Accept for
// the player who accepts.
bool Challenges::Covers(const std::string& playerId, std::int64_t stake) const {
    return money::Covers(store::Ledger(db).BalancesOf(playerId), stake);
}

Challenges::Created Challenges::Create(const std::string& challengerId, const protocol::Json& request) {
    auto text = TextField(request, protocol::kChallengeMessageKey, 64);
    if (!text) return {protocol::kErrorMalformed, ""};
    Challenge challenge;
    if (auto error = ReadTerms(*text, challenge.group)) return {error, ""};
    if (auto error = Named(challengerId, request.value(protocol::kUsersToChallengeKey, protocol::Json()), challenge.challenged))
        return {error, ""};
    // The terms count the challenger, the list does not: two invitees fit a challenge for three.
    if (static_cast<int>(challenge.challenged.size()) + 1 != challenge.group.terms.players) return {"playerCountMismatch", ""};
    if (!Covers(challengerId, challenge.group.terms.stake)) return {"insufficientBalance", ""};
    const std::int64_t now = clock.NowMs();
    // One invitee over the limit refuses the whole challenge. The limits are all asked before any
    // is recorded below, so a refusal costs nobody an allowance.
    const bool withinRates = made.Allows(challengerId, now) &&
                             std::all_of(challenge.challenged.begin(), challenge.challenged.end(),
                                         [&](const std::string& id) { return issued.Allows(id, now); });
    if (!withinRates) return {"rateLimited", ""};
    made.Record(challengerId, now);
    for (const std::string& id : challenge.challenged) issued.Record(id, now);
    auto endTime = IntField(request, protocol::kEndTimeKey).value_or(now + kMaxLifetimeMs);
    challenge.id = "C" + RandomHex(10);
    challenge.challenger = challengerId;
    challenge.text = *text;
    // The challenger counts as accepted from the start, which is why Accept waits for one more
    // than the number of invitees.
    challenge.accepted = {challengerId};
    challenge.group.participants = {challengerId};
    challenge.group.participants.insert(challenge.group.participants.end(), challenge.challenged.begin(),
                                        challenge.challenged.end());
    // The local challenge is moved from here; below this only the map's entry may be used.
    auto [it, inserted] = challenges.emplace(challenge.id, std::move(challenge));
    ArmEnd(it->second, money::RemainingMs(endTime, now, kMaxLifetimeMs));
    auto issued = Message(protocol::kChallengeIssuedMessage, it->second);
    for (const std::string& id : it->second.challenged) push.PushToPlayer(id, issued);
    return {std::nullopt, it->first};
}

// The order of the checks decides the answer to a repeat: while the challenge is still issued a
// second accept succeeds without another push, but once it has started the answer is
// "challengeEnded". The challenger is not among the challenged and gets "notChallenged".
std::optional<std::string> Challenges::Accept(const std::string& playerId, std::string_view instanceId) {
    auto it = challenges.find(instanceId);
    if (it == challenges.end()) return "unknownChallenge";
    Challenge& c = it->second;
    if (!Contains(c.challenged, playerId)) return "notChallenged";
    if (c.state != State::Issued) return "challengeEnded";
    if (Contains(c.accepted, playerId)) return std::nullopt;
    if (!Covers(playerId, c.group.terms.stake)) return "insufficientBalance";
    c.accepted.push_back(playerId);
    PushToAll(protocol::kChallengeAcceptedMessage, c);
    if (c.accepted.size() == c.challenged.size() + 1) {
        c.state = State::Started;
        PushToAll(protocol::kChallengeStartedMessage, c);
        // Kept a while so that every participant's search finds its group.
        ArmEnd(c, kMaxLifetimeMs);
    }
    return std::nullopt;
}

// The challenger may call this too. One refusal ends the challenge for everyone, and a repeat on
// one already declined or expired succeeds and pushes nothing. The entry stays in the map until
// its timer runs out, so an invitee's Accept before then gets "challengeEnded" rather than
// "unknownChallenge".
std::optional<std::string> Challenges::Decline(const std::string& playerId, std::string_view instanceId) {
    auto it = challenges.find(instanceId);
    if (it == challenges.end()) return "unknownChallenge";
    Challenge& c = it->second;
    if (playerId != c.challenger && !Contains(c.challenged, playerId)) return "notChallenged";
    if (c.state == State::Declined || c.state == State::Expired) return std::nullopt;
    c.declined.push_back(playerId);
    c.state = State::Declined;
    PushToAll(protocol::kChallengeDeclinedMessage, c);
    return std::nullopt;
}

std::optional<match::AcceptedChallenge> Challenges::StartedChallenge(std::string_view instanceId) const {
    auto it = challenges.find(instanceId);
    if (it == challenges.end() || it->second.state != State::Started) return std::nullopt;
    // A copy, so the caller's group outlives the entry that OnEnd erases.
    return it->second.group;
}

protocol::Json Challenges::Message(const char* messageClass, const Challenge& c) const {
    store::Players players(db);
    auto person = [&](const std::string& id) {
        auto record = players.FindById(id);
        return protocol::Json{{protocol::kPlayerIdKey, id}, {protocol::kPlayerNameKey, record ? record->nickName : ""}};
    };
    auto people = [&](const std::vector<std::string>& ids) {
        protocol::Json list = protocol::Json::array();
        for (const std::string& id : ids) list.push_back(person(id));
        return list;
    };
    // Indexed by the value of State, so the order must follow that enum's.
    static constexpr const char* kStates[] = {"ISSUED", "RUNNING", "DECLINED", "EXPIRED"};
    protocol::Json record{{"challengeId", c.id},
                          {protocol::kChallengeMessageKey, c.text},
                          {protocol::kChallengeShortCodeKey, "FRIEND_CHALLENGE"},
                          {protocol::kStateKey, kStates[static_cast<int>(c.state)]},
                          {protocol::kChallengerKey, person(c.challenger)},
                          {protocol::kChallengedKey, people(c.challenged)},
                          {protocol::kAcceptedKey, people(c.accepted)},
                          {protocol::kDeclinedKey, people(c.declined)}};
    return protocol::Json{{protocol::kClassKey, messageClass}, {protocol::kChallengeKey, std::move(record)}};
}

void Challenges::PushToAll(const char* messageClass, const Challenge& c) {
    auto message = Message(messageClass, c);
    for (const std::string& id : c.group.participants) push.PushToPlayer(id, message);
}

void Challenges::ArmEnd(Challenge& c, std::int64_t delayMs) {
    // Replacing the timer cancels a wait still pending, whose handler then gets an error and does
    // nothing. The handler holds the id, not a reference, and OnEnd looks the challenge up again,
    // since the entry may be gone by then.
    c.timer = std::make_unique<boost::asio::steady_timer>(io, std::chrono::milliseconds(delayMs));
    c.timer->async_wait([this, id = c.id](const boost::system::error_code& error) {
        if (!error) OnEnd(id);
    });
}

void Challenges::OnEnd(const std::string& id) {
    auto it = challenges.find(id);
    if (it == challenges.end()) return;
    // Only a challenge still waiting for answers is announced as expired; a started or declined
    // one is removed silently.
    if (it->second.state == State::Issued) {
        it->second.state = State::Expired;
        PushToAll(protocol::kChallengeExpiredMessage, it->second);
    }
    // Destroyed after this handler: the timer being run belongs to the challenge.
    auto timer = std::move(it->second.timer);
    challenges.erase(it);
    boost::asio::post(io, [keep = std::shared_ptr<boost::asio::steady_timer>(std::move(timer))] {});
}

}  // namespace server::challenge
