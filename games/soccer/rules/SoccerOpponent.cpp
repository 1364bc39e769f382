/*
 * Works out the computer's choices, above all its shot. DecideShot picks a disc with
 * ChooseShooter, sets an aim point at or near the ball, and turns the line from disc to aim point
 * into an impulse of fixed strength. In a kick-off game the aim shifts by a step taken from the
 * angle and the distance in y; in a penalty it shifts at random. Randomness comes only from
 * Chance, so equal positions and equal draws give the same shot.
 */
#include "games/soccer/rules/SoccerOpponent.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace SOCCER {
namespace {

constexpr float kBehindBall = 1.5f;
constexpr float kStraightAngle = 10;
constexpr float kLevelDy = 0.5f;

Vec3 Normalized(Vec3 v) {
    const float length = Length(v);
    return length > 1e-5f ? v * (1 / length) : Vec3{};
}

float OffsetForDy(float absDy, float s) {
    if (absDy <= 1) return s / 2.5f;
    if (absDy <= 2) return s * 0.5f;
    if (absDy <= 3) return s / 1.6f;
    return s / 1.25f;
}

}  // namespace

GAME_FORMATION DrawKickOffFormation(Chance& chance) {
    return kKickOffFormations[static_cast<std::size_t>(chance.Index(static_cast<int>(kKickOffFormations.size())))];
}

float DrawKeeperSite(Chance& chance) { return chance.Range(kKeeperMinY, kKeeperMaxY); }

int ChooseShooter(std::span<const Vec3> discs, Vec3 ball, Chance& chance) {
    if (discs.empty()) return -1;
    int best = -1;
    float bestDistance = 0;
    for (std::size_t i = 0; i < discs.size(); ++i) {
        // With the ball at x 2, a disc at 3.4 is passed over and one at 3.6 is a candidate.
        if (!(discs[i].x > ball.x + kBehindBall)) continue;
        const float distance = Length(ball - discs[i]);
        if (best < 0 || distance <= bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return best >= 0 ? best : chance.Index(static_cast<int>(discs.size()));
}

// At 30 degrees, dy 1.5 and scale 1 the step is 0.5 and the result -0.5: a shooter above the ball
// aims below its centre.
float AimOffsetY(float angleDegrees, float dy, float discScale) {
    if (angleDegrees <= kStraightAngle || std::abs(dy) <= kLevelDy) return 0;
    const float offset = OffsetForDy(std::abs(dy), discScale);
    return dy > 0 ? -offset : offset;
}

float UnsignedAngle(Vec3 a, Vec3 b) {
    const float denominator = Length(a) * Length(b);
    if (denominator < 1e-15f) return 0;
    // Rounding can push the quotient just past 1, where acos would return NaN.
    const float cosine = std::clamp((a.x * b.x + a.y * b.y + a.z * b.z) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * 180.0f / std::numbers::pi_v<float>;
}

OpponentShot DecideShot(const OpponentView& view, float shootPower, Chance& chance) {
    const int shooter = ChooseShooter(view.discs, view.ball, chance);
    if (shooter < 0) throw std::logic_error("Soccer: the computer has no disc to shoot with");
    const Vec3 from = view.discs[static_cast<std::size_t>(shooter)];

    Vec3 aim = view.ball;
    if (view.phase == GAME_TYPE::PENALTY) {
        aim.y += chance.Range(-view.ballScale, view.ballScale);
    } else {
        const float angle = UnsignedAngle(view.goalCentre - from, view.ball - from);
        aim.y += AimOffsetY(angle, from.y - view.ball.y, view.discScale);
    }

    OpponentShot decision;
    decision.shooter = shooter;
    decision.aimPoint = aim;
    decision.directionToTarget = aim - from;
    decision.shot.unitIndex = shooter + 1;
    // With shootPower 1 the impulse has size 1.125, within the bounds CheckShot sets; it is zero
    // if the aim point falls on the shooter.
    decision.shot.impulse =
        Normalized(decision.directionToTarget) * (kOpponentShootPower * shootPower / kImpulseDivisor);
    return decision;
}

}  // namespace SOCCER
