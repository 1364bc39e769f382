// Soccer shots the server replays to rest per second on one core: a kick-off placement, then a
// full or half pull of a random disc in a random direction, as the referee takes every shot.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "games/soccer/rules/SoccerIntents.h"
#include "server/scripts/SoccerScript.h"

namespace {

void BM_SoccerShotReplay(benchmark::State& state) {
    SOCCER::MatchState match = SOCCER::NewMatch(SOCCER::GAME_TYPE::KICKOFF);
    SOCCER::Start_Game(match);
    const SOCCER::Placement placement = SOCCER::PlacementFor(match);
    server::scripts::SoccerTable table;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> heading(-3.14159265f, 3.14159265f);
    std::uniform_int_distribution<int> disc(0, SOCCER::kTeamSize - 1);
    double steps = 0;
    for (auto _ : state) {
        table.Place(placement, SOCCER::kTeamSize);
        const float a = heading(rng);
        const float pull = rng() % 2 ? SOCCER::kMaxPull : SOCCER::kMaxPull / 2;
        const auto shot = SOCCER::ShotFromPull(1, {pull * std::cos(a), pull * std::sin(a), 0}, 1);
        steps += table.Replay(rng() % 2 ? SOCCER::Side::Owner : SOCCER::Side::Other, disc(rng), shot->impulse);
    }
    state.counters["replays/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["steps/replay"] = steps / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SoccerShotReplay)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
