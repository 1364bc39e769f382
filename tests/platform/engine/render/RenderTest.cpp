/*
 * Renders a small user interface to an off-screen picture and compares pixels with positions
 * worked out from the layout. ScreenTest builds the shared scene, each test changes some of it,
 * and Frame steps the engine once, renders and returns the capture, so a change shows in the next
 * Frame call. Later tests cover text measuring, turning the screen, saving pictures and world
 * drawing through Camera2D, whose mapping is also checked alone.
 */
#include <SDL_image.h>

#include "platform/engine/render/Camera2D.h"
#include "platform/engine/render/Drawable.h"
#include "platform/engine/render/TextureStore.h"
#include "platform/engine/ui/Builders.h"
#include "platform/engine/ui/Screen.h"
#include "tests/platform/engine/render/RenderFixture.h"

namespace engine::render {
namespace {

using testing::kBackground;
using testing::Near;
using ui::Centre;

// These colours differ from each other and from the background by far more than the usual
// tolerance, so a pixel identifies the object that was drawn there.
constexpr Color kRed = Color::Rgba8(200, 30, 40);
constexpr Color kGreen = Color::Rgba8(30, 200, 60);
constexpr Color kBlue = Color::Rgba8(20, 60, 220);
constexpr Color kYellow = Color::Rgba8(250, 220, 20);

// Pixels of `p` in [x0, x1) x [y0, y1) (y up) for which `pred` holds.
template <class Pred>
int Count(const Picture& p, int x0, int y0, int x1, int y1, Pred pred) {
    // Most checks count the pixels that break a rule, so a result of zero proves it for the whole
    // region and not just for one probe.
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += pred(p.At(x, y)) ? 1 : 0;
    return n;
}

// 640 x 360 pixels show a 1920 x 1080 canvas: one pixel is three canvas units.
class ScreenTest : public testing::RenderFixture {
protected:
    // The base fixture has already made the harness and renderer when this body runs. The texture
    // is registered before the picture's sprite refers to it by name.
    ScreenTest() {
        TextureStore::AddDrawn("test/target", 64, 64, [](Painter& p, int w, int h) {
            p.FillRect({0, 0, static_cast<float>(w), static_cast<float>(h)}, kBlue);
            p.FillCircle({w / 2.0f, h / 2.0f}, 20, kYellow);
        });
        canvas = &ui::CreateCanvas("Canvas");
        // Centre takes a size and an offset from the canvas centre. Here x is 960 - 500 = 460 with
        // 300 to each side, so 160..760 canvas units, or about 53..253 pixels.
        panel = &ui::CreateImage(*canvas, "Panel", Centre(600, 300, -500, 0), kRed);  // x 53..253, y 130..230
        button = &ui::CreateButton(*canvas, "Button", Centre(450, 180, 450, 250), "PLAY");  // x 395..545, y 233..293
        auto* label = button->FindChild("Text")->GetComponent<ui::Text>();
        label->fontSize = 60;
        label->color = Color::Black();
        picture = &ui::CreateImage(*canvas, "Picture", Centre(300, 300, 450, -250));  // x 420..520, y 47..147
        picture->GetComponent<ui::Image>()->sprite = TextureStore::MakeSprite("test/target");
        // Active and drawn despite its name until a test switches it off. Its lower edge hangs
        // below the screen.
        hidden = &ui::CreateImage(*canvas, "Hidden", Centre(300, 300, -500, -400), kGreen);  // x 103..203, y -3..97
    }
    ~ScreenTest() override { TextureStore::Clear(); }

