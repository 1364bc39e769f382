/*
 * Takes a player's search, checks it against the server's own figures and keeps it in a pool until
 * enough players wait there to open a match. The checks run before any pool changes, so a refused
 * search leaves the player's earlier one waiting. The pools and the player-to-pool index must
 * change together, because removal finds its pool through the index and the timer uses it to see
 * whether anyone waits. A player leaves a pool either in a formed match or by removal on cancel,
 * replacement or expiry.
 */
#include "server/match/Matchmaker.h"

#include <algorithm>

#include "match/rules/PrizeRules.h"
#include "protocol/Matchmaking.h"
#include "server/money/Amounts.h"
#include "server/store/Ledger.h"

namespace server::match {
namespace {

constexpr const char* kChampionship = "CHAMPIONSHIP";

Matchmaker::Admission Refuse(std::string code) { return {std::move(code), 0}; }

// Empty text is an open search and the championship has its own name, so other text is taken as a
// challenge's instance ID.
bool IsChallengeGroup(std::string_view group) { return !group.empty() && group != kChampionship; }

// A record entry that is present must have the server's value; a missing one is not checked.
bool IntEntryMatches(const protocol::Json& data, const char* key, std::int64_t expected) {
    auto it = data.find(key);
    if (it == data.end()) return true;
    // The type counts as well as the value: a BetAmount sent as the text "500" does not match 500.
    return it->is_number_integer() && it->get<std::int64_t>() == expected;
}

}  // namespace

// The order of the cases matters. A cup pays two places whatever its game, so it is settled before
// the game is looked at, and the championship leaves before the per-game prizes.
std::optional<std::string> ExpectedWinAmounts(const MatchKind& kind, int size, std::string_view group,
                                              std::int64_t stake) {
    const int s = static_cast<int>(stake);
    if (kind.cup) {
        auto [first, second] = prize::CupPrizes(*kind.cup, s);
        return prize::WinAmountsText({first, second});
    }
    if (group == kChampionship) return std::nullopt;
    // Open dice games pay by places; dice played as a challenge falls through to the single net
    // prize at the end.
    if (kind.game == "DICE" && !IsChallengeGroup(group)) return prize::WinAmountsText(prize::DicePlaces(size, s));
    if (kind.game == "LUDO") return prize::WinAmountsText({prize::LudoPagePrize(size, s)});
    return prize::WinAmountsText({prize::NetPrize(size, s)});
}

// No timer runs until the first search arms it. The group providers start as null, and until one
// is set, searches in its kind of group are refused.
Matchmaker::Matchmaker(boost::asio::io_context& io, store::Db& database, net::PlayerPush& pusher,
                       std::chrono::milliseconds searchTimeout, MatchOpener open)
    : db(database), push(pusher), timeout(searchTimeout), opener(std::move(open)), timer(io) {}

// Picks the rules for the kind of group and returns either the first refusal or the match size. It
// changes nothing, so the caller can still refuse the search afterwards.
Matchmaker::Admission Matchmaker::AdmitGroup(const Searcher& searcher, const MatchKind& kind, std::string_view group,
                                             std::int64_t skill) const {
    if (kind.cupGroupGame) {
        auto name = ParseCupGroupName(group);
        auto cupGroup = name && cups ? cups->Group(name->cupId, name->round, name->group) : std::nullopt;
        if (!cupGroup || cupGroup->game != kind.game) return Refuse("unknownGroup");
        if (std::find(cupGroup->members.begin(), cupGroup->members.end(), searcher.playerId) == cupGroup->members.end())
            return Refuse("notInGroup");
        if (cupGroup->stake != skill) return Refuse("stakeMismatch");
        // The member list sets the size, not the short code: a group of three members needs three
        // searches to start.
        return {std::nullopt, static_cast<int>(cupGroup->members.size())};
    }
    if (group.empty()) return {std::nullopt, kind.size};
    if (kind.cup) return Refuse("unknownGroup");  // a cup's entry is an open search
    if (group == kChampionship) {
        // The season is played in two-player games of every game but Soccer.
        if (kind.size != 2 || kind.game == "SOCCER") return Refuse("unknownShortCode");
        if (!season || !season->IsRegistered(searcher.playerId)) return Refuse("notInGroup");
        return {std::nullopt, kind.size};
    }
    auto challenge = challenges ? challenges->StartedChallenge(group) : std::nullopt;
    if (!challenge) return Refuse("unknownGroup");
    const auto& participants = challenge->participants;
    if (std::find(participants.begin(), participants.end(), searcher.playerId) == participants.end())
        return Refuse("notInGroup");
    const protocol::ChallengeTerms& terms = challenge->terms;
    // A soccer type is compared only when the terms name one, so a challenge without it accepts
    // each type.
    if (challenge->game != kind.game || terms.players != kind.size ||
        (kind.game == "SOCCER" && !terms.soccerType.empty() && terms.soccerType != kind.soccerType))
        return Refuse("challengeMismatch");
    if (terms.stake != skill) return Refuse("stakeMismatch");
    return {std::nullopt, kind.size};
}

// The stake must be on the list before prizes are worked out from it. The balance comes last, so a
// search refused earlier needs no ledger query.
Matchmaker::Admission Matchmaker::Admit(const Searcher& searcher, const MatchKind& kind, std::string_view group,
                                        std::int64_t skill, const protocol::Json& matchData) const {
    if (!money::IsListedStake(skill)) return Refuse("stakeNotListed");
    Admission admission = AdmitGroup(searcher, kind, group, skill);
    if (admission.error) return admission;
    // A cup's group game announces the entrants of the whole cup, while admission.size counts only
    // the group. Kinds marked as group games must therefore carry their cup.
    const int announcedSize = kind.cupGroupGame ? prize::CupEntrants(*kind.cup) : admission.size;
    if (!IntEntryMatches(matchData, "BetAmount", skill) || !IntEntryMatches(matchData, "EndCondition", announcedSize))
        return Refuse("matchDataMismatch");
    auto win = matchData.find("WinAmounts");
    auto expected = ExpectedWinAmounts(kind, admission.size, group, skill);
    // The amounts are compared as exact text, so the same figures written differently are refused.
    // The check is skipped when the entry is missing or the server has no figure of its own.
    if (win != matchData.end() && expected && (!win->is_string() || *win != *expected))
        return Refuse("matchDataMismatch");
    // A cup's group game moves no money (the entry took the stakes), so a spent entrant still plays.
    if (!kind.cupGroupGame && !money::Covers(store::Ledger(db).BalancesOf(searcher.playerId), skill))
        return Refuse("insufficientBalance");
    return admission;
}

std::optional<std::string> Matchmaker::Search(const Searcher& searcher, std::string_view shortCode,
                                              std::string_view group, std::int64_t skill,
                                              const protocol::Json& matchData) {
    auto kind = ParseShortCode(shortCode);
    if (!kind) return "unknownShortCode";
    Admission admission = Admit(searcher, *kind, group, skill, matchData);
    if (admission.error) return admission.error;
    // With a size of 1 the lone searcher would fill the pool and start a match without an
    // opponent.
    if (admission.size < 2) return "unknownGroup";
    // Admission has already refused group games when no cup provider is set, so cups is not null
    // here.
    if (kind->cupGroupGame)
        if (auto name = ParseCupGroupName(group)) cups->Searched(name->cupId, name->round, name->group, searcher.playerId);
    // This must come before the pool is looked up, since removing the last waiter erases that
    // pool. A player who repeats the same search goes to the back with a new deadline.
    Remove(searcher.playerId);
    PoolKey key{std::string(shortCode), std::string(group), skill};
    Pool& pool = pools[key];
    pool.kind = *kind;
    pool.size = admission.size;
    pool.waiters.push_back({searcher, std::chrono::steady_clock::now() + timeout});
    poolOf[searcher.playerId] = key;
    // The player who completes a pool triggers the match at once; otherwise everyone waiting, the
    // newcomer included, gets the new list.
    if (static_cast<int>(pool.waiters.size()) >= pool.size) FormMatch(key, pool);
    else PushUpdated(key, pool);
    ArmTimer();
    return std::nullopt;
}

void Matchmaker::Remove(std::string_view playerId) {
    auto where = poolOf.find(playerId);
    if (where == poolOf.end()) return;
    // The key is copied because erasing the index entry destroys the original, and it is still
    // needed to find the pool.
    PoolKey key = where->second;
    poolOf.erase(where);
    auto it = pools.find(key);
    if (it == pools.end()) return;
    auto& waiters = it->second.waiters;
    std::erase_if(waiters, [&](const Waiter& w) { return w.searcher.playerId == playerId; });
    if (waiters.empty()) pools.erase(it);
    else PushUpdated(key, it->second);
}

// The short code is compared so that a cancel for one kind of game leaves a search for another in
// place.
void Matchmaker::Cancel(std::string_view playerId, std::string_view shortCode) {
    auto where = poolOf.find(playerId);
    if (where != poolOf.end() && std::get<0>(where->second) == shortCode) Remove(playerId);
}

void Matchmaker::PushUpdated(const PoolKey& key, const Pool& pool) {
    std::vector<protocol::MatchParticipant> participants;
    // Waiting players carry 0 as their peer ID; real ones are given out when the match forms.
    for (const Waiter& w : pool.waiters) participants.push_back({w.searcher.playerId, w.searcher.displayName, 0});
    auto message = protocol::MakeMatchUpdatedMessage(std::get<0>(key), std::get<1>(key), participants);
    for (const Waiter& w : pool.waiters) push.PushToPlayer(w.searcher.playerId, message);
}

// Takes the longest-waiting players first. They leave the pool and the index before the opener
// runs, so they no longer count as waiting by then.
void Matchmaker::FormMatch(const PoolKey& key, Pool& pool) {
    FoundMatch found{std::get<0>(key), std::get<1>(key), pool.kind, std::get<2>(key), {}};
    for (int i = 0; i < pool.size; ++i) found.players.push_back(pool.waiters[i].searcher);
    pool.waiters.erase(pool.waiters.begin(), pool.waiters.begin() + pool.size);
    for (const Searcher& s : found.players) poolOf.erase(s.playerId);
    // This may destroy the pool, so the reference must not be used below. The key stays valid
    // because it belongs to the caller.
    if (pool.waiters.empty()) pools.erase(key);
    OpenedMatch opened = opener(found);
    std::vector<protocol::MatchParticipant> participants;
    // Peer IDs follow the joining order: the first player gets 1, the second 2. The opener must
    // return one token per player in that same order.
    for (std::size_t i = 0; i < found.players.size(); ++i)
        participants.push_back({found.players[i].playerId, found.players[i].displayName, static_cast<std::uint32_t>(i + 1)});
    for (std::size_t i = 0; i < found.players.size(); ++i)
        push.PushToPlayer(found.players[i].playerId,
                          protocol::MakeMatchFoundMessage(opened.matchId, found.shortCode, opened.host, opened.port,
                                                          opened.tokens[i], participants));
}

void Matchmaker::ArmTimer() {
    if (timerArmed || poolOf.empty()) return;
    timerArmed = true;
    // A timeout of 2 seconds is checked every 500 ms, one of 20 seconds every second. An expired
    // search can thus wait up to about one interval longer.
    timer.expires_after(std::clamp(timeout / 4, std::chrono::milliseconds(5), std::chrono::milliseconds(1000)));
    timer.async_wait([this](const boost::system::error_code& error) {
        if (error) return;  // aborted: the matchmaker may be gone
        // The flag must be cleared first, or the call that arms the timer again would return at
        // once.
        timerArmed = false;
        Sweep();
        ArmTimer();
    });
}

// Expired searches are collected before any is removed, because removal changes the pools and
// waiter lists being walked. Players who stay get an updated list through the removal.
void Matchmaker::Sweep() {
    const auto now = std::chrono::steady_clock::now();
    std::vector<std::pair<std::string, PoolKey>> expired;
    for (const auto& [key, pool] : pools)
        for (const Waiter& w : pool.waiters)
            if (w.deadline <= now) expired.emplace_back(w.searcher.playerId, key);
    for (const auto& [player, key] : expired) {
        Remove(player);
        push.PushToPlayer(player, protocol::MakeMatchNotFoundMessage(std::get<0>(key), std::get<1>(key)));
    }
}

}  // namespace server::match
