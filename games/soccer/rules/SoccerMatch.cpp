/*
 * Runs the match as a state machine over MatchState. Start_Game opens the first turn, EndTurn
 * scores the ball's resting place and picks what comes next, and AdvanceClocks lets time pass and
 * reports timeouts. Both EndTurn and AdvanceClocks can reach ManageGameFinish, which names a
 * winner or turns a level score into a shoot-out. A kick-off turn begins at Ready, after Placing
 * when discs lie in a goal, while a penalty kick begins at KeeperPlacing. A turn timeout only
 * stops the clock here: the caller must follow it with EndTurn or PlaceKeeper.
 */
#include "games/soccer/rules/SoccerMatch.h"

#include <algorithm>
#include <stdexcept>

#include "games/soccer/rules/SoccerPlaces.h"

namespace SOCCER {
namespace {

void RestartTurnClock(MatchState& state) {
    state.TimeCount_Turn = 0;
    state.turnClockRunning = true;
}

// Clearing GoalKeeperSite keeps the previous kick's keeper place from carrying over.
void BeginKick(MatchState& state) {
    state.GoalKeeperSite.reset();
    state.stage = Stage::KeeperPlacing;
    RestartTurnClock(state);
}

void BeginKickOffTurn(MatchState& state) {
    state.stage = Stage::Ready;
    RestartTurnClock(state);
}

// The finished kick is recorded for the side that took it, the other side kicks next, and
// the stopping rule is applied at the start of that kick.
std::optional<FinishOutcome> NextKick(MatchState& state) {
    // The kicker is read before the turn passes on; its goal total already includes this kick,
    // because EndTurn adds the goal first.
    const Side kicker = state.turn;
    state.shootOut.RecordKick(kicker, Goals(state, kicker));
    state.turn = Opposite(kicker);
    BeginKick(state);
    if (state.shootOut.Decided()) return ManageGameFinish(state);
    return std::nullopt;
}

std::optional<FinishOutcome> NextKickOffTurn(MatchState& state, std::optional<Side> goalOwner, int discsInGoals) {
    const bool limitReached = std::ranges::any_of(state.goals, [&](int g) { return g >= state.settings.Goals_Limit; });
    if (goalOwner && limitReached) return ManageGameFinish(state);
    // After a goal, counted or not, the side whose goal the ball entered kicks off.
    state.turn = goalOwner ? *goalOwner : Opposite(state.turn);
    // A turn without a goal sets the flag, so goals count from the second turn after a kick-off; a
    // goal clears it again for the next kick-off.
    state.FirstShooted = !goalOwner;
    // A kick-off re-places every disc, so only a turn without a goal waits for discs to glide
    // out of the goals.
    if (!goalOwner && discsInGoals > 0) {
        state.stage = Stage::Placing;
        state.turnClockRunning = false;
        // One game second per disc, turned into real seconds by kTimeScale.
        state.placingLeft = static_cast<float>(discsInGoals) / kTimeScale;
        return std::nullopt;
    }
    BeginKickOffTurn(state);
    return std::nullopt;
}

}  // namespace

MatchState NewMatch(GAME_TYPE gameTypeBase, MatchSettings settings) {
    MatchState state;
    state.settings = settings;
    state.GameType_Base = state.GameType = gameTypeBase;
    return state;
}

bool Start_Game(MatchState& state) {
    // Only Waiting is accepted, so a repeated start cannot reset a running match.
    if (state.stage != Stage::Waiting) return false;
    state.turn = Side::Owner;
    state.FirstShooted = false;
    if (state.GameType == GAME_TYPE::PENALTY) {
        state.shootOut = {};
        BeginKick(state);
    } else {
        BeginKickOffTurn(state);
    }
    return true;
}

int Goals(const MatchState& state, Side side) { return state.goals[static_cast<std::size_t>(Index(side))]; }

int TeamSize(const MatchState& state) {
    return state.GameType == GAME_TYPE::PENALTY ? kShootOutTeamSize : kTeamSize;
}

Side Keeper(const MatchState& state) { return Opposite(state.turn); }

bool TimeIsUp(const MatchState& state) { return state.TimeCount_Game >= state.settings.GameTime; }

float GameTimeRemaining(const MatchState& state) {
    return std::max(0.0f, state.settings.GameTime - state.TimeCount_Game);
}

float TurnTimeRemaining(const MatchState& state) {
    return std::max(0.0f, state.settings.TurnTime - state.TimeCount_Turn);
}

bool TurnInPlay(const MatchState& state) { return state.stage == Stage::Ready || state.stage == Stage::InFlight; }

// Scoring comes before the choice of the next turn, which reads the goals and overwrites
// FirstShooted. With the owner at 2 goals, a limit of 3 and FirstShooted set, a ball in the other
// side's goal makes it 3 and the match is won.
TurnEnd EndTurn(MatchState& state, float ballX, int discsInGoals) {
    if (!TurnInPlay(state)) {
        throw std::logic_error("Soccer: a turn can end only while it is played");
    }
    TurnEnd end;
    const std::optional<Side> goalOwner = GoalOwnerAt(ballX);
    if (goalOwner) {
        // Whoever touched the ball last, a goal counts for the side attacking that goal.
        end.scorer = Opposite(*goalOwner);
        // FirstShooted stays false through a shoot-out, so penalty goals need their own condition
        // to count.
        const bool counted = state.FirstShooted || state.GameType == GAME_TYPE::PENALTY;
        end.goal = counted ? GoalCall::Counted : GoalCall::NotCounted;
        if (counted) ++state.goals[static_cast<std::size_t>(Index(end.scorer))];
    }
    end.finish = state.GameType == GAME_TYPE::PENALTY ? NextKick(state) : NextKickOffTurn(state, goalOwner, discsInGoals);
    return end;
}

FinishOutcome ManageGameFinish(MatchState& state) {
    if (state.stage == Stage::Finished) return FinishOutcome::AlreadyFinished;
    const int owner = Goals(state, Side::Owner), other = Goals(state, Side::Other);
    if (owner != other) {
        state.stage = Stage::Finished;
        state.turnClockRunning = false;
        state.winner = owner > other ? Side::Owner : Side::Other;
        return FinishOutcome::Won;
    }
    state.GameType = GAME_TYPE::PENALTY;
    state.goals = {};
    // Start_Game refuses any stage but Waiting, and it opens a penalty kick only because GameType
    // was switched above.
    state.stage = Stage::Waiting;
    Start_Game(state);
    return FinishOutcome::ShootOutStarted;
}

ClockEvents AdvanceClocks(MatchState& state, float realSeconds) {
    ClockEvents events;
    if (state.stage == Stage::Waiting || state.stage == Stage::Finished) return events;
    if (state.stage == Stage::Placing) {
        state.placingLeft -= realSeconds;
        if (state.placingLeft <= 0) BeginKickOffTurn(state);
    } else if (state.turnClockRunning) {
        state.TimeCount_Turn += realSeconds;
        if (state.TimeCount_Turn >= state.settings.TurnTime) {
            // Stopping the clock makes the timeout a single event; later advances do not report it
            // again.
            state.turnClockRunning = false;
            events.turnClock = state.stage == Stage::KeeperPlacing ? TimeOut::ConfirmKeeper : TimeOut::LoseTurn;
        }
    }
    if (state.GameType != GAME_TYPE::KICKOFF) return events;
    state.TimeCount_Game = std::min(state.TimeCount_Game + realSeconds, state.settings.GameTime);
    // If the turn clock runs out in this same advance, it is already stopped and the game goes on;
    // the match then ends at an advance where a turn clock is running again.
    if (TimeIsUp(state) && state.turnClockRunning) {
        events.timeUp = true;
        events.finish = ManageGameFinish(state);
    }
    return events;
}

// In a shoot-out the places depend on who kicks, so call this after the turn has passed on.
Placement PlacementFor(const MatchState& state) {
    Placement placement;
    for (const Side side : {Side::Owner, Side::Other}) {
        const GAME_FORMATION formation = state.GameType == GAME_TYPE::PENALTY
                                             ? PenaltyFormation(side, state.turn)
                                             : state.formations[static_cast<std::size_t>(Index(side))];
        placement.discs[static_cast<std::size_t>(Index(side))] = FormationPlaces(formation, side);
    }
    placement.ball = BallStart(state.GameType, state.turn);
    return placement;
}

}  // namespace SOCCER
