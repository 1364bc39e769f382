// An off-screen render of a dealt practice table. TARMOLIN_RENDER_DUMP=dir keeps the picture.
#include <cstdlib>
#include <set>

#include "platform/engine/render/Renderer.h"
#include "tests/games/whot/table/WhotTableFixture.h"

namespace whot_test {
namespace {

TEST_F(WhotTable, ADealtPracticeTableIsDrawn) {
    auto renderer = engine::render::Renderer::CreateOffscreen(1280, 720);
    Enter(4);
    Seconds(1.2);  // the user's turn has begun: highlight, clock and pop-up up
    ASSERT_TRUE(Seat(0).IsPlay);
    renderer->RenderFrame();
    const engine::render::Picture picture = renderer->Capture();
    if (const char* dir = std::getenv("TARMOLIN_RENDER_DUMP")) picture.SavePng(std::string(dir) + "/Whot.PracticeTable.png");
    std::set<std::uint32_t> colours(picture.rgba.begin(), picture.rgba.end());
    EXPECT_GT(colours.size(), 60u) << "cards, text and seats, not a flat felt";
    // The card faces' cream and the shapes' red both show on a dealt table.
    std::size_t face = 0, ink = 0;
    for (std::uint32_t p : picture.rgba) {
        const int r = static_cast<int>(p >> 24), g = static_cast<int>((p >> 16) & 0xff), b = static_cast<int>((p >> 8) & 0xff);
        face += r > 240 && g > 235 && b > 215 && b < 245;
        ink += r > 110 && r < 145 && g < 40 && b < 50;
    }
    EXPECT_GT(face, 20000u);
    EXPECT_GT(ink, 2000u);
    if (const char* dir = std::getenv("TARMOLIN_RENDER_DUMP")) {
        View().Show_Symbol();
        View().Show_Dialog("Match Symbol : Preparing...");
        Seconds(0.4);
        renderer->RenderFrame();
        renderer->Capture().SavePng(std::string(dir) + "/Whot.Chooser.png");
    }
    EXPECT_EQ(View().TXT_MarketCards->text, "Market : " + std::to_string(Dealer().table.marketCardList.size()));
}

}  // namespace
}  // namespace whot_test
