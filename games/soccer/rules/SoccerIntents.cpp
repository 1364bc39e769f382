/*
 * Decides whether the match state allows a side's request and, if so, applies it. The Check
 * functions return the first rule broken and change nothing. TakeShot, PlaceKeeper and
 * ChangeFormation run the matching check themselves and throw before touching the state, so a
 * caller with input that may be illegal asks the check first. ShotFromPull builds impulses from
 * the same pull constants that CheckShot uses as its bounds.
 */
#include "games/soccer/rules/SoccerIntents.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace SOCCER {
namespace {

// Impulses travel as 32-bit floats and are rebuilt from a pull on another device.
constexpr float kImpulseSlack = 1e-4f;

IntentCheck CheckRunning(const MatchState& state) {
    if (state.stage == Stage::Waiting) return IntentCheck::NotStarted;
    if (state.stage == Stage::Finished) return IntentCheck::GameOver;
    return IntentCheck::Legal;
}

void Require(IntentCheck check, const char* what) {
    if (check != IntentCheck::Legal) throw std::logic_error(std::string("Soccer ") + what + ": " + ToString(check));
}

}  // namespace

const char* ToString(IntentCheck check) {
    switch (check) {
        case IntentCheck::Legal: return "legal";
        case IntentCheck::NotStarted: return "the match has not started";
        case IntentCheck::GameOver: return "the match is over";
        case IntentCheck::NotYourTurn: return "not your turn";
        case IntentCheck::NotNow: return "not at this stage of the turn";
        case IntentCheck::TimeUp: return "the time is up";
        case IntentCheck::NoSuchDisc: return "no such disc";
        case IntentCheck::PowerOutOfBounds: return "power out of bounds";
        case IntentCheck::BadValue: return "bad value";
        case IntentCheck::NoSuchFormation: return "no such formation";
    }
    return "unknown";
}

std::optional<ShotIntent> ShotFromPull(int unitIndex, Vec3 pull, float shootPower) {
    const float distance = Length(pull);
    // The minimum also keeps the division by distance below away from zero.
    if (!std::isfinite(distance) || distance < kMinPull) return std::nullopt;
    // With shootPower 1, a pull of (2, 0, 0) has strength 30 and gives the impulse (-1, 0, 0); a
    // pull of length 6 counts as 3 and gives size 1.5.
    const float pwr = kPullStrength * std::min(distance, kMaxPull);
    return ShotIntent{unitIndex, pull * (-pwr * shootPower / kImpulseDivisor / distance)};
}

IntentCheck CheckShot(const MatchState& state, Side sender, const ShotIntent& shot) {
    if (const IntentCheck running = CheckRunning(state); running != IntentCheck::Legal) return running;
    if (sender != state.turn) return IntentCheck::NotYourTurn;
    if (state.stage != Stage::Ready) return IntentCheck::NotNow;
    // The game type matters here: after a level game TimeCount_Game stays at its limit, so without
    // that test every shot of the following shoot-out would be refused.
    if (state.GameType == GAME_TYPE::KICKOFF && TimeIsUp(state)) return IntentCheck::TimeUp;
    if (shot.unitIndex < 1 || shot.unitIndex > TeamSize(state)) return IntentCheck::NoSuchDisc;
    // This must come before the size test, because a NaN size would fail both comparisons and pass
    // as legal.
    if (!IsFinite(shot.impulse)) return IntentCheck::BadValue;
    const float size = Length(shot.impulse);
    const float power = state.settings.Shoot_Power;
    // With Shoot_Power 1 the accepted sizes run from 0.249975 to 1.50015.
    if (size < kMinShotImpulse * power * (1 - kImpulseSlack) || size > kMaxShotImpulse * power * (1 + kImpulseSlack)) {
        return IntentCheck::PowerOutOfBounds;
    }
    return IntentCheck::Legal;
}

IntentCheck CheckKeeperPlacement(const MatchState& state, Side sender, float y) {
    if (const IntentCheck running = CheckRunning(state); running != IntentCheck::Legal) return running;
    if (state.GameType != GAME_TYPE::PENALTY || state.stage != Stage::KeeperPlacing) return IntentCheck::NotNow;
    if (sender != Keeper(state)) return IntentCheck::NotYourTurn;
    // The keeper may stand anywhere along its goal line, but not beyond the side borders.
    if (!std::isfinite(y) || y < kSideLineMinY || y > kSideLineMaxY) return IntentCheck::BadValue;
    return IntentCheck::Legal;
}

// Neither turn nor stage matters before the finish, since a formation is only read when discs are
// next placed.
IntentCheck CheckFormationChange(const MatchState& state, int formationValue) {
    if (state.stage == Stage::Finished) return IntentCheck::GameOver;
    if (!IsKickOffFormation(formationValue)) return IntentCheck::NoSuchFormation;
    return IntentCheck::Legal;
}

void TakeShot(MatchState& state, Side sender, const ShotIntent& shot) {
    Require(CheckShot(state, sender, shot), "shot");
    state.stage = Stage::InFlight;
    // A stopped turn clock means that a shot in flight can neither time out nor be cut off by the
    // match clock.
    state.turnClockRunning = false;
}

void PlaceKeeper(MatchState& state, Side sender, float y) {
    Require(CheckKeeperPlacement(state, sender, y), "keeper");
    state.GoalKeeperSite = y;
    state.stage = Stage::Ready;
    // The kicker gets a full turn clock, however long the keeper took.
    state.TimeCount_Turn = 0;
    state.turnClockRunning = true;
}

void ChangeFormation(MatchState& state, Side sender, int formationValue) {
    Require(CheckFormationChange(state, formationValue), "formation");
    state.formations[static_cast<std::size_t>(Index(sender))] = static_cast<GAME_FORMATION>(formationValue);
}

}  // namespace SOCCER
