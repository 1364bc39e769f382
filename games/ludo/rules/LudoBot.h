#pragma once

// How a player moves without a human's taps: the bots of a practice game, and the user's turn
// once the turn clock has run out. Both take the same choice among the seeds on offer; they
// differ only in the dice of a roll they make themselves.

#include <functional>
#include <optional>
#include <random>
#include <span>
#include <utility>
#include <vector>

#include "games/ludo/rules/LudoState.h"

namespace LUDO {

// Uniform integer in lo..hi inclusive. Injected so games can be replayed from a seed.
using RandomSource = std::function<int(int lo, int hi)>;

// A RandomSource drawing from `engine`, which must outlive it.
RandomSource MakeRandomSource(std::mt19937& engine);

// An automatic roll after the user's clock ran out never shows a 6, so yard seeds stay put.
inline constexpr int kAutoRollMaxFace = 5;

// Two dice, each uniform in 1..maxFace.
std::pair<int, int> DrawRoll(const RandomSource& random, int maxFace = kDieFaces);

// A seed offered for one of the roll's values. `stepIndex` is the value's place in the
// values on offer (0 the first, 1 the second).
struct Candidate {
    int seedIndex = 0;
    int stepIndex = 0;
    int steps = 0;
    friend bool operator==(const Candidate&, const Candidate&) = default;
};

// The seeds offered to `playerIndex` for `steps` (one or two values), in seed order: a seed
// that can use the first value is offered for it, otherwise for the second if it can use
// that; a seed that can use both counts for the first only.
std::vector<Candidate> OfferCandidates(const GameState& state, int playerIndex,
                                       std::span<const int> steps);

// The choice among the candidates: the first value whenever any seed can use it, else the
// second; among the seeds for that value the highest GetMoveScore, the earliest seed on a
// tie. Empty when no seed can use any value.
std::optional<Candidate> ChooseMove(const GameState& state, int playerIndex,
                                    std::span<const int> steps);

// The choice for the current player and the roll's values still to be used.
std::optional<Candidate> ChooseMove(const GameState& state);

}  // namespace LUDO
