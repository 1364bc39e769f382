/*
 * Draws dice and plans the bots' rolls, taking every random number from the injected source in a
 * fixed order.
 */
#include "games/dice/rules/DiceRolls.h"

namespace DICE {

RandomSource MakeRandomSource(std::mt19937& engine) {
    return [&engine](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine); };
}

DiceRoll DrawRoll(const RandomSource& random) {
    const int first = random(1, kDieFaces);
    const int second = random(1, kDieFaces);
    return {first, second};
}

bool IsBot(std::string_view id) { return id.find("BOT") != std::string_view::npos; }

std::vector<BotRoll> PlanBotRolls(const MatchState& state, const RandomSource& random) {
    std::vector<BotRoll> rolls;
    if (state.phase != MatchPhase::Rolling) return rolls;
    for (const auto& player : state.players) {
        // Skipped players draw nothing, so they don't shift the numbers the later bots get from a
        // seeded source.
        if (!IsBot(player.ID) || !IsContender(state, player) || player.IsRoll) continue;
        const int delayMs = random(kBotDelayMinMs, kBotDelayMaxMs);
        rolls.push_back({player.ID, delayMs, DrawRoll(random)});
    }
    return rolls;
}

}  // namespace DICE
