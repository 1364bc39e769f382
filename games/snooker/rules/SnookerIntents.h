#pragma once

// What the player to shoot may ask for before a strike, and whether the rules allow it now:
// placing the cue ball in hand, calling the pocket for the 8-ball, striking. The server
// accepts an intent only when its check says Legal for the sender's player number.

#include <array>
#include <cstdint>
#include <span>

#include "games/snooker/rules/SnookerMatch.h"
#include "games/snooker/rules/SnookerTable.h"

namespace SNOOKER {

enum class IntentCheck : std::uint8_t {
    Legal,
    GameOver,          // the game has a winner
    NotYourTurn,       // the sender is not the player to shoot
    NoCueInHand,       // a placement without the cue ball in hand
    OutsideArea,       // behind the head string before the break, on the bed after it
    TooCloseToBall,    // within kCueClearance of an object ball
    NoPocketCallDue,   // a call while the player's group is not cleared, or in practice
    AlreadyCalled,     // one call per turn
    NoSuchPocket,      // pocket number outside 1..kPocketCount
    PocketNotCalled,   // a strike before the due call
    NotFinite,         // a strike carrying a number that is not finite
    PowerOutOfRange,   // no impulse, one beyond the full pull, or one off the table's plane
    SpinOutOfRange,    // the impulse's point off the spin knob's reach
};

// A strike as it travels: the impulse and the offset of its point from the cue ball's centre,
// each as x, y, z.
struct StrikeInputs {
    std::array<float, 3> force{};
    std::array<float, 3> spinOffset{};
};

const char* ToString(IntentCheck check);

// objectBalls: where the object balls lie that the cue ball must keep clear of.
IntentCheck CheckCuePlacement(const MatchState& state, int player, TablePoint target,
                              std::span<const TablePoint> objectBalls);
IntentCheck CheckCallPocket(const MatchState& state, int player, int pocket);
IntentCheck CheckStrike(const MatchState& state, int player);
// The turn, then whether the power slider and the spin knob could have given these inputs.
IntentCheck CheckStrike(const MatchState& state, int player, const StrikeInputs& inputs);

// The call recorded; throws std::logic_error when CheckCallPocket does not say Legal.
MatchState ApplyCallPocket(const MatchState& state, int player, int pocket);

}  // namespace SNOOKER
