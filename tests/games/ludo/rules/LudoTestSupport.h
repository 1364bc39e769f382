#pragma once

// Small builders for Ludo rule tests: a game with seeds already placed and a roll made.

#include <algorithm>
#include <initializer_list>
#include <vector>
#include <utility>

#include "games/ludo/rules/LudoIntents.h"

namespace LUDO::test {

// Places the seeds of `seat` at the given route indexes, seed 0 first; the placing order is
// the arrival order on shared squares.
inline GameState Placed(GameState state, int seat, std::initializer_list<int> positions) {
    int index = 0;
    for (int position : positions) state = PlaceSeed(state, {seat, index++}, position);
    return state;
}

inline GameState Rolled(GameState state, int first, int second) {
    return Roll(state, first, second);
}

inline int Position(const GameState& state, int seat, int seed) {
    return SeedAt(state, {seat, seed}).currentPosition;
}

// A die that yields the given faces in order, then repeats the last.
struct ScriptedDice {
    std::vector<int> faces;
    std::size_t next = 0;
    int operator()(int, int) {
        const int face = faces[std::min(next, faces.size() - 1)];
        ++next;
        return face;
    }
};

}  // namespace LUDO::test
