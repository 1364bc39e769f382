#include "games/snooker/rules/SnookerReferee.h"

#include <stdexcept>

#include "games/snooker/rules/Snooker_StaticStrings.h"

namespace SNOOKER {
namespace {

namespace Texts = Snooker_StaticStrings;

// The rule flags one shot raises, from the strike to the judgement.
struct ShotFlags {
    bool firstBallTouched = false;
    bool wasFault = false;
    bool validPot = false;
    bool iWon = false;
    bool iLost = false;
    bool noTypesPotedSolid = false;
    bool noTypesPotedStriped = false;
    std::string faultMessage;

    void Foul(const char* text) {
        wasFault = true;
        faultMessage = text;
    }
};

// The first object ball the cue ball meets must be of the shooter's group, or the 8 once
// that group is cleared; on an open table any ball will do, the 8 included.
void JudgeFirstContact(const MatchState& state, const ShotEvents& events, ShotFlags& flags) {
    if (!events.firstContact || !IsObjectBall(*events.firstContact)) return;
    const int ball = *events.firstContact;
    flags.firstBallTouched = true;
    if (!state.playersHaveTypes) return;
    if (GroupCleared(state, state.playerTurn)) {
        if (ball != kEightBall) flags.Foul(Texts::failedToHit8Ball);
    } else if (state.ownSolids) {
        if (!IsSolid(ball)) flags.Foul(Texts::failedToHitSolid);
    } else if (!IsStripe(ball)) {
        flags.Foul(Texts::failedToHitStriped);
    }
}

void JudgeEightBall(const MatchState& state, const Pot& pot, ShotFlags& flags) {
    // Potting the 8 loses unless it is the shooter's last ball, and online it must drop into
    // the pocket called for it.
    flags.iLost = true;
    if (!GroupCleared(state, state.playerTurn)) return;
    const bool inCalledPocket = pot.pocket != 0 && pot.pocket == state.calledPocketID;
    if (!state.callPocketBlack || inCalledPocket) flags.iWon = true;
}

// Pots are judged in the order the balls drop, so a group cleared earlier in the same shot
// already counts for the 8.
void JudgePot(MatchState& state, const Pot& pot, ShotFlags& flags, Verdict& verdict) {
    if (pot.ball == kCueBall) {
        flags.Foul(Texts::potedCueBall);
        return;
    }
    const auto index = static_cast<std::size_t>(pot.ball);
    if (!IsObjectBall(pot.ball) || state.poted[index]) return;
    if (pot.ball == kEightBall) {
        JudgeEightBall(state, pot, flags);
    } else {
        (IsSolid(pot.ball) ? flags.noTypesPotedSolid : flags.noTypesPotedStriped) = true;
        const bool ownBall = !state.playersHaveTypes ||
                             (!GroupCleared(state, state.playerTurn) && IsSolid(pot.ball) == state.ownSolids);
        if (ownBall) flags.validPot = true;
    }
    state.poted[index] = true;
    verdict.potted.push_back(pot.ball);
}

// Groups go to the shooter on the first shot without a foul that pots balls of one kind only.
bool AssignGroups(MatchState& state, const ShotFlags& flags) {
    if (flags.wasFault || state.playersHaveTypes) return false;
    if (flags.noTypesPotedSolid == flags.noTypesPotedStriped) return false;
    state.playersHaveTypes = true;
    state.ownSolids = flags.noTypesPotedSolid;
    return true;
}

void DecideGame(MatchState& state, const ShotFlags& flags, Verdict& verdict) {
    const bool shooterWins = flags.iWon && !flags.wasFault;
    verdict.iWon = shooterWins;
    verdict.iLost = !shooterWins;
    verdict.winner = shooterWins ? verdict.shooter : Opponent(verdict.shooter);
    state.winner = verdict.winner;
    state.calledPocket = false;
}

// A shot after the break, or a break that potted a ball or drove at least four distinct
// object balls to the cushions.
void JudgeValidShot(MatchState& state, const ShotEvents& events, ShotFlags& flags, Verdict& verdict) {
    state.ballsStriked = true;
    verdict.groupsAssigned = AssignGroups(state, flags);
    if (!flags.firstBallTouched) {
        flags.wasFault = true;
        if (flags.faultMessage.empty()) flags.faultMessage = Texts::faultCueBallDidntStrike;
    }
    // Potting nothing of one's own passes the turn, with no text of its own.
    if (!flags.validPot) flags.wasFault = true;
    if (events.CueBallPotted() || events.cueBallOffTable) verdict.respot = CueBallSpot::CentreSpot;
}

// The balls stay where they are; the cue ball goes back to the head spot.
void JudgeInvalidBreak(MatchState& state, ShotFlags& flags, Verdict& verdict) {
    flags.Foul(Texts::invalidStrike);
    state.ballsStriked = true;
    verdict.invalidBreak = true;
    verdict.respot = CueBallSpot::HeadSpot;
}

// The turn passes after any fault; online only a foul with a text gives the incoming player
// the cue ball in hand, in practice every passed turn does.
void HandOver(MatchState& state, const ShotFlags& flags, Verdict& verdict) {
    if (flags.wasFault) {
        state.playerTurn = Opponent(state.playerTurn);
        if (state.playersHaveTypes) state.ownSolids = !state.ownSolids;
        state.hasCueInHand = !state.callPocketBlack || !flags.faultMessage.empty();
    }
    state.calledPocketID = 0;
    state.calledPocket = !PocketCallDue(state);
    verdict.nextPlayer = state.playerTurn;
    verdict.cueInHand = state.hasCueInHand;
}

void CopyFlags(const ShotFlags& flags, Verdict& verdict) {
    verdict.firstBallTouched = flags.firstBallTouched;
    verdict.validPot = flags.validPot;
    verdict.wasFault = flags.wasFault;
    verdict.faultMessage = flags.faultMessage;
}

}  // namespace

Judgement JudgeShot(const MatchState& before, const ShotEvents& events) {
    if (IsOver(before)) throw std::logic_error("8-ball: the game is already decided");
    Judgement judgement{before, {}};
    MatchState& state = judgement.state;
    Verdict& verdict = judgement.verdict;
    verdict.shooter = state.playerTurn;
    state.hasCueInHand = false;  // the strike ends the ball in hand

    ShotFlags flags;
    JudgeFirstContact(before, events, flags);
    for (const Pot& pot : events.pots) JudgePot(state, pot, flags, verdict);

    if (flags.iWon || flags.iLost) {
        DecideGame(state, flags, verdict);
    } else {
        verdict.breakJudged = !state.ballsStriked;
        const bool valid = state.ballsStriked || flags.validPot || events.DistinctCushionBalls() > 3;
        if (valid) {
            JudgeValidShot(state, events, flags, verdict);
        } else {
            JudgeInvalidBreak(state, flags, verdict);
        }
        HandOver(state, flags, verdict);
    }
    CopyFlags(flags, verdict);
    return judgement;
}

Judgement TurnTimedOut(const MatchState& before) {
    if (!before.callPocketBlack) return JudgeShot(before, {});
    if (IsOver(before)) throw std::logic_error("8-ball: the game is already decided");
    Judgement judgement{before, {}};
    Verdict& verdict = judgement.verdict;
    verdict.shooter = before.playerTurn;
    ShotFlags flags;
    flags.Foul(Texts::runOutOfTime);
    HandOver(judgement.state, flags, verdict);
    CopyFlags(flags, verdict);
    return judgement;
}

std::string FaultTextForOpponent(std::string_view text, std::string_view nickname) {
    constexpr std::string_view kYou = "You";
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = text.find(kYou); at != std::string_view::npos; at = text.find(kYou, from)) {
        out.append(text.substr(from, at - from)).append(nickname);
        from = at + kYou.size();
    }
    out.append(text.substr(from));
    return out;
}

}  // namespace SNOOKER
