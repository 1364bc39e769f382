// Dice at the table. The roller: rolls per second of the deterministic roller working a throw
// out ahead on the tray's physics (the replay that follows is not counted), with the physics
// steps each roll took. The table: frames of a headless twenty-player practice table, the bots
// scoring, the user rolling every round and the dice tumbling, drawn off-screen or not
// (items_per_second is frames per second).
#include <benchmark/benchmark.h>

#include <string>

#include "app/scenes/SceneBuilders.h"
#include "core/Global.h"
#include "games/dice/DeterministicDiceRoller.h"
#include "games/dice/DiceTray.h"
#include "games/dice/Dice_GameController.h"
#include "games/dice/Dice_GameDiceController.h"
#include "games/dice/Dice_GameResults.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Renderer.h"

namespace {

void BM_DeterministicRoll(benchmark::State& state) {
    engine::Physics::Reset();
    engine::testing::Harness harness;
    DICE::SetDicePhysics();
    engine::GameObject& table = engine::GameObject::Create("Table");
    const DICE::DiceTrayObjects tray = DICE::BuildDiceTray(table);
    auto& roller = table.AddComponent<DeterministicDiceRoller>();
    roller.diceContainer = tray.diceContainer;
    roller.Seed(7);
    harness.StepFrames(1);
    long long steps = 0;
    int pair = 0;
    for (auto _ : state) {
        roller.wantedRoll = {pair % 6 + 1, pair / 6 % 6 + 1};
        ++pair;
        roller.rollDice = true;
        // The frame that takes the roll works the whole throw out.
        harness.StepFrames(1);
        state.PauseTiming();
        steps += roller.totalSimulationSteps;
        while (roller.simulationDone) harness.StepFrames(1);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["steps_per_roll"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
    engine::Physics::Reset();
}
BENCHMARK(BM_DeterministicRoll)->Unit(benchmark::kMillisecond);

void BM_TwentyPlayerDiceTableFrame(benchmark::State& state) {
    const bool draw = state.range(0) != 0;
    engine::Physics::Reset();
    engine::testing::Harness harness;
    auto renderer = draw ? engine::render::Renderer::CreateOffscreen(1280, 720) : nullptr;
    engine::SceneManager::Register("BENCH_Dice", [](engine::Scene&) { app::scenes::BuildDiceGame({}); });
    Global::UserId = "me";
    Global::IsMultiMode = false;
    Global::MaxPlayers = 20;
    Global::PlayerIdList = {"me"};
    Global::PlayerNameList = {"Ade"};
    for (int i = 0; i < 19; ++i) {
        Global::PlayerIdList.push_back("_BOT" + std::to_string(i));
        Global::PlayerNameList.push_back("BOT" + std::to_string(i + 1));
    }
    harness.LoadScene("BENCH_Dice");
    harness.StepFrames(2);
    if (renderer) renderer->RenderFrame();
    int matches = 0;
    for (auto _ : state) {
        // A decided match starts again, so rounds keep being played.
        if (DICE::Dice_GameViewManager_WinLose::Instance && DICE::Dice_GameViewManager_WinLose::Instance->IsExistResult) {
            ++matches;
            harness.LoadScene("BENCH_Dice");
        }
        const DICE::Dice_GameController* table = DICE::Dice_GameController::Instance.get();
        if (table && table->isActive_Roll && DICE::Dice_GameDiceController::Instance)
            DICE::Dice_GameDiceController::Instance->Roll_Dices();
        harness.StepFrames(1);
        if (renderer) renderer->RenderFrame();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["matches"] = matches;
    engine::SceneManager::ClearRegistry();
    engine::Physics::Reset();
}
BENCHMARK(BM_TwentyPlayerDiceTableFrame)->ArgName("drawn")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // A line per roll would drown the results.
    engine::Log::SetEchoToStderr(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
