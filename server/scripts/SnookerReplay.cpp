/*
 * Keeps a match state and a physics table in step, so that strikes, cue ball placements and pocket
 * calls are judged against the server's own balls. A strike runs the table to rest while a
 * recorder gathers the contacts; the referee turns that record into a judgement, whose state
 * replaces the held one before the cue ball is respotted. Placements and pocket calls change
 * nothing unless their check says Legal.
 */
#include "server/scripts/SnookerReplay.h"

namespace server::scripts {
namespace {

using physics::ContactEvent;
using physics::EventKind;
using physics::Vec3;
using physics::scenarios::PoolTable;
using namespace SNOOKER;

protocol::Vector3 ToWire(Vec3 v) { return {v.x, v.y, v.z}; }

}  // namespace

SnookerReplay::SnookerReplay(int breaker, const PoolTable::SpotChooser& rack) : state(NewMatch(true, breaker)) {
    table.Rack(rack);
}

SnookerReplay::SnookerReplay(const MatchState& s, const std::array<TablePoint, kBallCount>& balls) : state(s) {
    for (int n = 0; n < kBallCount; ++n) {
        const TablePoint p = balls[static_cast<std::size_t>(n)];
        // The cue ball gets its point even when its own potted flag is set. For an object ball
        // flagged as potted, the given point is ignored.
        if (n != kCueBall && state.poted[static_cast<std::size_t>(n)]) table.TakeOff(n);
        else table.PlaceBall(n, p.x, p.y);
    }
}

std::array<protocol::Vector3, kBallCount> SnookerReplay::Balls() const {
    std::array<protocol::Vector3, kBallCount> balls{};
    for (int n = 0; n < kBallCount; ++n) balls[static_cast<std::size_t>(n)] = ToWire(table.Ball(n).Position());
    return balls;
}

std::vector<TablePoint> SnookerReplay::ObjectBalls(bool onTableOnly) const {
    std::vector<TablePoint> balls;
    for (int n = 1; n < kBallCount; ++n) {
        // Skipping potted balls packs the list, so an index is no ball number: with ball 1 potted,
        // entry 0 is ball 2.
        if (onTableOnly && table.Potted(n)) continue;
        const Vec3 p = table.Ball(n).Position();
        balls.push_back({p.x, p.y});
    }
    return balls;
}

IntentCheck SnookerReplay::CheckStrike(int player, protocol::Vector3 force, protocol::Vector3 point) const {
    const Vec3 cue = table.Ball(kCueBall).Position();
    // The strike point arrives as a position on the table, while the check wants it relative to
    // the cue ball's centre: cue x 2 and point x 2.5 give 0.5. Strike subtracts the same way, so
    // what was checked is what is played.
    const StrikeInputs inputs{{force.x, force.y, force.z}, {point.x - cue.x, point.y - cue.y, point.z - cue.z}};
    return SNOOKER::CheckStrike(state, player, inputs);
}

SnookerReplay::Shot SnookerReplay::Strike(protocol::Vector3 force, protocol::Vector3 point) {
    ShotRecorder recorder;
    table.SetEventObserver([&recorder](const ContactEvent& e) {
        if (e.kind == EventKind::CollisionEnter) recorder.OnCollision(e.self->Tag(), e.other->Tag());
        if (e.kind == EventKind::TriggerEnter) recorder.OnTrigger(e.self->Tag(), e.other->Tag());
    });
    const Vec3 cue = table.Ball(kCueBall).Position();
    table.Strike({force.x, force.y, force.z}, {point.x - cue.x, point.y - cue.y, point.z - cue.z});
    int steps = table.StepUntilRest(kMaxSteps);
    // The observer holds a reference to the local recorder, so it must be gone before this method
    // returns.
    table.SetEventObserver({});
    // A negative count means the balls were still moving at the limit. The limit then stands in as
    // the step count, which callers turn into showing time.
    if (steps < 0) {
        steps = kMaxSteps;
        for (int n = 0; n < kBallCount; ++n)
            if (!table.Potted(n)) table.Ball(n).Sleep();
    }
    if (!table.Potted(kCueBall)) {
        const Vec3 p = table.Ball(kCueBall).Position();
        recorder.OnCueBallRest({p.x, p.y});
    }
    // The shot is judged against the state from before it. Respotting comes last, since it works
    // from where the object balls ended up.
    Shot shot{JudgeShot(state, recorder.Take()), steps};
    state = shot.judged.state;
    Respot(shot.judged.verdict.respot);
    return shot;
}

void SnookerReplay::Respot(CueBallSpot spot) {
    if (spot == CueBallSpot::Stays) return;
    // Every object ball counts wherever it lies, potted ones too, as on the devices.
    const TablePoint p = RespotCueBall(spot == CueBallSpot::CentreSpot, ObjectBalls(false));
    table.PlaceBall(kCueBall, p.x, p.y);
}

IntentCheck SnookerReplay::PlaceCueBall(int player, TablePoint target) {
    // Only balls still on the table can stand in the way of a placement, unlike in Respot.
    const IntentCheck check = CheckCuePlacement(state, player, target, ObjectBalls(true));
    if (check == IntentCheck::Legal) table.PlaceBall(kCueBall, target.x, target.y);
    return check;
}

IntentCheck SnookerReplay::CallPocket(int player, int pocket) {
    const IntentCheck check = CheckCallPocket(state, player, pocket);
    if (check == IntentCheck::Legal) state = ApplyCallPocket(state, player, pocket);
    return check;
}

// Only the state moves on; the balls stay where they are.
Judgement SnookerReplay::TimeOut() {
    Judgement judged = TurnTimedOut(state);
    state = judged.state;
    return judged;
}

}  // namespace server::scripts
