// Off-screen frames per second (items_per_second) of a screen of 200 widgets: panels, buttons
// with labels, labels with rich text, sprite images and radial fills, on SDL's software
// renderer, which is what screenshots and runs without a display use.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/engine/Harness.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/TextureStore.h"
#include "platform/engine/ui/Builders.h"

namespace {

using namespace engine;

void BuildScreen() {
    render::TextureStore::AddDrawn("bench/icon", 64, 64, [](render::Painter& p, int w, int h) {
        p.FillRoundedRect({2, 2, w - 4.0f, h - 4.0f}, 12, ui::Color::Rgba8(40, 120, 200));
        p.FillCircle({w / 2.0f, h / 2.0f}, 18, ui::Color::Rgba8(250, 220, 40));
    });
    GameObject& canvas = ui::CreateCanvas("Canvas");
    int made = 0;
    for (int row = 0; row < 10; ++row) {
        for (int col = 0; col < 5; ++col, made += 4) {
            const float x = -760 + col * 380.0f, y = 480 - row * 105.0f;
            GameObject& cell = ui::CreateImage(canvas, "Cell" + std::to_string(made), ui::Centre(360, 100, x, y),
                                               ui::Color::Rgba8(30, 60, 90));
            GameObject& button = ui::CreateButton(cell, "Button", ui::Centre(150, 70, -95, 0), "Play " + std::to_string(made));
            button.FindChild("Text")->GetComponent<ui::Text>()->color = ui::Color::Rgba8(20, 30, 50);
            ui::CreateText(cell, "Label", ui::Centre(130, 40, 70, 15), "<b>Cup</b> <color=#ffd040>#" + std::to_string(made) + "</color>", 26);
            auto& icon = *ui::CreateImage(cell, "Icon", ui::Centre(60, 60, 145, 0)).GetComponent<ui::Image>();
            icon.sprite = render::TextureStore::MakeSprite("bench/icon");
            if (made % 8 == 0) {
                icon.type = ui::Image::Type::Filled;
                icon.fillAmount = 0.7f;
            }
        }
    }
}

void BM_RenderScreenOf200Widgets(benchmark::State& state) {
    testing::Harness harness;
    auto renderer = render::Renderer::CreateOffscreen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    BuildScreen();
    harness.StepFrames(1);
    renderer->RenderFrame();  // warm the text and texture caches
    for (auto _ : state) {
        harness.StepFrames(1);
        renderer->RenderFrame();
    }
    state.SetItemsProcessed(state.iterations());
    // TARMOLIN_RENDER_DUMP=dir keeps the screen measured, to look at.
    if (const char* dir = std::getenv("TARMOLIN_RENDER_DUMP")) renderer->Capture(std::string(dir) + "/render_bench.png");
    render::TextureStore::Clear();
}
BENCHMARK(BM_RenderScreenOf200Widgets)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
