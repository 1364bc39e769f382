#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

#include "protocol/Json.h"
#include "server/common/Clock.h"
#include "server/cup/Bracket.h"
#include "server/cup/CupSettings.h"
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
// A group whose game has not been played by its deadline is decided by who came for it, so no
// cup waits forever with its pot held. Every change of a bracket reaches its entrants as a
// "TOURNAMENT" script message. On the server's one thread.
class Cups final : public match::CupGroups {
public:
    Cups(boost::asio::io_context& io, store::Db& db, const Clock& clock, net::PlayerPush& push, CupSettings settings);
    void Stop() { sweepTimer.cancel(); }

    // The bracket load events of the four cup games.
    void AddEvents(events::EventTable& table);
    // Plugs the cups' groups into matchmaking and their scripts around the games' own.
    void Attach(match::OnlinePlay& online);

    std::optional<match::CupGroup> Group(std::string_view cupId, int round, int group) const override;
    void Searched(std::string_view cupId, int round, int group, const std::string& playerId) override;

    // The entry session has every stake booked and has sent start game.
    void StartCup(const relay::SessionServices& entry);
    // A group game's session has started, or has ended with this winner ("no": none). Returns the
    // cup's payout transaction when this game was the final and its end paid the prizes.
    void GroupGameStarted(const relay::SessionServices& game);
    std::string GroupGameEnded(const relay::SessionServices& game, const std::string& winner);
    // A group game's session exists from its match-found until it closes; while it does, its
    // group's deadline waits for its end. The players who were never ready, or left it, did not
    // come for the group as far as a later deadline is concerned.
    void GroupGameFormed(const relay::SessionServices& game);
    void GroupGameClosed(const std::string& matchId, const std::vector<std::string>& absent);

    // Decides every group past its deadline whose game is not under way.
    void DecideOverdueGroups();

    // The "RESULTS" rows of a bracket.
    static protocol::Json Rows(const Bracket& bracket);

private:
    struct Located {
        Bracket bracket;
        int round = 0;
        int group = 0;
    };
    struct GroupKey {
        std::string cupId;
        int round = 0;
        int group = 0;
        bool operator==(const GroupKey&) const = default;
    };
    std::optional<Located> Locate(const relay::SessionServices& game) const;
    // Saves a bracket whose groups changed (paying the prizes when its final is now decided),
    // then tells the entrants. Returns the payout's transaction ID, if this paid.
    std::string Advance(Bracket& bracket);
    std::string PayPrizes(Bracket& bracket);
    void PushChanged(const Bracket& bracket);
    bool GameUnderWay(const GroupKey& key) const;
    void ScheduleSweep();

    store::Db& db;
    const Clock& clock;
    net::PlayerPush& push;
    CupSettings settings;
    CupStore store;
    std::map<std::string, GroupKey> openGames;  // by match ID
    boost::asio::steady_timer sweepTimer;
};

}  // namespace server::cup
