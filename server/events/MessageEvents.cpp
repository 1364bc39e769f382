// "SEND_MESSGAE": a notification from one player to friends. The server stamps the sender and
// delivers only to the caller's friends, so nobody can write in another player's name or reach
// strangers.
#include <deque>
#include <map>
#include <set>

#include "protocol/IdList.h"
#include "protocol/Messages.h"
#include "server/common/JsonRead.h"
#include "server/events/EventTable.h"
#include "server/events/Services.h"
#include "server/store/Media.h"

namespace server::events {
namespace {

// The set drops duplicates, so a friend listed twice gets one message and counts once towards the
// receiver limit. Empty entries are skipped.
std::set<std::string> ReceiverIds(std::string_view list) {
    std::set<std::string> ids;
    for (std::string& id : protocol::SplitIds(list))
        if (!id.empty()) ids.insert(std::move(id));
    return ids;
}

class MessageSender {
public:
    explicit MessageSender(Services& services) : s(services) {}

    void Handle(EventCall& call) {
        auto receivers = call.Text("PlayerIDList", 64 * 64);
        if (!receivers) return;
        auto type = call.Text("TYPE", 32);
        if (!type) return;
        // A UTF-8 character takes up to four bytes, so this only bounds the size; the character
        // count is checked below. With a limit of 100, 400 ASCII letters pass here but fail there.
        auto content = call.Text("CONTENT", s.messageLimits.maxContentChars * 4);
        if (!content) return;
        auto gameName = call.Text("GAME_NAME", 32);
        if (!gameName) return;
        if (*type != "notification") return call.Fail(Json{{"error", "unsupportedType"}});
        if (Utf8Chars(*content) > s.messageLimits.maxContentChars) return call.Fail(Json{{"error", "tooLong"}});
        std::set<std::string> ids = ReceiverIds(*receivers);
        if (ids.size() > s.messageLimits.maxReceivers) return call.Fail(Json{{"error", "tooManyReceivers"}});
        // Checked last because Allow records the send: a message refused above uses up none of the
        // sender's allowance.
        if (!Allow(call.PlayerId())) return call.Fail(Json{{"error", "rateLimited"}});

        store::Media media(s.db);
        Json data{{"TYPE", *type}, {"CONTENT", *content}, {"SENDER", call.PlayerId()}, {"GAME_NAME", *gameName}};
        int delivered = 0;
        for (const std::string& id : ids) {
            // The sender and non-friends are skipped without an error, and show only as a lower
            // Delivered count.
            if (id == call.PlayerId() || !media.AreFriends(call.PlayerId(), id)) continue;
            if (s.sessions.PushScriptMessage(id, data)) ++delivered;
        }
        call.Ok(Json{{"Delivered", delivered}});
    }

private:
    // Keeps a sliding window of send times per player, oldest first. With a window of 60000 and a
    // limit of 2, sends at 1000 and 2000 block a third until 61000. Refused attempts are not
    // recorded, so they do not prolong the wait.
    bool Allow(const std::string& playerId) {
        std::int64_t now = s.clock.NowMs();
        auto& sent = recent[playerId];
        while (!sent.empty() && sent.front() <= now - s.messageLimits.windowMs) sent.pop_front();
        if (static_cast<int>(sent.size()) >= s.messageLimits.maxPerWindow) return false;
        sent.push_back(now);
        return true;
    }

    Services& s;
    std::map<std::string, std::deque<std::int64_t>> recent;
};

}  // namespace

void AddMessageEvents(EventTable& table, Services& s) {
    // The handler shares ownership of this one sender, which keeps the send times alive between
    // calls.
    auto sender = std::make_shared<MessageSender>(s);
    table.Add("SEND_MESSGAE", [sender](EventCall& call) { sender->Handle(call); });
}

}  // namespace server::events
