/*
 * Works out what a die value does to a seed and carries it out. CheckIfCanMove is the one test of
 * whether a value fits, shared by MakeMove and LegalMoves. LandingPosition and CaptureVictim serve
 * both the scoring and the real move, so a bot's forecast and the outcome rest on the same landing
 * square. MakeMove edits a copy of the state and leaves the finish test to detail::Settle.
 */
#include "games/ludo/rules/LudoMoves.h"

#include <algorithm>
#include <stdexcept>

#include "games/ludo/rules/LudoStateDetail.h"

namespace LUDO {

namespace {

Seed& MutableSeed(GameState& state, SeedRef ref) {
    return state.players[static_cast<std::size_t>(ref.playerIndex)]
        .seeds[static_cast<std::size_t>(ref.index)];
}

SeedColour ColourOf(const GameState& state, SeedRef ref) {
    return state.players[static_cast<std::size_t>(ref.playerIndex)].colour;
}

// The earliest arrival among other players' seeds on the square a seed has reached.
std::optional<SeedRef> CaptureVictim(const GameState& state, SeedRef mover, int position) {
    const Square square = RouteSquare(ColourOf(state, mover), position);
    // SeedsOnSquare returns seeds by arrival, so the first one with another owner is the earliest
    // rival. The mover's own seeds on the square are skipped.
    for (SeedRef other : SeedsOnSquare(state, square)) {
        if (other.playerIndex != mover.playerIndex) return other;
    }
    return std::nullopt;
}

bool ContainsValue(const std::vector<int>& values, int value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

void UseValue(std::vector<int>& values, int value) {
    // The value must be present, since erasing at end() is undefined; MakeMove checks that first.
    // Only one copy goes, so a double six leaves one 6 to play.
    values.erase(std::find(values.begin(), values.end(), value));
}

}  // namespace

bool CheckIfCanMove(const GameState& state, SeedRef ref, int steps) {
    if (steps <= 0) return false;
    const int position = SeedAt(state, ref).currentPosition;
    if (position == kYardPosition) return steps == kLeaveYardValue;
    // From 52 a 4 reaches 56 exactly and is allowed, while a 5 would give 57 and is refused. A
    // seed at home needs no test of its own, because any positive value takes it past 56.
    return position + steps <= kHomeIndex;
}

int LandingPosition(const GameState& state, SeedRef ref, int steps) {
    const int position = SeedAt(state, ref).currentPosition;
    return position == kYardPosition ? 0 : position + steps;
}

int GetMoveScore(const GameState& state, SeedRef ref, int steps) {
    // A yard seed is scored before any look at its start square, so leaving the yard counts 300
    // even when MakeMove would capture there.
    if (SeedAt(state, ref).currentPosition == kYardPosition) {
        return steps == kLeaveYardValue ? kScoreLeaveYard : 0;
    }
    const int landing = LandingPosition(state, ref, steps);
    if (landing == kHomeIndex) return kScoreReachHome;
    return CaptureVictim(state, ref, landing) ? kScoreCapture : 0;
}

MoveResult MakeMove(const GameState& state, int seedIndex, int steps) {
    const SeedRef mover{state.currentPlayerIndex, seedIndex};
    // All four checks come before the copy, so a refused move throws without having changed
    // anything.
    if (state.phase != TurnPhase::Rolled) throw std::logic_error("no roll to play");
    if (!IsValidSeed(state, mover)) throw std::logic_error("no such seed");
    if (!ContainsValue(state.Steps_List, steps)) throw std::logic_error("value not rolled");
    if (!CheckIfCanMove(state, mover, steps)) throw std::logic_error("seed cannot use the value");

    MoveResult result{state, {}};
    GameState& next = result.state;
    MoveEvent& event = result.event;
    event.seed = mover;
    event.steps = steps;
    event.from = SeedAt(state, mover).currentPosition;
    event.landing = LandingPosition(state, mover, steps);
    UseValue(next.Steps_List, steps);

    // Only other players' seeds are victims, so the mover's old square needs no clearing.
    event.captured = CaptureVictim(next, mover, event.landing);
    if (event.captured) MutableSeed(next, *event.captured).currentPosition = kYardPosition;
    // A seed at 10 playing a 4 lands on 14; if a rival stands there, the rival goes to -1 and the
    // mover rests at 56, with landing still 14 and to 56.
    event.to = event.captured ? kHomeIndex : event.landing;
    MutableSeed(next, mover).currentPosition = event.to;
    // Settle reads the seed's position for the finish test, so it must follow the assignment
    // above. A capture can therefore win the game, as the jump home counts like a walk there.
    detail::Settle(next, mover);
    event.wonGame = next.phase == TurnPhase::Finished;
    return result;
}

std::vector<LegalMove> LegalMoves(const GameState& state) {
    std::vector<LegalMove> moves;
    if (state.phase != TurnPhase::Rolled) return moves;
    std::vector<int> values;
    for (int v : state.Steps_List) {
        // Dropping repeats makes a double list each seed once: 6 and 6 give a single 6 to try.
        if (!ContainsValue(values, v)) values.push_back(v);
    }
    for (int seed = 0; seed < kSeedsPerPlayer; ++seed) {
        for (int v : values) {
            if (CheckIfCanMove(state, {state.currentPlayerIndex, seed}, v)) moves.push_back({seed, v});
        }
    }
    return moves;
}

bool HasLegalMove(const GameState& state) { return !LegalMoves(state).empty(); }

}  // namespace LUDO
