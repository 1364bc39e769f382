#pragma once

// The geometry and arithmetic of a strike, apart from any scene: the guide lines drawn from a
// contact, how far a drag turns the cue, the power slider's steps, the spin knob's reach and
// the impulse. The table components call these; tests check them directly.

#include "platform/engine/ui/Geometry.h"

namespace SNOOKER::aim {

using Vec2 = engine::ui::Vec2;

struct Segment {
    Vec2 from, to;
};

// The lines shown when the aim meets a ball: `a` the cue ball, `e` the cue ball's centre at the
// contact, `p` the object ball's centre. The object ball's line runs from p along p - e, twice
// that length for a straight shot and once for a cut at a right angle; the cue ball's line runs
// from e along the tangent, away from the side the cue ball comes from, with no length for a
// straight shot.
struct BallLines {
    Segment objectBall;
    Segment cueBall;
};
BallLines LinesAtContact(Vec2 a, Vec2 e, Vec2 p);

// The unsigned angle in degrees at b between a - b and c - b.
float AngleBetweenThreePoints(Vec2 a, Vec2 b, Vec2 c);

// How much one drag step turns the cue: the larger pointer axis (h or v), signed by the side of
// the cue ball the pointer is on, scaled by how far the pointer moved in world units since the
// last step (from 0.025 for small moves up to 3).
float AimTurn(float h, float v, Vec2 pointer, Vec2 cueBall, float movedWorld);

// The power slider: whole steps 0 to 50 from how far the slider cue was pulled (y values in any
// one unit, the start above the end).
int PowerSteps(float sliderY, float startY, float endY);
// Where the slider cue sits for a pointer that moved dy since the press: never above the start
// nor below the end.
float SliderPosition(float startY, float endY, float dy);

// The spin knob stays on the big ball's circle of this radius around its centre.
inline constexpr float kSpinRadius = 1.65f;
Vec2 ClampSpin(Vec2 knob, Vec2 centre);
// The offset of the impulse's point from the cue ball's centre for a marker moved by delta
// from its rest: (0, -dx / 20, -dy / 20), along the table's fixed axes.
struct Offset {
    float x, y, z;
};
Offset SpinOffset(Vec2 delta);

// The impulse's length for a pull of `steps` with the cue's strength.
float ImpulseScale(int steps, int cuePower);

}  // namespace SNOOKER::aim
