#pragma once

// The referee: judges a finished shot from its events (once all balls have stopped) and
// says what follows: fouls and their texts, whether the break counted, the groups, the
// 8-ball and the winner, who plays next and whether that player has the cue ball in hand.
// Pure functions of (state, events), so a device's own judgement and the server's re-run of
// the same shot reach the same verdict.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "games/snooker/rules/SnookerMatch.h"
#include "games/snooker/rules/SnookerShot.h"

namespace SNOOKER {

// Where the cue ball goes before the next shot.
enum class CueBallSpot : std::uint8_t { Stays, CentreSpot, HeadSpot };

struct Verdict {
    int shooter = 1;
    bool firstBallTouched = false;
    bool validPot = false;     // the shot potted a ball that keeps the turn
    bool wasFault = false;     // the turn passes (a foul, or no legal pot)
    std::string faultMessage;  // the foul's text; empty for a turn that passes without a foul
    // The shot decided the game; seen from the shooter, after a foul in the same shot has
    // turned a win into a loss.
    bool iWon = false;
    bool iLost = false;
    int winner = 0;
    bool breakJudged = false;    // this shot was the break, valid or not
    bool invalidBreak = false;
    bool groupsAssigned = false;  // this shot gave the shooter the group it potted
    std::vector<int> potted;      // object balls counted in this shot, in the order they dropped
    int nextPlayer = 0;           // 0 once the game is decided
    bool cueInHand = false;       // the next player may place the cue ball
    CueBallSpot respot = CueBallSpot::Stays;
};

struct Judgement {
    MatchState state;
    Verdict verdict;
};

// Throws std::logic_error when the game is already decided.
Judgement JudgeShot(const MatchState& state, const ShotEvents& events);

// The shooter's turn clock ran out before a strike. Online the turn passes with the cue ball
// in hand and the text "ran out of time"; in practice the table judges the shot that never
// happened, which passes the turn in the same way (and counts as the break before it).
Judgement TurnTimedOut(const MatchState& state);

// A fault text as the other device shows it: every "You" becomes the shooter's nickname.
std::string FaultTextForOpponent(std::string_view text, std::string_view nickname);

}  // namespace SNOOKER
