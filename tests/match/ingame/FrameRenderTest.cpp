// Off-screen renders of the open chat, the menu and the two result screens over a table.
// TARMOLIN_RENDER_DUMP=dir keeps each picture there, to look at.
#include <cstdlib>
#include <memory>
#include <set>

#include "core/caches/DownloadPlayerInfoManager.h"
#include "platform/engine/render/Renderer.h"
#include "tests/match/ingame/FrameFixture.h"

namespace {

class FrameRenderTest : public FrameTest {
protected:
    // The base SetUp runs first, so the online mode and the balances set here are added to its
    // defaults. The coins and cash together cover the stake of 500, which leaves the ways on open
    // on the winner screen.
    void SetUp() override {
        FrameTest::SetUp();
        renderer = engine::render::Renderer::CreateOffscreen(1280, 720);
        Global::IsMultiMode = true;
        Global::MaxPlayers = 2;
        Global::BetPlace = 500;
        Global::KZ_Coins = 320;
        Global::Real_Coins = 10000;
        Global::LAST_TRAN_ID = "TX-20261227-0042";
    }
    void TearDown() override {
        FrameTest::TearDown();
        Global::IsMultiMode = false;
        Global::KZ_Coins = Global::Real_Coins = 0;
    }

    // Draws the frame; checks that much of it is drawn and in many colours (text among them).
    void ExpectDrawn(const std::string& name) {
        // One step lets the latest changes to the panels reach the scene before it is drawn.
        fx.Step();
        renderer->RenderFrame();
        const engine::render::Picture picture = renderer->Capture();
        if (const char* dir = std::getenv("TARMOLIN_RENDER_DUMP")) picture.SavePng(std::string(dir) + "/" + name + ".png");
        std::set<std::uint32_t> colours(picture.rgba.begin(), picture.rgba.end());
        EXPECT_GT(colours.size(), 40u) << name << ": text and panels, not a flat fill";
        // The pixel near the top right corner serves as the background colour. More than a tenth
        // of the picture must differ from it, which is over 92,160 of the 921,600 pixels at 1280
        // by 720.
        const std::uint32_t background = picture.At(picture.width - 2, 2);
        std::size_t drawn = 0;
        for (std::uint32_t p : picture.rgba) drawn += p != background;
        EXPECT_GT(drawn, picture.rgba.size() / 10) << name;
    }

    std::unique_ptr<engine::render::Renderer> renderer;
};

TEST_F(FrameRenderTest, ChatMenuWinnerAndLoserAreDrawn) {
    Global::TempleteChatItems = {"#Mafo", "How Far", "Guy Play Fast", "You Sabi", "Abeg", "Pepper Dem!", "Thank you", "Rematch"};
    Enter();
    frame->Show_ChatNormal();
    Seconds(0.6);
    ASSERT_TRUE(engine::ui::harness::Type("Canvas_InGame/Layer_Sliders/Panel_ChatNormal/TXT_Input_Message", "Well played", false));
    ExpectDrawn("InGame.Chat");

    frame->Show_ChatEmoji();
    Seconds(0.6);
    ExpectDrawn("InGame.Emoji");

    frame->Show_Menu();
    Seconds(0.6);
    ExpectDrawn("InGame.Menu");

    frame->Show_Win(1500);
    // The celebration takes about three seconds before the rest of the winner screen appears, so
    // the wait goes well past it.
    Seconds(6);
    ExpectDrawn("InGame.Winner");

    Global::PlayerIdList = {"P-1", "P-2"};
    // Online, the winner rows take their names from this cache; without the entry the row would
    // show the default name.
    DownloadPlayerInfoManager::Instance->Add_PlayerInfo("P-2", "Bola Adeyemi", "");
    // 300 coins and no cash fall short of the stake of 500, so the loser screen is drawn in its
    // state with the low-balance notice.
    Global::KZ_Coins = 300;
    Global::Real_Coins = 0;
    frame->Show_Lost({"P-2"}, {850});
    ExpectDrawn("InGame.Loser");
}

}  // namespace
