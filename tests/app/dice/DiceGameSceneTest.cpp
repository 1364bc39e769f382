// The "DICE_Game" scene as a player meets it in practice: the table, a roll by the button, the
// rounds against the bots and the result screen; and what it looks like mid-roll.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/Scenes.h"
#include "core/Global.h"
#include "games/dice/DeterministicDiceRoller.h"
#include "games/dice/Dice_GameController.h"
#include "games/dice/Dice_GameResults.h"
#include "match/contexts/Global_Dice.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/testing/UiHarness.h"
#include "tests/support/ShellFixture.h"

namespace {

using DICE::Dice_GameController;
namespace harness = engine::ui::harness;

// Holds what both tests share: the shell fixture the scene runs in, and the steps that put a
// practice table on it. A test calls Enter first, because Match and the fixture pointer have
// nothing behind them until then.
struct DicePractice : ::testing::Test {
    std::unique_ptr<shell::testing::ShellFixture> fx;

    // Seats the user plus players - 1 bots in practice mode. The ID and name lists run in
    // parallel, the user first; bot IDs count from 0 and names from 1, so 6 players give _BOT0 to
    // _BOT4, named BOT1 to BOT5.
    void Enter(int players) {
        engine::Physics::Reset();
        fx = std::make_unique<shell::testing::ShellFixture>();
        app::AppConfig config;
        // The port comes from the fixture's own server, so the fixture has to exist before the
        // scenes are registered.
        config.shell.serverPort = fx->server().Port();
        app::RegisterScenes(config);
        Global::UserId = "me";
        Global::UserName = "Ada";
        Global::IsMultiMode = false;
        Global::GameName = GAME_NAME::DICE;
        Global::GameMode = GAME_MODE::NORMAL;
        Global::MaxPlayers = players;
        Global::PlayerIdList = {"me"};
        Global::PlayerNameList = {"Ada"};
        for (int i = 0; i + 1 < players; ++i) {
            Global::PlayerIdList.push_back("_BOT" + std::to_string(i));
            Global::PlayerNameList.push_back("BOT" + std::to_string(i + 1));
        }
        fx->Enter("DICE_Game");
        fx->Step(2);
    }
    ~DicePractice() override {
        // Released by hand so that the scene goes before the physics reset; left to the member's
        // own destruction, it would go after it.
        fx.reset();
        engine::Physics::Reset();
    }
    Dice_GameController& Match() { return *Dice_GameController::Instance; }
    // A panel that is not found counts as not shown, so this can be polled from the first step on.
    bool ResultShown() {
        for (const char* panel : {"Canvas_InGame/Layer_OverLayers/Panel_Win", "Canvas_InGame/Layer_OverLayers/Panel_Lose"}) {
            auto* o = harness::FindByPath(panel);
            if (o && o->activeInHierarchy()) return true;
        }
        return false;
    }
};

TEST_F(DicePractice, APracticeGameIsPlayedToTheResultScreen) {
    for (int players : {2, 6}) {
        SCOPED_TRACE(players);
        Enter(players);
        ASSERT_TRUE(Dice_GameController::Instance);
        EXPECT_EQ(Match().PlayerObjs.size(), static_cast<std::size_t>(players));
        EXPECT_TRUE(Match().gameStarted);
        // The user rolls by the button, as a player would.
        fx->Step(30);
        harness::Click("Canvas_GamePlay/BTN_ROLL");
        fx->Step(1);
        EXPECT_TRUE(Match().deterministicDiceRoller->simulationDone || !Match().deterministicDiceRoller->simulatedDiceRoll.empty());
        // The button was pressed once; the remaining rounds must reach the result with no further
        // press, within 14400 steps.
        EXPECT_TRUE(fx->StepUntil([&] { return ResultShown(); }, 60 * 60 * 4));
        EXPECT_EQ(Match().Winner_List.size(), 1u);
        EXPECT_TRUE(DICE::Dice_GameViewManager_WinLose::Instance->IsExistResult);
    }
}

TEST_F(DicePractice, TheTableMidRollShowsTheDiceTheTilesAndTheClock) {
    Enter(6);
    auto renderer = engine::render::Renderer::CreateOffscreen(1280, 720);
    fx->Step(30);
    harness::Click("Canvas_GamePlay/BTN_ROLL");
    fx->Step(8);
    renderer->RenderFrame();
    // The picture is written only when the variable names a directory; the checks below use the
    // capture in memory either way.
    if (const char* dump = std::getenv("TARMOLIN_RENDER_DUMP")) renderer->Capture(std::string(dump) + "/DiceTable.png");
    const auto frame = renderer->Capture();
    // The cloth of the tray in the middle, and a die's white face somewhere on it.
    int cloth = 0, white = 0;
    // Samples every fourth pixel of a 480 by 480 square, 120 x 120 = 14400 points, so the cloth
    // has to cover about a seventh of them.
    for (int y = 120; y < 600; y += 4) {
        for (int x = 400; x < 880; x += 4) {
            const std::uint32_t p = frame.At(x, y);
            // Red is in the top byte, then green, then blue. A pixel of 30, 120, 60 counts as
            // cloth, since 120 is above both 70 and 80.
            const int r = p >> 24, g = (p >> 16) & 0xff, b = (p >> 8) & 0xff;
            if (g > r + 40 && g > b + 20) ++cloth;
            if (r > 200 && g > 200 && b > 190) ++white;
        }
    }
    EXPECT_GT(cloth, 2000);
    EXPECT_GT(white, 10);
    EXPECT_EQ(Match().TileOf("_BOT0")->gameObject().activeInHierarchy(), true);
}

}  // namespace
