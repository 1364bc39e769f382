// The friend events: the friend list, the player search, adding and removing a friend and the
// buzz. "Online" is whether the player holds a live session now. A friendship is mutual, so an
// add by either side makes both friends, and a remove ends it for both.
#include <map>
#include <utility>

#include "protocol/Messages.h"
#include "server/events/EventTable.h"
#include "server/events/Services.h"
#include "server/store/Media.h"
#include "server/store/Players.h"

namespace server::events {
namespace {

constexpr std::size_t kMaxIdBytes = 64;
constexpr std::size_t kMaxKeywordBytes = 40;
constexpr int kMaxSearchRows = 30;
// The app locks its buzz button for 120 seconds; the server holds every sender to it too.
constexpr std::int64_t kBuzzIntervalMs = 120 * 1000;

Json Rows(const std::vector<store::PlayerName>& players, const net::Sessions& sessions) {
    Json rows = Json::array();
    for (const auto& p : players)
        rows.push_back(Json{{"PlayerID", p.id}, {"NickName", p.nickName}, {"Online", sessions.Find(p.id) != nullptr}});
    return rows;
}

class Friends {
public:
    explicit Friends(Services& services) : s(services) {}

    void Load(EventCall& call) {
        call.Ok(Json{{"RESULT", Rows(store::Media(s.db).FriendsOf(call.PlayerId()), s.sessions)}});
    }

    void Search(EventCall& call) {
        auto keyword = call.Text("SEARCH_KEY", kMaxKeywordBytes);
        if (!keyword) return;
        std::vector<store::PlayerName> found;
        if (!keyword->empty()) found = store::Media(s.db).SearchPlayers(*keyword, call.PlayerId(), kMaxSearchRows);
        call.Ok(Json{{"FriendsData", Rows(found, s.sessions)}});
    }

    void Add(EventCall& call) {
        auto id = call.Text("FriendID", kMaxIdBytes);
        if (!id) return;
        if (*id == call.PlayerId()) return call.Fail(protocol::MakeErrorRecord("selfFriend"));
        auto status = store::Players(s.db).Status(*id);
        if (!status || *status == store::kStatusBlocked) return call.Fail(protocol::MakeErrorRecord("unknownPlayer"));
        store::Media(s.db).AddFriends(call.PlayerId(), *id, s.clock.NowMs());
        call.Ok();
    }

    void Remove(EventCall& call) {
        auto id = call.Text("FriendID", kMaxIdBytes);
        if (!id) return;
        if (!store::Media(s.db).RemoveFriends(call.PlayerId(), *id)) return call.Fail(protocol::MakeErrorRecord("notFriend"));
        call.Ok();
    }

    // A buzz reaches a friend who is in the app as a notification line; one who is away only
    // finds it out from the "Delivered" flag of the sender's reply.
    void Buzz(EventCall& call) {
        auto id = call.Text("FriendID", kMaxIdBytes);
        if (!id) return;
        store::Media media(s.db);
        if (!media.AreFriends(call.PlayerId(), *id)) return call.Fail(protocol::MakeErrorRecord("notFriend"));
        const std::int64_t now = s.clock.NowMs();
        auto [last, fresh] = lastBuzz.try_emplace({call.PlayerId(), *id}, now);
        if (!fresh) {
            if (now - last->second < kBuzzIntervalMs) return call.Fail(protocol::MakeErrorRecord("rateLimited"));
            last->second = now;
        }
        auto sender = store::Players(s.db).FindById(call.PlayerId());
        const std::string name = sender && !sender->nickName.empty() ? sender->nickName : call.PlayerId();
        Json message{{"TYPE", "notification"}, {"CONTENT", name + " buzzed you"}, {"SENDER", call.PlayerId()},
                     {"GAME_NAME", ""}};
        call.Ok(Json{{"Delivered", s.sessions.PushScriptMessage(*id, message)}});
    }

private:
    Services& s;
    std::map<std::pair<std::string, std::string>, std::int64_t> lastBuzz;
};

}  // namespace

void AddFriendEvents(EventTable& table, Services& s) {
    auto friends = std::make_shared<Friends>(s);
    table.Add("PLAYER_FRIEND_LOAD", [friends](EventCall& call) { friends->Load(call); });
    table.Add("PLAYER_ONLINE_SEARCH", [friends](EventCall& call) { friends->Search(call); });
    table.Add("PLAYER_FRIEND_ADD", [friends](EventCall& call) { friends->Add(call); });
    table.Add("PLAYER_FRIEND_REMOVE", [friends](EventCall& call) { friends->Remove(call); });
    table.Add("PLAYER_FRIEND_BUZZ", [friends](EventCall& call) { friends->Buzz(call); });
}

}  // namespace server::events
