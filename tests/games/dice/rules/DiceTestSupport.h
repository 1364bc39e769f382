#pragma once

// Small builders for Dice rule tests: players named P0, P1, ... and rounds played from a table
// of sums.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "games/dice/rules/DiceMatch.h"

namespace DICE::test {

inline std::vector<std::string> Ids(int count) {
    std::vector<std::string> ids;
    for (int i = 0; i < count; ++i) ids.push_back("P" + std::to_string(i));
    return ids;
}

// Two dice making `sum` (2..12).
inline DiceRoll DiceFor(int sum) {
    const int first = sum > 7 ? 6 : sum - 1;
    return {first, sum - first};
}

inline MatchState Rolled(const MatchState& state, const std::string& id, int sum) {
    RollOutcome outcome = RecordRoll(state, id, DiceFor(sum));
    EXPECT_EQ(outcome.check, RollCheck::Legal) << id << " rolling " << sum;
    return outcome.state;
}

// Opens a round, rolls the given sums and judges it.
inline MatchState PlayRound(const MatchState& state, const std::map<std::string, int>& sums) {
    MatchState next = StartRound(state);
    for (const auto& [id, sum] : sums) next = Rolled(next, id, sum);
    return JudgeRound(next);
}

// A round in which `winner` rolls 12 and every other contender 2.
inline MatchState WinRound(const MatchState& state, const std::string& winner) {
    std::map<std::string, int> sums;
    for (const auto& id : Contenders(state)) sums[id] = id == winner ? 12 : 2;
    return PlayRound(state, sums);
}

}  // namespace DICE::test
