// Frame time of the headless 8-ball table while the balls roll: a full break from a fresh
// rack, stepped frame by frame at 60 frames a second of real time (time scale 2), with and
// without drawing the table off-screen; re-racked whenever the balls have come to rest.
#include <benchmark/benchmark.h>

#include "games/snooker/table/Snooker_GameManager.h"
#include "games/snooker/table/Snooker_Table.h"
#include "games/snooker/table/Snooker_TableView.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Time.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Renderer.h"

namespace {

using namespace SNOOKER;

struct Table {
    engine::testing::Harness harness;
    Snooker_CueController* cue = nullptr;
    Snooker_SpawnBallsScript* balls = nullptr;

    Table() {
        engine::Physics::Reset();
        engine::Time::SetTimeScale(2);
        Snooker_GameManager::Instance().callPocketBlack = false;
        Snooker_GameManager::Instance().resetAllData();
        auto& root = engine::GameObject::Create("Snooker_Table");
        balls = &root.AddComponent<Snooker_SpawnBallsScript>();
        cue = &root.AddComponent<Snooker_CueController>();
        root.AddComponent<Snooker_TableView>();
        harness.StepFrames(2);
        cue->StartGame();
        harness.StepFrames(40);
    }
    ~Table() { engine::Physics::Reset(); }

    // A fresh break whenever the last one has come to rest.
    void KeepRolling() {
        if (cue->ballsInMovement || cue->dataSent) return;
        balls->Rack();
        Snooker_GameManager::Instance().resetAllData();
        cue->StartGame();
        cue->aimAngle = 0.2f;
        cue->steps = 50;
        cue->shouldShot = true;
    }
};

void BM_TableFrameWhileBallsRoll(benchmark::State& state) {
    Table table;
    const bool draw = state.range(0) != 0;
    auto renderer = draw ? engine::render::Renderer::CreateOffscreen(1280, 720) : nullptr;
    long long rolling = 0;
    for (auto _ : state) {
        table.KeepRolling();
        table.harness.StepFrames(1);
        if (renderer) renderer->RenderFrame();
        rolling += table.cue->ballsInMovement ? 1 : 0;
    }
    state.counters["rolling frames"] = benchmark::Counter(static_cast<double>(rolling) / static_cast<double>(state.iterations()),
                                                          benchmark::Counter::kDefaults);
}
BENCHMARK(BM_TableFrameWhileBallsRoll)->Arg(0)->Arg(1)->ArgName("draw")->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