    // Plain pointers into the scene; the fixture never deletes these objects.
    GameObject* canvas;
    GameObject* panel;
    GameObject* button;
    GameObject* picture;
    GameObject* hidden;
};

TEST_F(ScreenTest, DrawsPanelLabelAndPictureWhereTheyAreAndNothingElse) {
    const Picture p = Frame();
    // The size is asserted first because the probes below are meant for exactly this picture.
    ASSERT_EQ(p.width, 640);
    ASSERT_EQ(p.height, 360);
    // The panel fills its rect and stops at its edges.
    EXPECT_EQ(Count(p, 56, 133, 250, 227, [](auto px) { return !Near(px, kRed); }), 0);
    // Three pixels outside the left edge, then the same beyond the right and top edges.
    EXPECT_TRUE(Near(p.At(50, 180), kBackground));
    EXPECT_TRUE(Near(p.At(256, 180), kBackground));
    EXPECT_TRUE(Near(p.At(153, 233), kBackground));
    // The label's dark pixels lie inside the button, around its middle.
    auto ink = [](std::uint32_t px) { return (px >> 24) < 100 && ((px >> 16) & 0xff) < 100; };
    EXPECT_GT(Count(p, 397, 235, 543, 291, ink), 80);
    EXPECT_EQ(Count(p, 397, 235, 420, 291, ink), 0);
    EXPECT_EQ(Count(p, 397, 235, 543, 245, ink), 0);  // the label is centred, clear of the edges
    // Three pixels in from the corner, where the button's own colour shows and no letter reaches.
    EXPECT_TRUE(Near(p.At(398, 236), ui::Theme::Current().button));
    // The picture's texture is stretched over its rect: blue corners, a yellow middle.
    EXPECT_TRUE(Near(p.At(470, 97), kYellow, 8));
    // Three pixels inside two opposite corners. The yellow circle has radius 20 in a 64 wide
    // texture, about 31 pixels once stretched to 100, so it stays well away. The wider tolerance
    // allows for the stretching.
    EXPECT_TRUE(Near(p.At(423, 50), kBlue, 8));
    EXPECT_TRUE(Near(p.At(517, 144), kBlue, 8));
    // Nowhere else is anything drawn.
    EXPECT_EQ(Count(p, 0, 300, 640, 360, [](auto px) { return !Near(px, kBackground); }), 0);
    // The button is the rightmost object and ends at x = 545, and its top at y = 293 is the
    // highest edge, so both strips must be bare.
    EXPECT_EQ(Count(p, 560, 0, 640, 360, [](auto px) { return !Near(px, kBackground); }), 0);
    EXPECT_TRUE(Near(p.At(153, 50), kGreen));
}

TEST_F(ScreenTest, InactiveObjectsDisabledImagesAndClearColoursDrawNothing) {
    hidden->SetActive(false);
    Picture p = Frame();
    // Starts at y = 0 because the rows below that are off the picture.
    EXPECT_EQ(Count(p, 103, 0, 203, 97, [](auto px) { return !Near(px, kBackground); }), 0);

    // Two other ways to draw nothing while the object itself stays active: a disabled component
    // and a fully transparent colour.
    panel->GetComponent<ui::Image>()->SetEnabled(false);
    button->GetComponent<ui::Image>()->color = Color::Clear();
    p = Frame();
    EXPECT_TRUE(Near(p.At(153, 180), kBackground));
    // Probed at the corner because the label is a child with its own colour and isn't affected by
    // the button image.
    EXPECT_TRUE(Near(p.At(398, 236), kBackground));

    // Switching off the parent takes the picture and the label with it, though both are still
    // active themselves.
    canvas->SetActive(false);
    p = Frame();
    EXPECT_EQ(Count(p, 0, 0, 640, 360, [](auto px) { return !Near(px, kBackground); }), 0);
}

TEST_F(ScreenTest, CanvasGroupAlphaFadesEverythingBelowIt) {
    panel->AddComponent<ui::CanvasGroup>().alpha = 0.5f;
    const Picture p = Frame();
    // Half the panel over the background: red is (200 + 10) / 2 = 105, green 25 and blue 35. The
    // group sits on the panel itself and still fades it.
    const Color half{(kRed.r + kBackground.r) / 2, (kRed.g + kBackground.g) / 2, (kRed.b + kBackground.b) / 2, 1};
    EXPECT_TRUE(Near(p.At(153, 180), half, 5));
}

TEST_F(ScreenTest, HigherSortingOrderDrawsOnTop) {
    GameObject& top = ui::CreateCanvas("Top", ui::kLandscape, 5);
    ui::CreateImage(top, "Cover", Centre(300, 150, -500, 0), kGreen);
    // Created last but drawn first, so the sorting order decides and not the order of creation.
    GameObject& bottom = ui::CreateCanvas("Bottom", ui::kLandscape, -5);
    ui::CreateImage(bottom, "Under", Centre(1900, 1060), kBlue);
    const Picture p = Frame();
    EXPECT_TRUE(Near(p.At(153, 180), kGreen));  // over the panel
    // The cover is 100 pixels wide and starts at x = 103, so the panel is still visible here.
    EXPECT_TRUE(Near(p.At(80, 180), kRed));     // the panel over the bottom canvas
    // The bottom image leaves a margin of 10 canvas units, about 3 pixels, so (5, 5) is just
    // inside it.
    EXPECT_TRUE(Near(p.At(5, 5), kBlue));
}

TEST_F(ScreenTest, FillAmountCutsTheImage) {
    auto* image = panel->GetComponent<ui::Image>();
    image->type = ui::Image::Type::Filled;
    image->fillMethod = ui::Image::FillMethod::Horizontal;
    image->fillAmount = 0.5f;
    Picture p = Frame();
    // Half of 53..253 ends at x = 153: this probe is before the cut and the next one after it.
    EXPECT_TRUE(Near(p.At(100, 180), kRed));
    EXPECT_TRUE(Near(p.At(200, 180), kBackground));

    // A quarter of a radial fill from the top, clockwise: the top-right quarter.
    image->fillMethod = ui::Image::FillMethod::Radial360;
    image->fillOrigin = 2;
    image->fillAmount = 0.25f;
    p = Frame();
    // The fill turns around the panel's centre at about (153, 180), and a quarter is 90 degrees.
    EXPECT_TRUE(Near(p.At(200, 210), kRed));
    EXPECT_TRUE(Near(p.At(100, 210), kBackground));
    EXPECT_TRUE(Near(p.At(200, 150), kBackground));
    // From the bottom, clockwise, 70%: over the left and the top, short of the lower right.
    image->fillOrigin = 0;
    // 0.7 of a turn is 252 degrees. Clockwise from the bottom, the left is at 90, the top at 180
    // and the right at 270, so the fill stops shortly before the right side.
    image->fillAmount = 0.7f;
    p = Frame();
    EXPECT_TRUE(Near(p.At(230, 220), kRed));
    EXPECT_TRUE(Near(p.At(80, 140), kRed));
    EXPECT_TRUE(Near(p.At(230, 140), kBackground));
    image->fillClockwise = false;  // the mirror image
    p = Frame();
    // Counted the other way round, the upper left now falls within the 252 degrees and the lower
    // left comes after them.
    EXPECT_TRUE(Near(p.At(80, 220), kRed));
    EXPECT_TRUE(Near(p.At(80, 140), kBackground));
    image->fillAmount = 0;
    p = Frame();
    EXPECT_TRUE(Near(p.At(200, 210), kBackground));
}

TEST_F(ScreenTest, RichTextRunsDrawInTheirColoursWithInlineSprites) {
    auto& label = *ui::CreateText(*canvas, "Rich", Centre(900, 150, 0, 350),
                                  "<color=#ff0000>RED</color> <b>bold</b> <sprite=3>", 60)
                       .GetComponent<ui::Text>();
    // The colour for runs without a colour tag of their own; the red run overrides it.
    label.color = Color::White();
    const Picture p = Frame();  // the label spans x 170..470, y 268..318
    // The edges of letters blend into the background, so the tolerance is wide and a minimum
    // number of pixels is asked for instead of an exact one.
    const int red = Count(p, 170, 268, 470, 318, [](auto px) { return Near(px, Color::Rgba8(255, 0, 0), 40); });
    const int white = Count(p, 170, 268, 470, 318, [](auto px) { return Near(px, Color::White(), 40); });
    EXPECT_GT(red, 40);
    EXPECT_GT(white, 40);
    // The emoji face sits at the end of the line: its colour appears right of the words.
    const Color face = Color::Rgba8(150, 230, 120);
    EXPECT_GT(Count(p, 170, 268, 470, 318, [&](auto px) { return Near(px, face, 30); }), 20);
}

TEST_F(ScreenTest, RealFontMetricsReachTheWidgets) {
    // The last argument is the width to wrap at, and 0 means no wrapping. A measure based on the
    // number of letters would give both strings the same width.
    const auto wide = ui::Text::MeasureRuns(ui::ParseRichText("WWWW"), 40, 0);
    const auto narrow = ui::Text::MeasureRuns(ui::ParseRichText("iiii"), 40, 0);
    EXPECT_GT(wide.x, 2 * narrow.x);
    const auto wrapped = ui::Text::MeasureRuns(ui::ParseRichText("one two three four"), 40, 150);
    const auto line = ui::Text::MeasureRuns(ui::ParseRichText("one"), 40, 0);
    EXPECT_LE(wrapped.x, 150);
    // More than two and a half line heights means the words were broken into at least three lines.
    EXPECT_GE(wrapped.y, 2.5f * line.y);
}

TEST_F(ScreenTest, TurningTheScreenSwapsTheTargetAndRescalesTheCanvas) {
    ui::Screen::SetOrientation(ui::Orientation::Portrait);
    const Picture p = Frame();
    EXPECT_EQ(p.width, 360);
    EXPECT_EQ(p.height, 640);
    // The renderer reports the new size as well, so the target itself was swapped and not just the
    // capture.
    EXPECT_EQ(renderer->width(), 360);
    ui::Screen::SetOrientation(ui::Orientation::Landscape);
    EXPECT_EQ(Frame().width, 640);
}

TEST_F(ScreenTest, CaptureWritesAReadablePng) {
    // Something must be rendered before the capture; the returned picture isn't needed here.
    Frame();
    const auto path = harness.dataDir() / "shot.png";
    ASSERT_TRUE(renderer->Capture(path.string()));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, 640);
    EXPECT_EQ(loaded->h, 360);
    SDL_FreeSurface(loaded);
    // The folder is missing, so saving returns false.
    EXPECT_FALSE(renderer->Capture((harness.dataDir() / "no" / "dir.png").string()));
}

// A table drawn in world units through a camera, under the canvases.
class Table : public Drawable {
public:
    Camera2D camera;
    void Draw(Painter& p) override {
        // With this transform the circle below is given in world units; without it, it would be a
        // dot near the picture's lower left corner.
        p.SetTransform(camera.WorldToScreen());
        p.FillCircle({2, 1}, 0.5f, kYellow);
    }
};

TEST_F(ScreenTest, DrawablesDrawThroughTheCameraBelowCanvases) {
    auto& table = GameObject::Create("Table").AddComponent<Table>();
    // The size is half the visible height: 360 pixels / (2 * 3) = 60 pixels a unit.
    table.camera.orthographicSize = 3;  // 60 pixels a unit
    table.camera.position = {0, 0};
    const ui::Vec2 ball = table.camera.WorldToScreenPoint({2, 1});
    // 320 + 2 * 60 = 440 across, and 180 + 1 * 60 = 240 up.
    EXPECT_FLOAT_EQ(ball.x, 440);
    EXPECT_FLOAT_EQ(ball.y, 240);
    const ui::Vec2 back = table.camera.ScreenToWorldPoint({440, 240});
    EXPECT_NEAR(back.x, 2, 1e-4);
    EXPECT_NEAR(back.y, 1, 1e-4);
    Picture p = Frame();
    EXPECT_TRUE(Near(p.At(440, 240), ui::Theme::Current().button));  // under the button
    // The ball's radius is 30 pixels, so it reaches down to y = 210, while the button begins at
    // 233.
    EXPECT_TRUE(Near(p.At(440, 215), kYellow));         // below the button
    button->SetActive(false);
    p = Frame();
    EXPECT_TRUE(Near(p.At(440, 240), kYellow));
    table.SetEnabled(false);
    p = Frame();
    EXPECT_TRUE(Near(p.At(440, 215), kBackground));
}

TEST(Camera2DTest, RotationAndViewportMapBothWays) {
    Camera2D camera;
    // The centre of this viewport is (300, 150), and its height of 200 shows 2 * 10 units.
    camera.viewport = {100, 50, 400, 200};
    camera.orthographicSize = 10;  // 10 pixels a unit
    camera.position = {5, 5};
    camera.rotation = 90;
    // The camera's own position lands on the viewport centre whatever the rotation.
    EXPECT_NEAR(camera.WorldToScreenPoint({5, 5}).x, 300, 1e-3);
    const ui::Vec2 right = camera.WorldToScreenPoint({6, 5});  // world +x points down on screen
    EXPECT_NEAR(right.x, 300, 1e-3);
    // One unit is 10 pixels, so the point is 10 below the centre: 150 - 10 = 140.
    EXPECT_NEAR(right.y, 140, 1e-3);
    const ui::Vec2 world = camera.ScreenToWorldPoint({123, 77});
    const ui::Vec2 again = camera.WorldToScreenPoint(world);
    EXPECT_NEAR(again.x, 123, 1e-3);
    EXPECT_NEAR(again.y, 77, 1e-3);
    // Keeps x and z and drops the height y.
    EXPECT_EQ(Camera2D::OnTable({1, 2, 3}), (ui::Vec2{1, 3}));
}

}  // namespace
}  // namespace engine::render
