#pragma once

// Where the cue ball may go: the placement area of the ball in hand, the spots a fouled cue
// ball returns to, and the bounds outside which it counts as off the table. Coordinates are
// the table's x-y plane in game units.

#include <span>

namespace SNOOKER {

struct TablePoint {
    float x = 0;
    float y = 0;
    friend bool operator==(const TablePoint&, const TablePoint&) = default;
};

inline constexpr TablePoint kCentreSpot{0, -0.69f};
inline constexpr TablePoint kHeadSpot{-2.9f, -0.69f};
inline constexpr float kBallPlaneZ = -0.24f;

// A placed or re-spotted cue ball keeps at least this x-y distance to every object ball.
inline constexpr float kCueClearance = 0.38f;
// Each re-spot attempt that meets a ball moves the point this far toward -x.
inline constexpr float kRespotStep = 0.1f;

struct Area {
    float minX, maxX, minY, maxY;
    bool Contains(TablePoint p, float slack = 0) const {
        return p.x >= minX - slack && p.x <= maxX + slack && p.y >= minY - slack && p.y <= maxY + slack;
    }
};

// The cue ball's centre in hand: behind the head string until the break has been judged,
// anywhere on the bed afterwards.
inline constexpr Area kHeadArea{-5.165136f, -2.735605f, -3.097622f, 1.804678f};
inline constexpr Area kBedArea{-5.165136f, 5.202874f, -3.097622f, 1.804678f};
// A cue ball resting outside these bounds is off the table.
inline constexpr Area kTableBounds{-5.23f, 5.26f, -3.7f, 2.4f};

// The strike's controls: the full pull of the power slider gives an impulse of this length (50
// steps of 0.041), and the spin knob moves the point of the impulse off the cue ball's centre
// by at most its circle's radius 1.65 over 20, across the table's y and z.
inline constexpr float kMaxStrikeImpulse = 2.05f;
inline constexpr float kMaxSpinOffset = 1.65f / 20;

const Area& PlacementArea(bool ballsStriked);
TablePoint ClampToArea(TablePoint p, const Area& area);
bool CueBallOffTable(TablePoint cueBall);

// Whether a cue ball at p would lie closer than kCueClearance to any of the given balls.
bool TooCloseToAnyBall(TablePoint p, std::span<const TablePoint> objectBalls);

// The point where a fouled cue ball goes: the centre spot (centre) or the head spot, moved
// toward -x in steps of kRespotStep until it is clear of every given ball. The table passes
// all 15 object balls wherever they lie, potted ones included, so that every device finds
// the same point.
TablePoint RespotCueBall(bool centre, std::span<const TablePoint> objectBalls);

}  // namespace SNOOKER
