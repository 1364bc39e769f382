#pragma once

#include <deque>
#include <utility>
#include <vector>

#include "games/soccer/rules/SoccerChance.h"
#include "games/soccer/rules/SoccerIntents.h"
#include "games/soccer/rules/SoccerMatch.h"

namespace SOCCER::test {

// Answers each draw from a queue (the low end of the range, or index 0, once it is empty) and
// records what was asked.
class ScriptedChance final : public Chance {
public:
    std::deque<float> ranges;
    std::deque<int> indices;
    std::vector<std::pair<float, float>> rangesAsked;
    std::vector<int> countsAsked;

    float Range(float min, float max) override {
        rangesAsked.emplace_back(min, max);
        if (ranges.empty()) return min;
        const float value = ranges.front();
        ranges.pop_front();
        return value;
    }
    int Index(int count) override {
        countsAsked.push_back(count);
        if (indices.empty()) return 0;
        const int value = indices.front();
        indices.pop_front();
        return value;
    }
};

// Where a shot must end for `side` to score: in the goal the side attacks.
inline float GoalFor(Side side) { return side == Side::Owner ? limit_x + 0.3f : -limit_x - 0.3f; }
inline constexpr float kNoGoal = 3;

inline const ShotIntent kFullShot{1, {1.5f, 0, 0}};

inline MatchState StartedMatch(GAME_TYPE type, MatchSettings settings = {}) {
    MatchState state = NewMatch(type, settings);
    Start_Game(state);
    return state;
}

// One shot of the side to play, coming to rest with the ball at ballX.
inline TurnEnd Shoot(MatchState& state, float ballX) {
    TakeShot(state, state.turn, kFullShot);
    return EndTurn(state, ballX);
}

// One penalty kick: the keeper takes its place, the attacker shoots.
inline TurnEnd Kick(MatchState& state, bool scores) {
    PlaceKeeper(state, Keeper(state), 0);
    return Shoot(state, scores ? GoalFor(state.turn) : kNoGoal);
}

}  // namespace SOCCER::test
