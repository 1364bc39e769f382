#pragma once

// Where the dice come from: the server script's rolls for every player, the user's own roll in
// practice, and the practice bots, which roll once per round after a short random wait.
// Randomness is injected so that whole matches can be replayed from a seed.

#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "games/dice/rules/DiceMatch.h"

namespace DICE {

// Uniform integer in lo..hi inclusive.
using RandomSource = std::function<int(int lo, int hi)>;

// A RandomSource drawing from `engine`, which must outlive it.
RandomSource MakeRandomSource(std::mt19937& engine);

// Two independent dice, each uniform in 1..6.
DiceRoll DrawRoll(const RandomSource& random);

// Practice bots are told apart by the text "BOT" in their IDs.
bool IsBot(std::string_view id);

// A bot's wait after the round opens before its score is in: uniform in 2.0..5.0 seconds.
inline constexpr int kBotDelayMinMs = 2000;
inline constexpr int kBotDelayMaxMs = 5000;

struct BotRoll {
    std::string ID;
    int delayMs = 0;
    DiceRoll roll;
};

// The rolls of the open round's bots: one per bot still in contention, in seat order, each
// drawing its wait and then its dice.
std::vector<BotRoll> PlanBotRolls(const MatchState& state, const RandomSource& random);

}  // namespace DICE
