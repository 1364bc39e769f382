#pragma once
#include <memory>
#include <string>

#include <boost/asio.hpp>

#include "server/challenge/Challenges.h"
#include "server/common/Clock.h"
#include "server/match/Groups.h"
#include "server/match/Matchmaker.h"
#include "server/match/PlaySettings.h"
#include "server/money/MatchMoney.h"
#include "server/net/PlayerPush.h"
#include "server/net/Router.h"
#include "server/relay/Relay.h"
#include "server/store/Db.h"

namespace server::match {

// Online play as one piece: the match money, friend challenges, matchmaking and the relay,
// with their requests on the API channel. Owned by the server, on its one thread.
class OnlinePlay {
public:
    OnlinePlay(boost::asio::io_context& io, store::Db& db, const Clock& clock, net::PlayerPush& push,
               const std::string& host, PlaySettings settings);
    ~OnlinePlay();

    void AddRequests(net::Router& router);
    unsigned short RelayPort() const { return relay->Port(); }
    void Stop() { relay->Stop(); }

    relay::ScriptRegistry& Scripts() { return scripts; }
    Matchmaker& Matchmaking() { return *matchmaker; }
    relay::Relay& Relay() { return *relay; }
    money::MatchMoney& Money() { return money; }
    challenge::Challenges& Challenges() { return *challenges; }
    // The cups and the seasons plug their groups in here.
    void SetCupGroups(CupGroups* groups) { matchmaker->SetCupGroups(groups); }
    void SetSeasonPlayers(const SeasonPlayers* players) { matchmaker->SetSeasonPlayers(players); }

private:
    void OnMatchmaking(const std::shared_ptr<net::Connection>& connection, net::Reply reply);

    store::Db& db;
    PlaySettings settings;
    money::MatchMoney money;
    relay::ScriptRegistry scripts;
    StoredSeasonPlayers season;
    NoCupGroups noCups;
    std::unique_ptr<challenge::Challenges> challenges;
    std::unique_ptr<relay::Relay> relay;
    std::unique_ptr<Matchmaker> matchmaker;
};

}  // namespace server::match
