// Frame time of a headless practice Soccer table while discs move: the computer and the user
// (a full shot in a random direction whenever the user may shoot) play on, the pitch runs its
// physics every frame, and each frame is drawn off-screen. Only frames with a shot in flight
// are measured; items_per_second is those frames per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "core/Global.h"
#include "games/soccer/game/Soccer_GameManager.h"
#include "games/soccer/game/Soccer_PitchView.h"
#include "match/contexts/Global_Soccer.h"
#include "platform/engine/Harness.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/ui/Builders.h"

namespace {

void BM_PracticeSoccerTableFrame(benchmark::State& state) {
    engine::testing::Harness harness;
    auto renderer = engine::render::Renderer::CreateOffscreen(1280, 720);
    Global::UserId = "me";
    Global::PlayerIdList = {"me", "cpu1"};
    Global::IsMultiMode = false;
    SOCCER::Global_Soccer::GameType_Base = SOCCER::GAME_TYPE::KICKOFF;
    auto& canvas = engine::ui::CreateCanvas("Canvas_GamePlay");
    auto& root = engine::GameObject::Create("Soccer_Table");
    auto& match = root.AddComponent<SOCCER::Soccer_GameManager>();
    root.AddComponent<SOCCER::Soccer_PitchView>().canvas = canvas.GetComponent<engine::ui::Canvas>();
    harness.StepFrames(1);
    match.chance = std::make_unique<SOCCER::SeededChance>(11);
    match.match.settings.GameTime = 1e9f;
    match.match.settings.Goals_Limit = 1000000;
    match.Start_Game();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> heading(-3.14159265f, 3.14159265f);
    std::uniform_int_distribution<int> unit(1, SOCCER::kTeamSize);
    for (auto _ : state) {
        // Only frames with a shot in flight are timed; the waits between shots are not.
        state.PauseTiming();
        for (int frame = 0; !match.DidShoot() && frame < 60 * 30; ++frame) {
            if (match.IsMyTurn() && match.CanShoot()) {
                const float a = heading(rng);
                match.Shoot(unit(rng), {SOCCER::kMaxPull * std::cos(a), SOCCER::kMaxPull * std::sin(a), 0});
            } else {
                harness.StepFrames(1);
            }
        }
        state.ResumeTiming();
        harness.StepFrames(1);
        renderer->RenderFrame();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PracticeSoccerTableFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
