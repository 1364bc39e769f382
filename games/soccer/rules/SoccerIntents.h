#pragma once

// What a side may ask for, and whether the rules allow it now: a shot, the keeper's place in
// a penalty kick, a new kick-off formation. The server accepts an intent only when its check
// says Legal for the sender's side; the Apply functions change the state accordingly.

#include <cstdint>
#include <optional>

#include "games/soccer/rules/SoccerMatch.h"

namespace SOCCER {

enum class IntentCheck : std::uint8_t {
    Legal,
    NotStarted,
    GameOver,
    NotYourTurn,       // a shot from the side not to play, a keeper from the side not keeping
    NotNow,            // a shot before the keeper is placed or while one is in flight; a keeper
                       // outside the keeper phase
    TimeUp,            // the match clock has run out: no new shot in a kick-off game
    NoSuchDisc,        // a disc number outside the side's team
    PowerOutOfBounds,  // an impulse weaker than the shortest pull or stronger than the full pull
    BadValue,          // a value that is not a finite number, or a keeper off the pitch
    NoSuchFormation,   // not one of the five kick-off formations
};

const char* ToString(IntentCheck check);

// A shot: the disc's number in its team list (1 to 5; 1 in a shoot-out) and the impulse given
// to it, as a change of momentum.
struct ShotIntent {
    int unitIndex = 1;
    Vec3 impulse;
};

inline constexpr float kMinPull = 0.5f;       // shorter pulls are no shot
inline constexpr float kMaxPull = 3;          // longer pulls count as this
inline constexpr float kPullStrength = 15;    // shot strength per unit of pull
inline constexpr float kImpulseDivisor = 30;  // strength to impulse
// The impulse a shot may carry, before Shoot_Power: the shortest pull gives 0.25, the full pull 1.5.
inline constexpr float kMinShotImpulse = kPullStrength * kMinPull / kImpulseDivisor;
inline constexpr float kMaxShotImpulse = kPullStrength * kMaxPull / kImpulseDivisor;

// A human's shot from the pull (pointer marker minus disc): the disc is kicked away from the
// pull, harder the longer the pull up to the cap. None for a pull shorter than kMinPull.
std::optional<ShotIntent> ShotFromPull(int unitIndex, Vec3 pull, float shootPower);

IntentCheck CheckShot(const MatchState& state, Side sender, const ShotIntent& shot);
IntentCheck CheckKeeperPlacement(const MatchState& state, Side sender, float y);
IntentCheck CheckFormationChange(const MatchState& state, int formationValue);

// Each throws std::logic_error when its check does not say Legal.
void TakeShot(MatchState& state, Side sender, const ShotIntent& shot);
void PlaceKeeper(MatchState& state, Side sender, float y);
void ChangeFormation(MatchState& state, Side sender, int formationValue);

}  // namespace SOCCER
