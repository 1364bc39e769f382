#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <boost/asio.hpp>

#include "protocol/Json.h"
#include "server/match/Groups.h"
#include "server/match/ShortCodes.h"
#include "server/net/PlayerPush.h"
#include "server/store/Db.h"

namespace server::match {

struct Searcher {
    std::string playerId;
    std::string displayName;
};

// A complete match, in the order its players joined (which gives their peer IDs from 1).
struct FoundMatch {
    std::string shortCode;
    std::string group;
    MatchKind kind;
    std::int64_t stake = 0;
    std::vector<Searcher> players;
};

// Where the relay will run the match, and each player's access token (same order as players).
struct OpenedMatch {
    std::string matchId;
    std::string host;
    std::uint16_t port = 0;
    std::vector<std::string> tokens;
};

using MatchOpener = std::function<OpenedMatch(const FoundMatch&)>;

// Searches wait in pools of equal short code, match group and skill (stake); a pool that reaches
// its match size becomes a match at once. A player waits in one pool at a time: a new search
// replaces the old one. Searches are refused (an error code, nothing pooled) for an unknown
// code, a stake off the list, a balance below the stake, a group the player is not in, or
// match data that contradicts the server's own figures.
class Matchmaker {
public:
    // A refusal code, or the size of the match the search may join.
    struct Admission {
        std::optional<std::string> error;
        int size = 0;
    };

    Matchmaker(boost::asio::io_context& io, store::Db& db, net::PlayerPush& push, std::chrono::milliseconds timeout,
               MatchOpener opener);

    void SetChallengeGroups(const ChallengeGroups* groups) { challenges = groups; }
    void SetCupGroups(CupGroups* groups) { cups = groups; }
    void SetSeasonPlayers(const SeasonPlayers* players) { season = players; }

    std::optional<std::string> Search(const Searcher& searcher, std::string_view shortCode, std::string_view group,
                                      std::int64_t skill, const protocol::Json& matchData);
    // Withdraws the player's search when it has that short code; a missing search is no error.
    void Cancel(std::string_view playerId, std::string_view shortCode);
    std::size_t Waiting() const { return poolOf.size(); }

private:
    using PoolKey = std::tuple<std::string, std::string, std::int64_t>;
    using SteadyTime = std::chrono::steady_clock::time_point;
    struct Waiter {
        Searcher searcher;
        SteadyTime deadline;
    };
    struct Pool {
        MatchKind kind;
        int size = 0;
        std::vector<Waiter> waiters;
    };
    Admission Admit(const Searcher& searcher, const MatchKind& kind, std::string_view group, std::int64_t skill,
                    const protocol::Json& matchData) const;
    Admission AdmitGroup(const Searcher& searcher, const MatchKind& kind, std::string_view group,
                         std::int64_t skill) const;
    void Remove(std::string_view playerId);
    void FormMatch(const PoolKey& key, Pool& pool);
    void PushUpdated(const PoolKey& key, const Pool& pool);
    void ArmTimer();
    void Sweep();

    store::Db& db;
    net::PlayerPush& push;
    std::chrono::milliseconds timeout;
    MatchOpener opener;
    const ChallengeGroups* challenges = nullptr;
    CupGroups* cups = nullptr;
    const SeasonPlayers* season = nullptr;
    std::map<PoolKey, Pool> pools;
    std::map<std::string, PoolKey, std::less<>> poolOf;
    boost::asio::steady_timer timer;
    bool timerArmed = false;
};

// The "WinAmounts" the server itself would pay for a search, when it can tell (none for the
// championship, whose prize is the season's).
std::optional<std::string> ExpectedWinAmounts(const MatchKind& kind, int size, std::string_view group,
                                              std::int64_t stake);

}  // namespace server::match
