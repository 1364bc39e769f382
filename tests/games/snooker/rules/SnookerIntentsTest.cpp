/*
 * Table-driven checks of what a player may ask for between shots: placing the cue ball, calling a
 * pocket and striking. Each table pairs a match state and a request with the single IntentCheck
 * expected, so a row also fixes which reason wins when several could apply. The states come from
 * the shared support helpers and are passed by value or const reference, so a refused request
 * leaves no trace for the next check. Pocket calls are also applied, to show that a recorded call
 * unblocks the strike and that an illegal one throws.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "games/snooker/rules/SnookerIntents.h"
#include "tests/games/snooker/rules/SnookerTestSupport.h"

namespace SNOOKER {
namespace {

using test::Groups;
using test::OpenTable;
using test::SolidsCleared;

// The first ball gives the distance rows their numbers: a cue ball at x = -0.381 on the same y is
// 0.381 away and legal, while one at x = -0.3 is 0.3 away and too close.
const std::vector<TablePoint> kBalls = {{0, -0.69f}, {1, 1}};

// OpenTable() leaves the cue ball on the bed, as the "without ball in hand" row shows, so
// placement after the break needs this flag set on a copy.
MatchState InHand(MatchState state) {
    state.hasCueInHand = true;
    return state;
}

struct PlacementCase {
    const char* name;
    MatchState state;
    int player;
    TablePoint target;
    IntentCheck expected;
};

TEST(SnookerIntents, CueBallPlacementInHand) {
    // A new match already starts with the cue ball in hand, so only the later state goes through
    // InHand.
    const MatchState atBreak = NewMatch(true), afterBreak = InHand(OpenTable());
    MatchState decided = afterBreak;
    decided.winner = 2;
    const PlacementCase cases[] = {
        {"behind the head string", atBreak, 1, {-4, 0}, IntentCheck::Legal},
        {"on the head string", atBreak, 1, {kHeadArea.maxX, kHeadArea.minY}, IntentCheck::Legal},
        {"past the head string before the break", atBreak, 1, {-2.7f, 0}, IntentCheck::OutsideArea},
        {"past the head string after the break", afterBreak, 1, {-2.7f, 0}, IntentCheck::Legal},
        {"beyond the bed", afterBreak, 1, {5.3f, 0}, IntentCheck::OutsideArea},
        {"below the bed", afterBreak, 1, {0, -3.2f}, IntentCheck::OutsideArea},
        {"just clear of a ball", afterBreak, 1, {-0.381f, -0.69f}, IntentCheck::Legal},
        {"touching a ball", afterBreak, 1, {-0.3f, -0.69f}, IntentCheck::TooCloseToBall},
        {"without ball in hand", OpenTable(), 1, {-4, 0}, IntentCheck::NoCueInHand},
        {"out of turn", atBreak, 2, {-4, 0}, IntentCheck::NotYourTurn},
        {"unknown player", atBreak, 0, {-4, 0}, IntentCheck::NotYourTurn},
        {"after the game", decided, 1, {-4, 0}, IntentCheck::GameOver},
    };
    for (const PlacementCase& c : cases) {
        // The check runs again for the message so that a failing row prints the reason it got by
        // name.
        EXPECT_EQ(CheckCuePlacement(c.state, c.player, c.target, kBalls), c.expected)
            << c.name << ": " << ToString(CheckCuePlacement(c.state, c.player, c.target, kBalls));
    }
    // A device clamps the dragged cue ball into the area, which always passes the check.
    const TablePoint clamped = ClampToArea({9, 9}, PlacementArea(false));
    EXPECT_EQ(CheckCuePlacement(atBreak, 1, clamped, kBalls), IntentCheck::Legal);
}

// One state answers two separate questions: whether this pocket may be called, and whether the
// player may strike as things stand. The strike column assumes the call in the same row was not
// applied, which is why "call due" is legal to call yet still blocks the strike.
struct CallCase {
    const char* name;
    MatchState state;
    int player;
    int pocket;
    IntentCheck call;
    IntentCheck strike;
};

TEST(SnookerIntents, PocketCallAndStrike) {
    const CallCase cases[] = {
        {"call due", SolidsCleared(), 1, 1, IntentCheck::Legal, IntentCheck::PocketNotCalled},
        {"last pocket", SolidsCleared(), 1, 6, IntentCheck::Legal, IntentCheck::PocketNotCalled},
        {"pocket 0", SolidsCleared(), 1, 0, IntentCheck::NoSuchPocket, IntentCheck::PocketNotCalled},
        {"pocket 7", SolidsCleared(), 1, 7, IntentCheck::NoSuchPocket, IntentCheck::PocketNotCalled},
        {"second call", SolidsCleared(true, 2), 1, 3, IntentCheck::AlreadyCalled, IntentCheck::Legal},
        {"group not cleared", Groups(true), 1, 2, IntentCheck::NoPocketCallDue, IntentCheck::Legal},
        {"open table", OpenTable(), 1, 2, IntentCheck::NoPocketCallDue, IntentCheck::Legal},
        {"practice", SolidsCleared(false), 1, 2, IntentCheck::NoPocketCallDue, IntentCheck::Legal},
        {"out of turn", SolidsCleared(), 2, 2, IntentCheck::NotYourTurn, IntentCheck::NotYourTurn},
    };
    for (const CallCase& c : cases) {
        EXPECT_EQ(CheckCallPocket(c.state, c.player, c.pocket), c.call) << c.name;
        EXPECT_EQ(CheckStrike(c.state, c.player), c.strike) << c.name;
    }

    // The checks report a refusal as a value, but applying a refused call throws std::logic_error,
    // so callers have to check first.
    const MatchState called = ApplyCallPocket(SolidsCleared(), 1, 5);
    EXPECT_EQ(called.calledPocketID, 5);
    EXPECT_EQ(CheckStrike(called, 1), IntentCheck::Legal);
    EXPECT_THROW(ApplyCallPocket(called, 1, 4), std::logic_error);
    EXPECT_THROW(ApplyCallPocket(Groups(true), 1, 4), std::logic_error);
}

struct StrikeCase {
    const char* name;
    StrikeInputs inputs;
    IntentCheck expected;
};

TEST(SnookerIntents, StrikeInputsWithinTheControlsReach) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Both limits apply to the length of the vector and include the limit itself. Components of
    // 0.6 and 0.8 give exactly the full length, 0.8 and 0.61 give about 1.006 of it and are
    // refused, and spin on both axes at once is about 1.41 times the radius although each axis
    // alone would pass.
    const float full = kMaxStrikeImpulse, spin = kMaxSpinOffset;
    const StrikeCase cases[] = {
        {"full pull straight", {{full, 0, 0}, {}}, IntentCheck::Legal},
        {"full pull at an angle", {{full * 0.6f, -full * 0.8f, 0}, {}}, IntentCheck::Legal},
        {"one step of power", {{0, 0.041f, 0}, {}}, IntentCheck::Legal},
        {"full spin on the knob's circle", {{1, 0, 0}, {0, spin * 0.6f, -spin * 0.8f}}, IntentCheck::Legal},
        {"no power", {{0, 0, 0}, {}}, IntentCheck::PowerOutOfRange},
        {"beyond the full pull", {{full * 0.8f, full * 0.61f, 0}, {}}, IntentCheck::PowerOutOfRange},
        {"into the cloth", {{1, 0, 0.2f}, {}}, IntentCheck::PowerOutOfRange},
        {"spin beyond the knob's circle", {{1, 0, 0}, {0, spin, spin}}, IntentCheck::SpinOutOfRange},
        {"point ahead of the ball", {{1, 0, 0}, {0.05f, 0, 0}}, IntentCheck::SpinOutOfRange},
        {"NaN power", {{nan, 0, 0}, {}}, IntentCheck::NotFinite},
        {"infinite spin", {{1, 0, 0}, {0, inf, 0}}, IntentCheck::NotFinite},
    };
    // NaN has to be caught before the range checks, since comparing it with a limit is false
    // either way.
    for (const StrikeCase& c : cases) EXPECT_EQ(CheckStrike(NewMatch(true), 1, c.inputs), c.expected) << c.name;
    // The turn comes first: an out-of-turn strike is refused as such, whatever it carries.
    EXPECT_EQ(CheckStrike(NewMatch(true), 2, {{nan, 0, 0}, {}}), IntentCheck::NotYourTurn);
    EXPECT_EQ(CheckStrike(SolidsCleared(), 1, {{1, 0, 0}, {}}), IntentCheck::PocketNotCalled);
}

}  // namespace
}  // namespace SNOOKER
