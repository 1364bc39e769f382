/*
 * Runs a knockout cup as plain data: forming the rounds, deciding groups and naming the prize
 * places. A result enters through RecordWinner, either from a game or from DecideByArrival, moves
 * to a seat in the next round and may decide further groups there. PlayableMembers is the shared
 * test of whether a group is open for play. Nothing here stores the bracket or sets its finished
 * flag, so both are left to the caller.
 */
#include "server/cup/Bracket.h"

#include <algorithm>

namespace server::cup {
namespace {

bool IsEmptySeat(const std::string& seat) { return seat == kNoPlayer; }

// Neighbouring groups feed one group of the next round: groups 2 and 3 of round 1 fill seats 0 and
// 1 of group 1 in round 2. A winner of "no" moves on as well and leaves an empty seat there.
void MoveOn(Bracket& bracket, int round, int group) {
    if (round >= kFinalRound) return;
    bracket.rounds[round + 1][group / 2].seats[group % 2] = bracket.rounds[round][group].winner;
}

// A group left with one player (or none) by empty seats is decided without a game.
void DecideWalkovers(Bracket& bracket) {
    // Rounds go upwards because a walkover in round 2 may fill the last open seat of the final,
    // which the same pass must then decide.
    for (int round = 2; round <= kFinalRound; ++round)
        for (int g = 0; g < kGroupsOfRound[round]; ++g) {
            CupGroupState& group = bracket.rounds[round][g];
            if (!group.winner.empty()) continue;
            // An open seat still waits for its feeding group, so the number of players is not yet
            // known.
            if (std::count(group.seats.begin(), group.seats.end(), "") > 0) continue;
            std::vector<std::string> players;
            for (const std::string& seat : group.seats)
                if (!IsEmptySeat(seat)) players.push_back(seat);
            if (players.size() > 1) continue;
            // Two empty seats give "no", which passes on like any other winner.
            group.winner = players.empty() ? kNoPlayer : players.front();
            MoveOn(bracket, round, g);
        }
}

}  // namespace

// Guards indexing: the round is checked before it is used to look up the number of groups.
bool IsRoundAndGroup(int round, int group) {
    return round >= 0 && round <= kFinalRound && group >= 0 && group < kGroupsOfRound[round];
}

Bracket FormBracket(std::string cupId, std::string game, std::int64_t stake, const std::vector<std::string>& entrants) {
    Bracket bracket;
    bracket.cupId = std::move(cupId);
    bracket.game = std::move(game);
    bracket.stake = stake;
    // Round 0 only keeps the list of entrants; the functions that look for games or decide them
    // start at round 1.
    bracket.rounds[0] = {CupGroupState{bracket.cupId, "", entrants, 0, {}}};
    // With 16 entrants each group gets 4: group 2 takes those at positions 8 to 11.
    const std::size_t perGroup = entrants.size() / kGroupsOfRound[1];
    for (int g = 0; g < kGroupsOfRound[1]; ++g) {
        auto first = entrants.begin() + static_cast<std::ptrdiff_t>(g * perGroup);
        bracket.rounds[1].push_back({"", "", std::vector<std::string>(first, first + static_cast<std::ptrdiff_t>(perGroup)), 0, {}});
    }
    for (int round = 2; round <= kFinalRound; ++round)
        bracket.rounds[round].assign(kGroupsOfRound[round], CupGroupState{"", "", {"", ""}, 0, {}});
    return bracket;
}

std::optional<std::vector<std::string>> PlayableMembers(const CupGroupState& group) {
    if (!group.winner.empty()) return std::nullopt;
    std::vector<std::string> members;
    for (const std::string& seat : group.seats) {
        if (seat.empty()) return std::nullopt;
        if (!IsEmptySeat(seat)) members.push_back(seat);
    }
    if (members.size() < 2) return std::nullopt;
    return members;
}

// The players are taken by value so they can be sorted here; sorting both sides makes the order of
// seats and arguments irrelevant.
std::optional<std::pair<int, int>> PlayableGroupOf(const Bracket& bracket, std::vector<std::string> players) {
    std::sort(players.begin(), players.end());
    for (int round = 1; round <= kFinalRound; ++round)
        for (int g = 0; g < kGroupsOfRound[round]; ++g) {
            auto members = PlayableMembers(bracket.rounds[round][g]);
            if (!members) continue;
            std::sort(members->begin(), members->end());
            if (*members == players) return std::make_pair(round, g);
        }
    return std::nullopt;
}

bool RecordWinner(Bracket& bracket, int round, int group, const std::string& winner) {
    // A group already decided fails the PlayableMembers test below, so a repeated result changes
    // nothing and the first one stands.
    if (bracket.finished || round < 1 || !IsRoundAndGroup(round, group)) return false;
    auto members = PlayableMembers(bracket.rounds[round][group]);
    if (!members) return false;
    if (winner != kNoPlayer && std::find(members->begin(), members->end(), winner) == members->end()) return false;
    bracket.rounds[round][group].winner = winner;
    // The winner must be seated before walkovers are looked for, since that seat may complete a
    // group holding only one player.
    MoveOn(bracket, round, group);
    DecideWalkovers(bracket);
    return true;
}

// A calledMs other than 0 is kept, so calling this again after every change never restarts a
// running deadline.
void CallFilledGroups(Bracket& bracket, std::int64_t nowMs) {
    for (int round = 1; round <= kFinalRound; ++round)
        for (CupGroupState& group : bracket.rounds[round])
            if (group.calledMs == 0 && PlayableMembers(group)) group.calledMs = nowMs;
}

bool MarkCame(CupGroupState& group, const std::string& player) {
    auto members = PlayableMembers(group);
    if (!members || std::find(members->begin(), members->end(), player) == members->end()) return false;
    if (std::find(group.came.begin(), group.came.end(), player) != group.came.end()) return false;
    group.came.push_back(player);
    return true;
}

std::vector<std::pair<int, int>> OverdueGroups(const Bracket& bracket, std::int64_t nowMs, std::int64_t deadlineMs) {
    std::vector<std::pair<int, int>> overdue;
    if (bracket.finished) return overdue;
    for (int round = 1; round <= kFinalRound; ++round)
        for (int g = 0; g < kGroupsOfRound[round]; ++g) {
            const CupGroupState& group = bracket.rounds[round][g];
            // The deadline itself counts as passed: called at 1000 with a deadline of 500, a group
            // is overdue from 1500.
            if (group.calledMs > 0 && nowMs - group.calledMs >= deadlineMs && PlayableMembers(group))
                overdue.emplace_back(round, g);
        }
    return overdue;
}

bool DecideByArrival(Bracket& bracket, int round, int group) {
    if (!IsRoundAndGroup(round, group) || round < 1) return false;
    const CupGroupState& state = bracket.rounds[round][group];
    auto members = PlayableMembers(state);
    if (!members) return false;
    // Stays "no" unless a member came; came is in order of arrival, so the first match is the
    // earliest.
    std::string winner = kNoPlayer;
    for (const std::string& player : state.came)
        if (std::find(members->begin(), members->end(), player) != members->end()) {
            winner = player;
            break;
        }
    return RecordWinner(bracket, round, group, winner);
}

std::optional<std::vector<PrizePlace>> FinalPlaces(const Bracket& bracket) {
    const CupGroupState& final = bracket.rounds[kFinalRound][0];
    if (final.winner.empty()) return std::nullopt;
    std::vector<PrizePlace> places;
    if (final.winner != kNoPlayer) places.push_back({final.winner, 1});
    // When the winner is "no", neither finalist equals it, so both are listed with place 2.
    for (const std::string& seat : final.seats)
        if (seat != final.winner && !seat.empty() && !IsEmptySeat(seat)) places.push_back({seat, 2});
    return places;
}

}  // namespace server::cup
