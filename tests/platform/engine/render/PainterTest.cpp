/*
 * Draws shapes and textures straight through the renderer's Painter onto a 200 x 100 off-screen
 * target and probes single pixels of the captured picture. Paint brings the painter to a known
 * state, runs the drawing callback and captures the result. Coordinates have y pointing up.
 * Texture tests register names in the static TextureStore and clear it at the end, so that no name
 * carries over to another test.
 */
#include <vector>

#include "platform/engine/render/Painter.h"
#include "platform/engine/render/TextureStore.h"
#include "tests/platform/engine/render/RenderFixture.h"

namespace engine::render {
namespace {

using testing::kBackground;
using testing::Near;

// Far from the dark background in each channel, so a probe can't match both within the tolerance.
constexpr Color kInk = Color::Rgba8(240, 240, 240);

class PainterTest : public testing::RenderFixture {
protected:
    PainterTest() : RenderFixture(200, 100) {}

    Picture Paint(const std::function<void(Painter&)>& fn) {
        Painter& p = renderer->painter();
        // The painter belongs to the renderer and keeps its transform and clip between calls, so
        // both are put back before the clear and the callback.
        p.ResetTransform();
        p.SetClip(std::nullopt);
        p.Clear(kBackground);
        fn(p);
        return renderer->Capture();
    }
};

TEST_F(PainterTest, FilledShapesCoverTheirInsideOnly) {
    const Picture p = Paint([](Painter& g) {
        g.FillCircle({30, 50}, 20, kInk);
        g.FillRoundedRect({70, 20, 50, 60}, 15, kInk);
        // An L: the notch at its top-right stays empty.
        const std::vector<Vec2> ell{{140, 20}, {190, 20}, {190, 40}, {160, 40}, {160, 80}, {140, 80}};
        g.FillPolygon(ell, kInk);
    });
    EXPECT_TRUE(Near(p.At(30, 50), kInk));
    // 18 above the centre, still within the radius of 20.
    EXPECT_TRUE(Near(p.At(30, 68), kInk));
    // 15 across and 15 up is about 21.2 from the centre, just more than the radius.
    EXPECT_TRUE(Near(p.At(45, 65), kBackground));  // outside the circle, inside its box
    EXPECT_TRUE(Near(p.At(95, 50), kInk));
    // The corner's arc is centred on (85, 35) with radius 15; this pixel is about 19.8 away from
    // it.
    EXPECT_TRUE(Near(p.At(71, 21), kBackground));  // the rounded corner
    EXPECT_TRUE(Near(p.At(71, 50), kInk));
    EXPECT_TRUE(Near(p.At(150, 70), kInk));
    EXPECT_TRUE(Near(p.At(180, 30), kInk));
    // Inside the polygon's bounding box of 140..190 x 20..80, but in the notch.
    EXPECT_TRUE(Near(p.At(180, 70), kBackground));
}

TEST_F(PainterTest, OutlinesLeaveTheInsideEmpty) {
    const Picture p = Paint([](Painter& g) {
        g.DrawCircle({30, 50}, 20, kInk, 3);
        g.DrawRoundedRect({70, 20, 50, 60}, 10, kInk, 3);
        g.DrawLine({140, 10}, {190, 10}, kInk, 4);
        g.DrawRect({140, 30, 50, 50}, kInk, 2);
    });
    EXPECT_TRUE(Near(p.At(30, 50), kBackground));
    // The rim lies at 30 + 20 = 50.
    EXPECT_TRUE(Near(p.At(50, 50), kInk));
    EXPECT_TRUE(Near(p.At(95, 50), kBackground));
    EXPECT_TRUE(Near(p.At(70, 50), kInk));
    EXPECT_TRUE(Near(p.At(165, 10), kInk));
    // A stroke 4 wide and centred on y = 10 ends at 12.
    EXPECT_TRUE(Near(p.At(165, 14), kBackground));
    EXPECT_TRUE(Near(p.At(140, 55), kInk));
    EXPECT_TRUE(Near(p.At(165, 55), kBackground));
}

TEST_F(PainterTest, TransformAndClipApply) {
    const Picture p = Paint([](Painter& g) {
        g.SetClip(Rect{0, 0, 100, 100});
        // The scale applies first and the translation second: x = -2 becomes -20, then 80. The
        // other order would scale the offset as well.
        g.SetTransform(Affine::Translate({100, 50}) * Affine::Scale({10, 10}));
        g.FillRect({-2, -1, 4, 2}, kInk);  // pixels 80..120 x 40..60, clipped at x = 100
    });
    EXPECT_TRUE(Near(p.At(85, 45), kInk));
    // Within the rectangle but beyond the clip, which stays in pixels whatever the transform is.
    EXPECT_TRUE(Near(p.At(110, 45), kBackground));
    EXPECT_TRUE(Near(p.At(85, 65), kBackground));
}

TEST_F(PainterTest, TexturesFromPixelsDrawWholeOrInPart) {
    // 4 x 4 in quarters: red, green over blue, white. Sprite rects count from the bottom.
    // (SDL's software renderer samples 2 x 2 textures wrongly, so the quarters are 2 x 2.)
    std::vector<std::uint32_t> quarters(16);
    // Row 0 is the top of the image and each value packs red, green, blue and alpha from the high
    // byte down.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            quarters[static_cast<std::size_t>(y * 4 + x)] = y < 2 ? (x < 2 ? 0xff0000ff : 0x00ff00ff) : (x < 2 ? 0x0000ffff : 0xffffffff);
    TextureStore::AddPixels("test/quad", 4, 4, quarters);
    const Picture p = Paint([](Painter& g) {
        EXPECT_TRUE(g.DrawTexture("test/quad", {0, 0, 40, 40}));
        // Counted from the bottom, rows 2 to 4 are the upper half, so this rect picks the red
        // quarter.
        EXPECT_TRUE(g.DrawTexture("test/quad", {100, 0, 40, 40}, Color::White(), Rect{0, 2, 2, 2}));
        EXPECT_FALSE(g.DrawTexture("test/none", {150, 0, 40, 40}));
    });
    // Each texel covers 10 pixels, and y = 30 falls in the upper half of the 40 pixel square.
    EXPECT_TRUE(Near(p.At(10, 30), Color::Rgba8(255, 0, 0)));
    EXPECT_TRUE(Near(p.At(30, 30), Color::Rgba8(0, 255, 0)));
    EXPECT_TRUE(Near(p.At(10, 10), Color::Rgba8(0, 0, 255)));
    EXPECT_TRUE(Near(p.At(120, 20), Color::Rgba8(255, 0, 0)));  // the top-left pixel alone
    EXPECT_TRUE(Near(p.At(170, 20), kBackground));
    EXPECT_EQ(TextureStore::Size("test/quad"), (Vec2{4, 4}));
    TextureStore::Clear();
}

TEST_F(PainterTest, UnreadableFilesAndUnknownNamesGiveNoTexture) {
    // Registering a file that can't be read is no error in itself; the failure shows as a null
    // surface and a null texture on lookup.
    TextureStore::AddFile("test/missing", (harness.dataDir() / "missing.png").string());
    EXPECT_EQ(TextureStore::Surface("test/missing"), nullptr);
    EXPECT_EQ(renderer->textures().Get("test/missing"), nullptr);
    EXPECT_EQ(TextureStore::Size("test/unknown"), (Vec2{0, 0}));
    // Emoji faces are made on demand, each its own.
    EXPECT_NE(TextureStore::Surface("emoji/0"), nullptr);
    EXPECT_EQ(TextureStore::InlineSprite(7).texture, "emoji/7");
    TextureStore::Clear();
}

}  // namespace
}  // namespace engine::render
