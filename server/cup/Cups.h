#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/Json.h"
#include "server/common/Clock.h"
#include "server/cup/Bracket.h"
#include "server/cup/CupStore.h"
#include "server/match/Groups.h"
#include "server/net/PlayerPush.h"
#include "server/relay/SessionScript.h"
#include "server/store/Db.h"

namespace server::events {
class EventTable;
}
namespace server::match {
class OnlinePlay;
}

namespace server::cup {

// The knockout cups: the entry session's start forms the bracket and takes over its pot; each
// group game's end records its winner and moves it on; the final's end pays the cup's prizes.
// Every change of a bracket reaches its entrants as a "TOURNAMENT" script message. On the
// server's one thread.
class Cups final : public match::CupGroups {
public:
    Cups(store::Db& db, const Clock& clock, net::PlayerPush& push) : db(db), clock(clock), push(push), store(db) {}

    // The bracket load events of the four cup games.
    void AddEvents(events::EventTable& table);
    // Plugs the cups' groups into matchmaking and their scripts around the games' own.
    void Attach(match::OnlinePlay& online);

    std::optional<match::CupGroup> Group(std::string_view cupId, int round, int group) const override;

    // The entry session has every stake booked and has sent start game.
    void StartCup(const relay::SessionServices& entry);
    // A group game's session has started, or has ended with this winner ("no": none). Returns the
    // cup's payout transaction when this game was the final and its end paid the prizes.
    void GroupGameStarted(const relay::SessionServices& game);
    std::string GroupGameEnded(const relay::SessionServices& game, const std::string& winner);

    // The "RESULTS" rows of a bracket.
    static protocol::Json Rows(const Bracket& bracket);

private:
    struct Located {
        Bracket bracket;
        int round = 0;
        int group = 0;
    };
    std::optional<Located> Locate(const relay::SessionServices& game) const;
    std::string PayPrizes(Bracket& bracket);
    void PushChanged(const Bracket& bracket);

    store::Db& db;
    const Clock& clock;
    net::PlayerPush& push;
    CupStore store;
};

}  // namespace server::cup
