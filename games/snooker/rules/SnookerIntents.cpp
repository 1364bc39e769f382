/*
 * Decides whether a placement, a pocket call or a strike fits the current match state. Each check
 * starts with the shared turn test and returns the first reason that fails, so the order of the
 * tests sets which reason the sender sees. The checks change nothing; recording a call yields a
 * new state, which then lets the strike check pass.
 */
#include "games/snooker/rules/SnookerIntents.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace SNOOKER {
namespace {

// Positions travel as 32-bit floats; a cue ball clamped exactly onto the area's edge on one
// device must not fall outside it on another.
constexpr float kAreaSlack = 1e-4f;
// A strike's point is the sender's cue ball plus the spin, compared with the server's cue ball:
// the same position after a 32-bit round trip, give or take the float sum.
constexpr float kInputSlack = 1e-3f;

// The winner is tested first because a decided game keeps its last shooter in playerTurn, who
// would otherwise still count as being on turn.
IntentCheck CheckTurn(const MatchState& state, int player) {
    if (IsOver(state)) return IntentCheck::GameOver;
    if (player != state.playerTurn) return IntentCheck::NotYourTurn;
    return IntentCheck::Legal;
}

}  // namespace

const char* ToString(IntentCheck check) {
    switch (check) {
        case IntentCheck::Legal: return "legal";
        case IntentCheck::GameOver: return "the game is over";
        case IntentCheck::NotYourTurn: return "not your turn";
        case IntentCheck::NoCueInHand: return "no cue ball in hand";
        case IntentCheck::OutsideArea: return "outside the placement area";
        case IntentCheck::TooCloseToBall: return "too close to a ball";
        case IntentCheck::NoPocketCallDue: return "no pocket call due";
        case IntentCheck::AlreadyCalled: return "pocket already called";
        case IntentCheck::NoSuchPocket: return "no such pocket";
        case IntentCheck::PocketNotCalled: return "pocket not called";
        case IntentCheck::NotFinite: return "not a finite number";
        case IntentCheck::PowerOutOfRange: return "power out of range";
        case IntentCheck::SpinOutOfRange: return "spin out of range";
    }
    return "unknown";
}

IntentCheck CheckCuePlacement(const MatchState& state, int player, TablePoint target,
                              std::span<const TablePoint> objectBalls) {
    if (const IntentCheck turn = CheckTurn(state, player); turn != IntentCheck::Legal) return turn;
    if (!state.hasCueInHand) return IntentCheck::NoCueInHand;
    // Before the break the right edge is x = -2.735605, so -2.73555 passes within the slack and
    // -2.7 does not. A NaN coordinate fails here too; the distance test below would let it
    // through, since every comparison with NaN is false.
    if (!PlacementArea(state.ballsStriked).Contains(target, kAreaSlack)) return IntentCheck::OutsideArea;
    if (TooCloseToAnyBall(target, objectBalls)) return IntentCheck::TooCloseToBall;
    return IntentCheck::Legal;
}

IntentCheck CheckCallPocket(const MatchState& state, int player, int pocket) {
    if (const IntentCheck turn = CheckTurn(state, player); turn != IntentCheck::Legal) return turn;
    // Must come before the next test: calledPocket is also true when no call is due, and would
    // give the wrong reason.
    if (!PocketCallDue(state)) return IntentCheck::NoPocketCallDue;
    if (state.calledPocket) return IntentCheck::AlreadyCalled;
    if (pocket < 1 || pocket > kPocketCount) return IntentCheck::NoSuchPocket;
    return IntentCheck::Legal;
}

IntentCheck CheckStrike(const MatchState& state, int player) {
    if (const IntentCheck turn = CheckTurn(state, player); turn != IntentCheck::Legal) return turn;
    // One flag covers both cases: the referee's hand-over leaves it false only while a call is
    // due, and ApplyCallPocket sets it.
    if (!state.calledPocket) return IntentCheck::PocketNotCalled;
    return IntentCheck::Legal;
}

IntentCheck CheckStrike(const MatchState& state, int player, const StrikeInputs& inputs) {
    if (const IntentCheck turn = CheckStrike(state, player); turn != IntentCheck::Legal) return turn;
    // Has to run before the range tests, whose comparisons are all false for NaN and so would
    // accept it.
    for (const auto* v : {&inputs.force, &inputs.spinOffset})
        if (!std::all_of(v->begin(), v->end(), [](float f) { return std::isfinite(f); })) return IntentCheck::NotFinite;
    const auto [fx, fy, fz] = inputs.force;
    const float power = std::hypot(fx, fy);
    // The length in the plane counts, not each axis: (1.5, 1.5, 0) has length about 2.12 and is
    // refused, although both parts are below 2.05.
    if (power <= 0 || power > kMaxStrikeImpulse + kInputSlack || std::abs(fz) > kInputSlack)
        return IntentCheck::PowerOutOfRange;
    const auto [sx, sy, sz] = inputs.spinOffset;
    // The reach is a circle of radius 0.0825 in y and z: (0, 0.05, 0.05) is about 0.071 out and
    // passes, (0, 0.06, 0.06) about 0.085 and fails.
    if (std::abs(sx) > kInputSlack || std::hypot(sy, sz) > kMaxSpinOffset + kInputSlack)
        return IntentCheck::SpinOutOfRange;
    return IntentCheck::Legal;
}

MatchState ApplyCallPocket(const MatchState& state, int player, int pocket) {
    const IntentCheck check = CheckCallPocket(state, player, pocket);
    if (check != IntentCheck::Legal) throw std::logic_error(std::string("8-ball pocket call: ") + ToString(check));
    MatchState next = state;
    next.calledPocketID = pocket;
    next.calledPocket = true;
    return next;
}

}  // namespace SNOOKER
