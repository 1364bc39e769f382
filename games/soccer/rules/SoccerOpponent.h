#pragma once

// The computer opponent's choices in a practice match, as functions of the positions: its
// kick-off formation, which disc shoots and where to, and where its keeper stands. The
// computer plays the other side: it defends the goal at positive x and attacks towards
// negative x.

#include <span>

#include "games/soccer/rules/SoccerChance.h"
#include "games/soccer/rules/SoccerFormations.h"
#include "games/soccer/rules/SoccerIntents.h"

namespace SOCCER {

inline constexpr float kOpponentShootPower = 33.75f;  // 1.125 of impulse with Shoot_Power 1
inline constexpr float kKeeperMinY = -3.6f;
inline constexpr float kKeeperMaxY = 1.8f;

struct OpponentView {
    std::span<const Vec3> discs;  // the computer's team, in list order
    Vec3 ball;
    // The centre of the human's goal, a scene object; this default sits on its goal line.
    Vec3 goalCentre{-limit_x, FormationManager::yFixer, FormationManager::fixedZ};
    float discScale = 1;  // the discs' size along z, which scales the aim offsets
    float ballScale = 1;  // the ball's size along z: the spread of a penalty aim
    GAME_TYPE phase = GAME_TYPE::KICKOFF;
};

struct OpponentShot {
    int shooter = 0;  // 0-based place in the computer's team list
    Vec3 aimPoint;
    Vec3 directionToTarget;  // aim point minus shooter
    ShotIntent shot;
};

// A new kick-off formation at every kick-off, drawn from the five.
GAME_FORMATION DrawKickOffFormation(Chance& chance);
// The computer keeper's y for a human's penalty kick.
float DrawKeeperSite(Chance& chance);

// The disc behind the ball (x greater than the ball's x + 1.5) nearest to it, the later one on
// equal distances; when none is behind the ball, any disc drawn at random. -1 without discs.
int ChooseShooter(std::span<const Vec3> discs, Vec3 ball, Chance& chance);

// The y offset from the ball's centre that a kick-off shot aims at: none when the ball lies
// within 10 degrees of the line to the goal or within 0.5 across, else a step by how far the
// shooter is off the ball in y, towards the shooter's side of the ball's far side.
float AimOffsetY(float angleDegrees, float dy, float discScale);

// The unsigned angle between two vectors, in degrees; 0 when either is (near) zero.
float UnsignedAngle(Vec3 a, Vec3 b);

// The whole shot decision. Requires at least one disc.
OpponentShot DecideShot(const OpponentView& view, float shootPower, Chance& chance);

}  // namespace SOCCER
