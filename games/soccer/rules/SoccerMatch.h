#pragma once

// The state of one Soccer match as plain data, seen from neither device: sides are the owner
// (defends negative x, kicks off first, kicks first in a shoot-out) and the other side. The
// physics is not here: a turn ends with where the ball came to rest, and the caller moves
// bodies to the places the rules give. Clocks are counters of real seconds that the caller
// advances; nothing here reads a clock.

#include <array>
#include <optional>

#include "games/soccer/rules/SoccerFormations.h"
#include "games/soccer/rules/SoccerShootOut.h"
#include "games/soccer/rules/SoccerTypes.h"

namespace SOCCER {

struct MatchSettings {
    int Goals_Limit = 3;     // goals that end a kick-off game
    float GameTime = 180;    // the kick-off game's match clock, real seconds
    float TurnTime = 20;     // the turn clock, real seconds
    float Shoot_Power = 1;   // multiplier of every shot's impulse
};

enum class Stage : std::uint8_t {
    Waiting,        // before the start
    KeeperPlacing,  // shoot-out: the defending side places its keeper
    Placing,        // kick-off game: discs are moved out of the goals before the turn starts
    Ready,          // the side to play may shoot
    InFlight,       // a shot was taken; the turn ends when everything has stopped
    Finished,
};

struct MatchState {
    MatchSettings settings;
    GAME_TYPE GameType_Base = GAME_TYPE::KICKOFF;  // the type chosen for the match
    GAME_TYPE GameType = GAME_TYPE::KICKOFF;       // the current phase
    Stage stage = Stage::Waiting;
    Side turn = Side::Owner;         // the side that kicks (in a shoot-out: attacks)
    std::array<int, 2> goals{};      // by side; in the shoot-out its goals only
    bool FirstShooted = false;       // a turn has changed since the last kick-off
    float TimeCount_Game = 0;
    float TimeCount_Turn = 0;
    bool turnClockRunning = false;
    float placingLeft = 0;  // real seconds of Placing still to run
    std::optional<float> GoalKeeperSite;  // the y the current penalty kick's keeper chose
    ShootOut shootOut;
    // Kick-off formations by side; they apply at the next kick-off placement.
    std::array<GAME_FORMATION, 2> formations{GAME_FORMATION::FORMATION_122, GAME_FORMATION::FORMATION_122};
    std::optional<Side> winner;
};

enum class GoalCall : std::uint8_t {
    None,
    Counted,
    NotCounted,  // the ball went in before any turn change since the last kick-off
};

enum class FinishOutcome : std::uint8_t {
    AlreadyFinished,
    Won,               // `winner` is set
    ShootOutStarted,   // the kick-off game ended level: the shoot-out starts at 0-0
};

struct TurnEnd {
    GoalCall goal = GoalCall::None;
    Side scorer = Side::Owner;  // with a goal: the side it counts (or would have counted) for
    std::optional<FinishOutcome> finish;  // the end of the turn decided the match or the phase
};

// What the side concerned does when the turn clock runs out: online each device acts only
// for its own side (its own turn in a kick-off game, its own keeper, its own kick).
enum class TimeOut : std::uint8_t {
    None,
    LoseTurn,       // the side to play loses the turn or the kick: EndTurn where the ball lies
    ConfirmKeeper,  // the keeper is confirmed where it stands: PlaceKeeper with its y
};

struct ClockEvents {
    TimeOut turnClock = TimeOut::None;
    bool timeUp = false;                  // the match clock ended the kick-off game
    std::optional<FinishOutcome> finish;  // with timeUp
};

MatchState NewMatch(GAME_TYPE gameTypeBase, MatchSettings settings = {});

// Starts the match (or, after a draw, the shoot-out): the owner kicks first. Does nothing
// and returns false once started.
bool Start_Game(MatchState& state);

int Goals(const MatchState& state, Side side);
int TeamSize(const MatchState& state);
// The side that keeps goal in the current penalty kick.
Side Keeper(const MatchState& state);
bool TimeIsUp(const MatchState& state);
float GameTimeRemaining(const MatchState& state);
float TurnTimeRemaining(const MatchState& state);

// A turn is being played (Ready or InFlight): the only stages EndTurn accepts. A server that
// meets a late stop notice or turn-over checks this first.
bool TurnInPlay(const MatchState& state);

// The turn ends (the shot has come to rest, or the turn clock ran out) with the ball at
// ballX: the goal check, the score, who plays next, and the end by the goal limit or by the
// shoot-out's rule. Without a goal in a kick-off game, each of discsInGoals (the discs lying
// in a goal, moved out or not) holds the next turn back by one game second. Throws
// std::logic_error outside Ready and InFlight.
TurnEnd EndTurn(MatchState& state, float ballX, int discsInGoals = 0);

// The result: a winner on unequal goals; a kick-off game level on the clock goes to penalties.
FinishOutcome ManageGameFinish(MatchState& state);

// Advances the wait for discs leaving the goals, the turn clock, then the match clock
// (kick-off game only), by real seconds. The
// match clock never ends the game while the turn clock is stopped (a shot in flight): it ends
// it at the first advance after the next turn's clock runs. A paused match is not advanced.
ClockEvents AdvanceClocks(MatchState& state, float realSeconds);

// Where both teams and the ball stand for the current kick-off or penalty kick.
struct Placement {
    std::array<std::array<Vec3, kTeamSize>, 2> discs{};  // by side, list order
    Vec3 ball;
};
Placement PlacementFor(const MatchState& state);

}  // namespace SOCCER
