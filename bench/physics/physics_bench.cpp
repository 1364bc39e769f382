// Physics steps per second of an 8-ball break, a dice roll and a Soccer shot, and how many
// times faster than real time each runs (a physics step of 0.02 game seconds is 0.01 real
// seconds at the 8-ball and Soccer time scale of 2; a dice step stands for 0.05 s).
#include <benchmark/benchmark.h>

#include "platform/physics/scenarios/DiceTable.h"
#include "platform/physics/scenarios/PoolTable.h"
#include "platform/physics/scenarios/SoccerPitch.h"

namespace {

using namespace physics;
using namespace physics::scenarios;

void Report(benchmark::State& state, double steps, double realSecondsPerStep) {
    state.counters["steps/s"] = benchmark::Counter(steps, benchmark::Counter::kIsRate);
    state.counters["x_realtime"] = benchmark::Counter(steps * realSecondsPerStep, benchmark::Counter::kIsRate);
}

void BM_PoolBreak(benchmark::State& state) {
    double steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PoolTable table;
        table.Strike({PoolTable::kFullStrike, 0.01f, 0});
        state.ResumeTiming();
        steps += table.StepUntilRest(1500);
    }
    Report(state, steps, 0.01);
}
BENCHMARK(BM_PoolBreak)->Unit(benchmark::kMillisecond);

void BM_DiceRoll(benchmark::State& state) {
    DiceTable table;
    double steps = 0;
    std::uint32_t seed = 0;
    for (auto _ : state) {
        const DiceTable::Roll roll = table.Throw(seed++);
        steps += roll.steps;
        benchmark::DoNotOptimize(roll.faces.data());
    }
    Report(state, steps, DiceTable::kStep);
}
BENCHMARK(BM_DiceRoll)->Unit(benchmark::kMillisecond);

void BM_SoccerShot(benchmark::State& state) {
    SoccerPitch pitch;
    double steps = 0;
    for (auto _ : state) {
        pitch.PlaceFormation();
        pitch.Disc(3).AddImpulse({SoccerPitch::kFullShot, 0.2f, 0});
        const auto before = pitch.GetWorld().StepCount();
        for (int frame = 0; frame < 300 && !pitch.Settled(); ++frame) pitch.RunFrame(1.0 / 60);
        steps += static_cast<double>(pitch.GetWorld().StepCount() - before);
    }
    Report(state, steps, 0.01);
}
BENCHMARK(BM_SoccerShot)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
