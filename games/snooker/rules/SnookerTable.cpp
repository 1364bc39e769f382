#include "games/snooker/rules/SnookerTable.h"

#include <algorithm>

namespace SNOOKER {
namespace {

float SquaredDistance(TablePoint a, TablePoint b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Re-spotting can only run out of table if the balls fill a whole row; stop there rather
// than loop for ever (the point is then past the left cushion and the caller sees it).
constexpr int kMaxRespotSteps = 200;

}  // namespace

const Area& PlacementArea(bool ballsStriked) { return ballsStriked ? kBedArea : kHeadArea; }

TablePoint ClampToArea(TablePoint p, const Area& area) {
    return {std::clamp(p.x, area.minX, area.maxX), std::clamp(p.y, area.minY, area.maxY)};
}

bool CueBallOffTable(TablePoint cueBall) { return !kTableBounds.Contains(cueBall); }

bool TooCloseToAnyBall(TablePoint p, std::span<const TablePoint> objectBalls) {
    const float limit = kCueClearance * kCueClearance;
    return std::any_of(objectBalls.begin(), objectBalls.end(),
                       [&](TablePoint ball) { return SquaredDistance(p, ball) < limit; });
}

TablePoint RespotCueBall(bool centre, std::span<const TablePoint> objectBalls) {
    TablePoint p = centre ? kCentreSpot : kHeadSpot;
    for (int step = 0; step < kMaxRespotSteps && TooCloseToAnyBall(p, objectBalls); ++step) {
        p.x -= kRespotStep;
    }
    return p;
}

}  // namespace SNOOKER
