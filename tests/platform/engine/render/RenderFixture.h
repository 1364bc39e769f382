#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/engine/Harness.h"
#include "platform/engine/render/Renderer.h"

namespace engine::render::testing {

inline constexpr Color kBackground = Color::Rgba8(10, 20, 30);

inline std::uint32_t Rgba(Color c) {
    auto b = [](float v) { return static_cast<std::uint32_t>(v * 255.0f + 0.5f); };
    return b(c.r) << 24 | b(c.g) << 16 | b(c.b) << 8 | b(c.a);
}

// Same colour within a few steps per channel (the software blender rounds).
inline bool Near(std::uint32_t pixel, Color expected, int tolerance = 4) {
    const std::uint32_t e = Rgba(expected);
    for (int shift = 8; shift < 32; shift += 8) {
        const int a = static_cast<int>((pixel >> shift) & 0xff), b = static_cast<int>((e >> shift) & 0xff);
        if (std::abs(a - b) > tolerance) return false;
    }
    return true;
}

// A clean engine and an off-screen target; the screen is the target's size.
class RenderFixture : public ::testing::Test {
protected:
    explicit RenderFixture(int width = 640, int height = 360) : renderer(Renderer::CreateOffscreen(width, height)) {
        renderer->clearColor = kBackground;
    }

    Picture Frame() {
        harness.StepFrames(1);
        renderer->RenderFrame();
        // TARMOLIN_RENDER_DUMP=dir keeps each test's last frame there, to look at.
        if (const char* dir = std::getenv("TARMOLIN_RENDER_DUMP")) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            renderer->Capture(std::string(dir) + "/" + info->test_suite_name() + "." + info->name() + ".png");
        }
        return renderer->Capture();
    }

    engine::testing::Harness harness;
    std::unique_ptr<Renderer> renderer;
};

}  // namespace engine::render::testing
