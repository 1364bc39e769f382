#pragma once

// The 8-ball match state the referee needs, as plain data. Players are numbered 1 and 2 on
// every device and on the server alike; `ownSolids` is always seen from the player to shoot,
// so a hand-over turns it round. A device that shows "my" group derives it from the player it
// seats.

#include <array>
#include <string_view>

#include "games/snooker/rules/SnookerBalls.h"

namespace SNOOKER {

struct MatchState {
    // Online rules: the 8-ball must drop into the called pocket, and only a foul with a text
    // gives the incoming player the cue ball in hand. Practice plays without both.
    bool callPocketBlack = false;
    int playerTurn = 1;             // the player to shoot, 1 or 2
    bool playersHaveTypes = false;  // groups have been assigned
    bool ownSolids = false;         // the player to shoot owns the solids (with playersHaveTypes)
    bool hasCueInHand = true;       // the player to shoot may place the cue ball
    bool ballsStriked = false;      // the break has been judged, valid or not
    bool calledPocket = true;       // the player to shoot may shoot (false while a call is due)
    int calledPocketID = 0;         // the pocket called for the 8-ball this turn; 0 none
    std::array<bool, kBallCount> poted{};  // object balls potted so far, by number
    int winner = 0;                 // 1 or 2 once the game is decided
};

// The breaker starts with the cue ball in hand behind the head string.
MatchState NewMatch(bool online, int breaker = 1);

int Opponent(int player);
bool IsValidPlayer(int player);
bool IsOver(const MatchState& state);

// Solids (1..7) and stripes (9..15) potted so far by either player.
int SolidPoted(const MatchState& state);
int StripedPoted(const MatchState& state);

// Whether player 1 owns the solids (meaningful once groups are assigned).
bool Player1OwnSolid(const MatchState& state);
bool OwnsSolids(const MatchState& state, int player);
// The player has potted all seven of their group; only the 8-ball is left for them.
bool GroupCleared(const MatchState& state, int player);
// The player to shoot must call a pocket before shooting.
bool PocketCallDue(const MatchState& state);

// Who breaks an online match: true when the first of the match's players (the lowest peer
// ID) breaks. The last hexadecimal digit of the match ID decides: odd keeps the first player,
// even gives the break to the other. A match ID whose last three characters are not all
// hexadecimal digits keeps the first player, on every device alike.
bool FirstListedPlayerBreaks(std::string_view matchId);

}  // namespace SNOOKER
