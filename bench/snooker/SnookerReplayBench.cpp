// Shot replays per second on one core, as the server's 8-ball script runs them: a full break
// from a fresh rack replayed to rest on the pool-table physics and judged by the referee.
#include <benchmark/benchmark.h>

#include <random>

#include "server/scripts/SnookerReplay.h"

namespace {

using server::scripts::SnookerReplay;

void BM_BreakReplay(benchmark::State& state) {
    std::mt19937 rng(1);
    double steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SnookerReplay table(1, [&rng](int count) { return std::uniform_int_distribution<int>(0, count - 1)(rng); });
        const protocol::Vector3 cue = table.Balls()[0];
        state.ResumeTiming();
        const SnookerReplay::Shot shot = table.Strike({SNOOKER::kMaxStrikeImpulse, 0.01f, 0}, cue);
        steps += shot.steps;
        benchmark::DoNotOptimize(shot.judged.verdict.nextPlayer);
    }
    state.counters["replays/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["steps/replay"] = benchmark::Counter(steps / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_BreakReplay)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
