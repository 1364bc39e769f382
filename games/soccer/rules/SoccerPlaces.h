#pragma once

// Where the ball starts, when a body is in a goal, and where a disc that ended up inside a
// goal is moved back onto the pitch.

#include <optional>
#include <span>

#include "games/soccer/rules/SoccerChance.h"
#include "games/soccer/rules/SoccerTypes.h"

namespace SOCCER {

inline constexpr float kBallStartY = -0.81f;
inline constexpr float kBallStartZ = -0.7f;
inline constexpr float kPenaltySpotX = 5;

// The ball's place at a kick-off (x 0) or for a penalty kick: between the attacker and the
// keeper's goal, x +5 when the owner kicks and -5 when the other side kicks.
Vec3 BallStart(GAME_TYPE phase, Side kicker);

// x at or beyond a goal line is in that goal.
bool IsInGoal(float x);
// The side whose goal a body at x is in: the owner defends the goal at negative x.
std::optional<Side> GoalOwnerAt(float x);

// A free y at x for a disc moved out of a goal: discs (both teams) and the ball within 3 of x
// in x occupy their y; a gap of more than 5 between neighbours (with the pitch's free span's
// ends added) offers its middle. Drawn uniformly among the gaps, or over the whole span when
// nothing is near. None when no gap is wide enough.
std::optional<float> FreePlaceAt(float x, std::span<const Vec3> discs, Vec3 ball, Chance& chance);

// Where a disc inside a goal is moved: x = ±10 on its side of the pitch, else ±7, at a free y
// (z -0.5). None when the disc is not in a goal, or when there is no free place either way.
std::optional<Vec3> OutOfGoalTarget(Vec3 disc, std::span<const Vec3> discs, Vec3 ball, Chance& chance);

}  // namespace SOCCER
