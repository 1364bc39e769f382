// The game scenes carry the in-game frame over their tables, Soccer apart.
#include <gtest/gtest.h>

#include "core/Global.h"
#include "tests/app/AppFixture.h"

namespace {

namespace harness = engine::ui::harness;

TEST(GameFrameTest, TheTablesButtonsOpenTheFramesPanels) {
    AppFixture f;
    Global::GameName = GAME_NAME::SNOOKER;
    f.Enter("SNOOKER_Game");
    f.Step();
    const struct {
        const char* button;
        const char* panel;
    } opens[] = {{"BTN_Menu", "PANEL_MENU"}, {"BTN_Chat", "Panel_ChatNormal"}, {"BTN_Emoji", "Panel_ChatEmoji"}};
    for (const auto& o : opens) {
        ASSERT_TRUE(harness::Click(std::string("Canvas_Game/") + o.button));
        f.harness().StepSeconds(0.6);
        EXPECT_TRUE(AppFixture::Shown(std::string("Canvas_InGame/Layer_Sliders/") + o.panel)) << o.button;
        ASSERT_TRUE(harness::Click("Canvas_InGame/Layer_Sliders/BTN_FULLSCREEN"));
        f.harness().StepSeconds(0.6);
    }
    EXPECT_FALSE(AppFixture::Shown("Canvas_InGame/Layer_Sliders"));
}

}  // namespace
