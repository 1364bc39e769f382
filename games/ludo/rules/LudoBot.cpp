/*
 * Decides for a player without taps and leaves the state untouched. The short ChooseMove hands the
 * current player and the values left to the longer one, which takes its candidates from
 * OfferCandidates and ranks them with GetMoveScore. Dice are drawn apart from that choice, through
 * whatever RandomSource the caller passes to DrawRoll.
 */
#include "games/ludo/rules/LudoBot.h"

#include <limits>

#include "games/ludo/rules/LudoMoves.h"

namespace LUDO {

RandomSource MakeRandomSource(std::mt19937& engine) {
    return [&engine](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine); };
}

std::pair<int, int> DrawRoll(const RandomSource& random, int maxFace) {
    // Two separate statements fix the order of the draws, so a replay from the same seed gives the
    // same first and second die.
    const int first = random(1, maxFace);
    const int second = random(1, maxFace);
    return {first, second};
}

std::vector<Candidate> OfferCandidates(const GameState& state, int playerIndex,
                                       std::span<const int> steps) {
    std::vector<Candidate> candidates;
    for (int seed = 0; seed < kSeedsPerPlayer; ++seed) {
        for (int i = 0; i < static_cast<int>(steps.size()) && i < 2; ++i) {
            const int value = steps[static_cast<std::size_t>(i)];
            if (CheckIfCanMove(state, {playerIndex, seed}, value)) {
                candidates.push_back({seed, i, value});
                break;
            }
        }
    }
    return candidates;
}

std::optional<Candidate> ChooseMove(const GameState& state, int playerIndex,
                                    std::span<const int> steps) {
    const std::vector<Candidate> candidates = OfferCandidates(state, playerIndex, steps);
    bool anyForFirst = false;
    for (const Candidate& c : candidates) anyForFirst = anyForFirst || c.stepIndex == 0;
    // With 6 and 3 on offer, a yard seed fits the 6 and a seed at 52 only the 3; the 6 is wanted,
    // so the seed at 52 is passed over.
    const int wanted = anyForFirst ? 0 : 1;

    std::optional<Candidate> best;
    // Starting below any score lets a move worth 0 still be chosen.
    int bestScore = std::numeric_limits<int>::min();
    for (const Candidate& c : candidates) {
        if (c.stepIndex != wanted) continue;
        const int score = GetMoveScore(state, {playerIndex, c.seedIndex}, c.steps);
        if (score > bestScore) {  // strictly higher: a tie keeps the earlier seed
            best = c;
            bestScore = score;
        }
    }
    return best;
}

std::optional<Candidate> ChooseMove(const GameState& state) {
    if (state.phase != TurnPhase::Rolled) return std::nullopt;
    return ChooseMove(state, state.currentPlayerIndex, state.Steps_List);
}

}  // namespace LUDO
