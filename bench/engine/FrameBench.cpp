// Frames per second of the headless runner with many objects, each with an Update and a
// routine: the frame loop's own cost, which every scene pays.
#include <benchmark/benchmark.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"

namespace {

// Times a headless frame over many objects that do almost nothing themselves, so that the engine's
// own work dominates. Frames fills a harness with Busy components, whose routine resumes either
// each frame or after waits of 0.05 s, and then steps one frame per benchmark iteration.
class Busy : public engine::Component {
public:
    explicit Busy(bool timed) : timed_(timed) {}
    void Start() override { StartCoroutine(timed_ ? Timed() : Ticking()); }
    void Update() override { x_ += engine::Time::deltaTime(); }

private:
    engine::Routine Ticking() {
        for (;;) {
            ++ticks_;
            co_await engine::NextFrame{};
        }
    }
    engine::Routine Timed() {
        for (;;) {
            ++ticks_;
            co_await engine::WaitForSeconds{0.05f};
        }
    }
    bool timed_;
    float x_ = 0;
    long long ticks_ = 0;
};

void Frames(benchmark::State& state, bool timed) {
    engine::testing::Harness h;
    const auto objects = state.range(0);
    for (long long i = 0; i < objects; ++i) {
        engine::GameObject::Create("Obj" + std::to_string(i)).AddComponent<Busy>(timed);
    }
    // These frames run before timing begins, to keep the objects' start-up out of the result.
    h.StepFrames(2);
    for (auto _ : state) h.StepFrames(1);
    // A rate counter divides by the measured time: 500 iterations in 0.25 s read as 2000 fps.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FrameNextFrameRoutines(benchmark::State& state) { Frames(state, false); }
void BM_FrameTimedRoutines(benchmark::State& state) { Frames(state, true); }

BENCHMARK(BM_FrameNextFrameRoutines)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameTimedRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
