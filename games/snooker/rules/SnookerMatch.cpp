/*
 * Answers questions about a match from its plain state, storing no derived result. The potted
 * flags give the group counts, these tell whether a group is cleared, and that decides whether a
 * pocket call is due. Group ownership is stored relative to the shooter, so it must be read
 * together with playerTurn.
 */
#include "games/snooker/rules/SnookerMatch.h"

#include <algorithm>
#include <cctype>

namespace SNOOKER {
namespace {

int CountPoted(const MatchState& state, bool (*inGroup)(int)) {
    int count = 0;
    for (int ball = 1; ball < kBallCount; ++ball) {
        if (inGroup(ball) && state.poted[static_cast<std::size_t>(ball)]) ++count;
    }
    return count;
}

int HexValue(char c) {
    // The character functions are undefined for negative values, which a plain char may hold.
    const auto u = static_cast<unsigned char>(c);
    if (std::isdigit(u)) return c - '0';
    const int lower = std::tolower(u);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

}  // namespace

MatchState NewMatch(bool online, int breaker) {
    MatchState state;
    state.callPocketBlack = online;
    state.playerTurn = IsValidPlayer(breaker) ? breaker : 1;
    return state;
}

int Opponent(int player) { return player == 1 ? 2 : 1; }
bool IsValidPlayer(int player) { return player == 1 || player == 2; }
bool IsOver(const MatchState& state) { return state.winner != 0; }

int SolidPoted(const MatchState& state) { return CountPoted(state, IsSolid); }
int StripedPoted(const MatchState& state) { return CountPoted(state, IsStripe); }

// With player 2 to shoot and ownSolids false, both sides are false, so the result is true: player
// 1 has the solids.
bool Player1OwnSolid(const MatchState& state) { return (state.playerTurn == 1) == state.ownSolids; }

bool OwnsSolids(const MatchState& state, int player) {
    return player == state.playerTurn ? state.ownSolids : !state.ownSolids;
}

bool GroupCleared(const MatchState& state, int player) {
    // Until groups are assigned, ownSolids says nothing, and its false would read as owning
    // stripes.
    if (!state.playersHaveTypes) return false;
    return (OwnsSolids(state, player) ? SolidPoted(state) : StripedPoted(state)) >= kGroupSize;
}

bool PocketCallDue(const MatchState& state) {
    return state.callPocketBlack && GroupCleared(state, state.playerTurn);
}

bool FirstListedPlayerBreaks(std::string_view matchId) {
    if (matchId.size() < 3) return true;
    const std::string_view last = matchId.substr(matchId.size() - 3);
    if (!std::all_of(last.begin(), last.end(), [](char c) { return HexValue(c) >= 0; })) return true;
    // An ID ending in "a1f" gives 15, odd, so the first player breaks; "0a4" gives 4 and the other
    // does.
    return HexValue(last.back()) % 2 == 1;
}

}  // namespace SNOOKER
