/*
 * Builds the parts of online play, connects them and turns client requests into calls on them. A
 * matchmaking request goes to the matchmaker, which hands a full pool to the relay through a
 * callback; the relay runs the match with the script registered for its game and reports back when
 * it is settled. Challenges stand beside this path: their instance IDs serve as match groups,
 * which the matchmaker looks up. Interrupted stakes are returned first, and the relay is built
 * before the matchmaker whose callback uses it.
 */
#include "server/match/OnlinePlay.h"

#include <algorithm>

#include "protocol/Matchmaking.h"
#include "protocol/Messages.h"
#include "server/common/JsonRead.h"
#include "server/scripts/DiceScript.h"
#include "server/season/SeasonGames.h"
#include "server/scripts/LudoScript.h"
#include "server/scripts/SnookerScript.h"
#include "server/scripts/SoccerScript.h"
#include "server/scripts/WhotScript.h"
#include "server/store/Players.h"

namespace server::match {
namespace {
net::Json ErrorRecord(const std::string& code) { return protocol::MakeErrorRecord(code); }
}  // namespace

OnlinePlay::OnlinePlay(boost::asio::io_context& io, store::Db& database, const Clock& clock, net::PlayerPush& push,
                       const std::string& host, PlaySettings s)
    : db(database), settings(std::move(s)), money(database, clock), season(database) {
    // Stakes of matches that a stop or crash interrupted go back before anyone plays again.
    money.RecoverUnfinished();
    scripts.Register("LUDO", [](relay::SessionServices& ss) { return std::make_unique<scripts::LudoScript>(ss); });
    // The turn time is copied into the factory, and each new script gets its own options.
    scripts.Register("WHOT", [turnMs = settings.whotTurnMs](relay::SessionServices& ss) {
        scripts::WhotScriptOptions options;
        options.turnMs = turnMs;
        return std::make_unique<scripts::WhotScript>(ss, std::move(options));
    });
    scripts.Register("DICE", [](relay::SessionServices& ss) { return std::make_unique<scripts::DiceScript>(ss); });
    scripts.Register("SNOOKER", [](relay::SessionServices& ss) { return std::make_unique<scripts::SnookerScript>(ss); });
    scripts.Register("SOCCER", [](relay::SessionServices& ss) { return std::make_unique<scripts::SoccerScript>(ss); });
    challenges = std::make_unique<challenge::Challenges>(io, database, clock, push);
    // The host must be a numeric IP address, since make_address throws on a name. Players are told
    // the public host instead when one is set, which is needed if they cannot reach the address
    // the relay listens on.
    boost::asio::ip::tcp::endpoint endpoint{boost::asio::ip::make_address(host), settings.relayPort};
    relay = std::make_unique<relay::Relay>(io, endpoint, settings.relayPublicHost.empty() ? host : settings.relayPublicHost,
                                           money, push, settings, scripts);
    // A settled championship game counts for the season of every seat, won or lost.
    relay->SetOnSettled([this, &clock](const relay::SettledMatch& m) {
        // Matches outside the championship do not touch the season.
        if (m.group != "CHAMPIONSHIP") return;
        for (const std::string& player : m.players) {
            // A seat has won if it is anywhere among the winners. With two seats and one winner,
            // one game is counted as won and the other as lost; with no winners, each seat counts
            // a loss.
            bool won = std::find(m.winnersInPlaceOrder.begin(), m.winnersInPlaceOrder.end(), player) !=
                       m.winnersInPlaceOrder.end();
            season::CountChampionshipGame(db, player, m.game, won, clock.NowMs());
        }
    });
    matchmaker = std::make_unique<Matchmaker>(io, database, push, std::chrono::milliseconds(settings.searchTimeoutMs),
                                              [this](const FoundMatch& found) { return relay->Open(found); });
    // The matchmaker keeps bare pointers to these members, so they must live as long as it does.
    matchmaker->SetChallengeGroups(challenges.get());
    matchmaker->SetCupGroups(&noCups);
    matchmaker->SetSeasonPlayers(&season);
}

// Members go in reverse order of declaration: the matchmaker first, then the relay, then the
// challenges and the group providers. Moving a member in the class would change which of them
// outlives the others.
OnlinePlay::~OnlinePlay() = default;

// Handles both searching and cancelling. The player is taken from the connection, not from the
// request, so a client acts only for its own session.
void OnlinePlay::OnMatchmaking(const std::shared_ptr<net::Connection>& connection, net::Reply reply) {
    const auto& request = reply.Request();
    auto code = TextField(request, protocol::kMatchShortCodeKey, 64);
    if (!code) return reply.Fail(ErrorRecord(protocol::kErrorMalformed));
    const std::string& playerId = connection->state.playerId;
    // A missing or different action means a search. Cancelling answers with success even if
    // nothing was waiting.
    if (TextField(request, protocol::kActionKey, 16) == std::string(protocol::kCancelAction)) {
        matchmaker->Cancel(playerId, *code);
        return reply.Ok();
    }
    // A missing group becomes empty text, an open search, while a group that is present but
    // unreadable stays unset and is refused below.
    auto group = request.contains(protocol::kMatchGroupKey) ? TextField(request, protocol::kMatchGroupKey, 128)
                                                             : std::optional<std::string>("");
    auto skill = IntField(request, protocol::kSkillKey);
    // Without match data the object is empty, and the matchmaker then has no announced figures to
    // compare.
    auto data = request.value(protocol::kMatchDataKey, protocol::Json::object());
    if (!group || !skill || !data.is_object()) return reply.Fail(ErrorRecord(protocol::kErrorMalformed));
    auto player = store::Players(db).FindById(playerId);
    Searcher searcher{playerId, player ? player->nickName : ""};
    // The matchmaker pushes its updates inside this call, so a player can be sent a found match
    // before the success reply is made.
    if (auto error = matchmaker->Search(searcher, *code, *group, *skill, data)) return reply.Fail(ErrorRecord(*error));
    reply.Ok();
}

// The handlers capture this object, so it must outlive the router's use of them.
void OnlinePlay::AddRequests(net::Router& router) {
    using net::Connection;
    using net::Reply;
    router.Add(protocol::kMatchmakingRequest,
               [this](const std::shared_ptr<Connection>& c, Reply r) { OnMatchmaking(c, std::move(r)); });
    router.Add(protocol::kCreateChallengeRequest, [this](const std::shared_ptr<Connection>& c, Reply r) {
        auto created = challenges->Create(c->state.playerId, r.Request());
        if (created.error) return r.Fail(ErrorRecord(*created.error));
        protocol::Json answer = protocol::MakeScriptDataReply(r.Request(), protocol::Json::object());
        // The players later send this ID as the match group of their searches.
        answer[protocol::kChallengeInstanceIdKey] = created.instanceId;
        r.Send(std::move(answer));
    });
    // Accepting and declining differ only in the call they make, so one factory builds both
    // handlers. A missing ID is passed on as empty text and left to the challenges to judge.
    auto byId = [this](bool accept) {
        return [this, accept](const std::shared_ptr<Connection>& c, Reply r) {
            auto id = TextField(r.Request(), protocol::kChallengeInstanceIdKey, 64).value_or("");
            auto error = accept ? challenges->Accept(c->state.playerId, id) : challenges->Decline(c->state.playerId, id);
            if (error) return r.Fail(ErrorRecord(*error));
            r.Ok();
        };
    };
    router.Add(protocol::kAcceptChallengeRequest, byId(true));
    router.Add(protocol::kDeclineChallengeRequest, byId(false));
}

}  // namespace server::match
