// Frame time of a headless four-player Ludo table with seeds moving: three bots and the
// user's timed-out turns play on, the table's view follows every frame, and each frame is
// drawn off-screen. items_per_second is frames per second.
#include <benchmark/benchmark.h>

#include <random>

#include "core/Global.h"
#include "games/ludo/table/LudoGameController.h"
#include "games/ludo/table/LudoTableView.h"
#include "platform/engine/Harness.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/ui/Builders.h"

namespace {

void BM_FourPlayerLudoTableFrame(benchmark::State& state) {
    engine::testing::Harness harness;
    auto renderer = engine::render::Renderer::CreateOffscreen(1280, 720);
    Global::UserId = "me";
    auto& canvas = engine::ui::CreateCanvas("Canvas_GamePlay");
    auto& table = engine::GameObject::Create("Ludo_GameViewManager").AddComponent<LUDO::LudoGameController>();
    harness.StepFrames(1);
    std::mt19937 engine(11);
    table.SetRandom(LUDO::MakeRandomSource(engine));
    table.initialize({"_BOT0", "_BOT1", "_BOT2", "me"}, false, LUDO::kSeedsPerPlayer);
    LUDO::LudoTableView::Build(canvas, table, {-120, -40}, {"BOT1", "BOT2", "BOT3", "Ade"});
    // Play into the game so that seeds are out on the board and walking.
    harness.StepSeconds(120);
    renderer->RenderFrame();
    for (auto _ : state) {
        harness.StepFrames(1);
        renderer->RenderFrame();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FourPlayerLudoTableFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
