// The game scenes carry the in-game frame over their tables, Soccer apart.
#include <gtest/gtest.h>

#include "core/Global.h"
#include "platform/engine/ui/Selectable.h"
#include "tests/app/AppFixture.h"

namespace {

namespace harness = engine::ui::harness;

TEST(GameFrameTest, TheTablesButtonsOpenTheFramesPanels) {
    AppFixture f;
    Global::GameName = GAME_NAME::SNOOKER;
    Global::IsMultiMode = false;
    f.Enter("SNOOKER_Game");
    f.Step();
    ASSERT_TRUE(harness::Click("Canvas_GamePlay/Panel_Top/BTN_Menu"));
    f.harness().StepSeconds(0.6);
    EXPECT_TRUE(AppFixture::Shown("Canvas_InGame/Layer_Sliders/PANEL_MENU"));
    ASSERT_TRUE(harness::Click("Canvas_InGame/Layer_Sliders/BTN_FULLSCREEN"));
    f.harness().StepSeconds(0.6);
    EXPECT_FALSE(AppFixture::Shown("Canvas_InGame/Layer_Sliders"));
    // Practice has no chat: its buttons cannot be pressed.
    for (const char* button : {"BTN_CHAT", "BTN_EMOJI"}) {
        auto* b = harness::FindByPath(std::string("Canvas_GamePlay/Panel_Top/") + button);
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->GetComponent<engine::ui::Button>()->interactable) << button;
    }

}

}  // namespace
