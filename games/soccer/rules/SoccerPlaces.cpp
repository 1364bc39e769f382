/*
 * Works out where the ball starts, whose goal an x lies in and where a disc can be set back on the
 * pitch. OutOfGoalTarget picks a column x, and FreePlaceAt looks along it for a wide enough gap
 * between bodies. Nothing is stored or moved here, and the randomness comes from the caller's
 * Chance.
 */
#include "games/soccer/rules/SoccerPlaces.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace SOCCER {
namespace {

constexpr float kWindow = 3;   // half-width in x of what counts as near
constexpr float kMinGap = 5;   // a gap wider than this fits a disc
constexpr float kDiscZ = -0.5f;

void AddIfNear(std::vector<float>& occupied, float x, Vec3 body) {
    if (body.x >= x - kWindow && body.x <= x + kWindow) occupied.push_back(body.y);
}

}  // namespace

Vec3 BallStart(GAME_TYPE phase, Side kicker) {
    float x = 0;
    if (phase == GAME_TYPE::PENALTY) x = kicker == Side::Owner ? kPenaltySpotX : -kPenaltySpotX;
    return {x, kBallStartY, kBallStartZ};
}

bool IsInGoal(float x) { return x >= limit_x || x <= -limit_x; }

std::optional<Side> GoalOwnerAt(float x) {
    if (x >= limit_x) return Side::Other;
    if (x <= -limit_x) return Side::Owner;
    return std::nullopt;
}

std::optional<float> FreePlaceAt(float x, std::span<const Vec3> discs, Vec3 ball, Chance& chance) {
    std::vector<float> occupied;
    for (const Vec3& disc : discs) AddIfNear(occupied, x, disc);
    AddIfNear(occupied, x, ball);
    if (occupied.empty()) return chance.Range(kFreeMinY, kFreeMaxY);

    std::sort(occupied.begin(), occupied.end());
    // The ends go in after the sort and act as neighbours for the outermost bodies. With only the
    // ball near, at y -0.81, the gaps are 8.69 and 8.31 wide and offer -5.155 and 3.345.
    occupied.insert(occupied.begin(), kFreeMinY);
    occupied.push_back(kFreeMaxY);
    std::vector<float> candidates;
    for (std::size_t i = 0; i + 1 < occupied.size(); ++i) {
        if (occupied[i + 1] - occupied[i] > kMinGap) candidates.push_back((occupied[i] + occupied[i + 1]) / 2);
    }
    if (candidates.empty()) return std::nullopt;
    return candidates[static_cast<std::size_t>(chance.Index(static_cast<int>(candidates.size())))];
}

std::optional<Vec3> OutOfGoalTarget(Vec3 disc, std::span<const Vec3> discs, Vec3 ball, Chance& chance) {
    if (!IsInGoal(disc.x)) return std::nullopt;
    const float sign = disc.x < 0 ? -1.0f : 1.0f;
    // The disc's own entry in discs can't block it: at 16.2 or beyond it is outside both windows,
    // 7 to 13 and 4 to 10 (mirrored for negative x).
    for (const float x : {10.0f * sign, 7.0f * sign}) {
        if (const auto y = FreePlaceAt(x, discs, ball, chance)) return Vec3{x, *y, kDiscZ};
    }
    return std::nullopt;
}

}  // namespace SOCCER
