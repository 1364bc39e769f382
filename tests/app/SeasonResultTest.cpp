// The championship canvas of a game scene: the result panel's texts for a win and a loss, the
// five seconds before the winner or better-luck panel, the buttons practice and a missing first
// deposit disable, and the draw panels that continue leads through when the caps are reached.
#include <gtest/gtest.h>

#include "app/scenes/SeasonInGame.h"
#include "core/Global.h"
#include "core/LoadSceneManager.h"
#include "core/caches/CacheObjects.h"
#include "core/caches/DownloadPlayerInfoManager.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Builders.h"
#include "season/ingame/Game_Season.h"
#include "tests/app/AppFixture.h"

namespace {

using shell::testing::Json;
namespace harness = engine::ui::harness;

// Builds the season layer alone on a canvas, with fixed globals for the result panel to read. Each
// test then calls Result and steps time, because the follow-up panel appears only after five
// seconds of stepped time. The path helpers add the canvas and layer prefix, so tests name panels
// relative to Layer_Season.
struct SeasonResultFixture : AppFixture {
    SeasonResultFixture() {
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function and
        // cannot be used in a constructor.
        EXPECT_TRUE(WaitAvailable());
        // Fixtures are built many times in one run, so both scenes are registered only when the
        // name is still free.
        if (!engine::SceneManager::IsRegistered("TEST_SeasonGame"))
            engine::SceneManager::Register("TEST_SeasonGame", [](engine::Scene&) {
                AddCacheObjects();
                auto& canvas = engine::ui::CreateCanvas("Canvas_InGame");
                auto& layer = engine::ui::MakePassThroughPanel(canvas, "Layer_Season");
                app::scenes::BuildSeasonLayer(layer);
            });
        // An empty scene is enough here: continue only needs somewhere to land whose name can be
        // checked.
        if (!engine::SceneManager::IsRegistered("DICE_Main")) engine::SceneManager::Register("DICE_Main", [](engine::Scene&) {});
        Global::GameMode = GAME_MODE::CHAMPIONSHIP;
        Global::GameName = GAME_NAME::DICE;
        Global::UserId = "ME";
        Global::PlayerIdList = {"ME", "BOB"};
        Global::MaxPlayers = 2;
        Global::BetPlace = 500;
        Global::IsMultiMode = true;
        Global::FirstDeposit = true;
        // The two balances differ so that a test can tell which one a panel prints; the winner
        // panel is expected to show the 1,200.
        Global::KZ_Coins = 2500;
        Global::Real_Coins = 1200;
        // DICE, the game being played, has a value no other entry shares, so a loss showing +2
        // proves that the right entry was looked up.
        Global::PointsLost = {{"SNOOKER", 4}, {"DICE", 2}, {"WHOT", 1}, {"LUDO", 1}};
        Global::SeasonCastedCount_Daily = 10;
        Global::SeasonCastedCount_Weekly = 50;
        Global::WP_Daily = 3;
        Global::WP_Weekly = 3;
        Global::PrizesDaily = {5000, 3000, 1000};
        Global::PrizesWeekly = {1500000, 20000, 10000};
        // The globals must be set before the scene is entered, since building it may already read
        // them. A test that changes the mode afterwards enters the scene again.
        Enter("TEST_SeasonGame");
        Step();
    }
    static std::string Text(const std::string& path) { return harness::TextOf("Canvas_InGame/Layer_Season/" + path); }
    static bool Panel(const std::string& path) { return Shown("Canvas_InGame/Layer_Season/" + path); }
    static bool Click(const std::string& path) { return harness::Click("Canvas_InGame/Layer_Season/" + path); }
    // The path must lead to an object that has a Button, as the lookup's result is used without a
    // check.
    static bool Enabled(const std::string& path) {
        return harness::FindByPath("Canvas_InGame/Layer_Season/" + path)->GetComponent<engine::ui::Button>()->interactable;
    }
    // Needs the scene entered, so that the panel's Instance exists. It only opens the result; the
    // caller steps the five seconds that lead to the next panel.
    void Result(bool won) {
        Game_SeasonPanels::Instance->Show_Result(won);
        Step();
    }
};

TEST(SeasonResultTest, AWinShowsThePrizeForTheUserAndOnePointForBoth) {
    SeasonResultFixture f;
    f.Result(true);
    const std::string panel = "Panel_Result/Panel_Result/";
    EXPECT_EQ(f.Text(panel + "TXT_Result_Prize"), "\u20a6850");
    // Two stakes of 500 make 1,000, of which the winner's line shows 850 and the loser's 0.
    EXPECT_EQ(f.Text(panel + "TXT_Result_Prize_1"), "850");
    EXPECT_EQ(f.Text(panel + "TXT_Result_Prize_2"), "0");
    EXPECT_TRUE(f.Panel(panel + "TXT_Result_Status_1"));
    EXPECT_FALSE(f.Panel(panel + "TXT_Result_Status_2"));
    EXPECT_EQ(f.Text(panel + "TXT_Result_Point_1"), "+1");
    EXPECT_EQ(f.Text(panel + "TXT_Result_Point_2"), "+1");
    // Five seconds on the result, then the winner panel, which reloads the counters.
    f.harness().StepSeconds(4.5);
    // The trailing slash is cut off to name the panel itself. At 4.5 seconds it is still up; one
    // more second passes the five-second mark.
    EXPECT_TRUE(f.Panel(panel.substr(0, panel.size() - 1)));
    f.harness().StepSeconds(1.0);
    EXPECT_TRUE(f.Panel("Panel_Result/Panel_Tarmolin"));
    EXPECT_EQ(f.Text("Panel_Result/Panel_Tarmolin/TXT_KZ_Cash"), "\u20a61,200");
    EXPECT_FALSE(f.Panel("Panel_Result/Panel_Tarmolin/BTN_KZ_Rate"));
    // The request goes out asynchronously, so frames are stepped until the server has seen it.
    EXPECT_TRUE(f.StepUntil([&] { return !f.RequestsFor("COMPETITION_SEASON_PLAYER_DATA_LOAD").empty(); }));
    EXPECT_TRUE(Global::IsPlayedWinEffect);
}

TEST(SeasonResultTest, ALossShowsTheSeasonsLossPointsAndTheOpponentsName) {
    SeasonResultFixture f;
    // The name goes into the cache before the panel opens, so the status line can say Bobby
    // instead of the id BOB.
    DownloadPlayerInfoManager::Instance->Add_PlayerInfo("BOB", "Bobby", "");
    f.Result(false);
    const std::string panel = "Panel_Result/Panel_Result/";
    EXPECT_EQ(f.Text(panel + "TXT_Result_Prize_1"), "0");
    EXPECT_EQ(f.Text(panel + "TXT_Result_Prize_2"), "850");
    EXPECT_EQ(f.Text(panel + "TXT_Result_Status_2"), "Bobby took the points pot!");
    EXPECT_EQ(f.Text(panel + "TXT_Result_Point_1"), "+2");
    EXPECT_EQ(f.Text(panel + "TXT_Result_Point_2"), "+2");
    f.harness().StepSeconds(5.5);
    EXPECT_TRUE(f.Panel("Panel_Result/Panel_BetterLuck"));
    // The balance no longer covers the stake: no playing again from here.
    Global::KZ_Coins = 100;
    // Both balances are lowered, since 100 and 0 stay below the stake of 500 whether taken singly
    // or together.
    Global::Real_Coins = 0;
    Global::BetPlace = 500;
    f.Result(false);
    f.harness().StepSeconds(5.5);
    EXPECT_FALSE(f.Enabled("Panel_Result/Panel_BetterLuck/BTN_BL_Again"));
}

TEST(SeasonResultTest, PracticeDisablesAgainAndRematchAndShowsNoPrize) {
    SeasonResultFixture f;
    Global::IsMultiMode = false;
    Global::BetPlace = 0;
    // The constructor already entered the scene as an online match with a stake, so it is entered
    // again to be built under the practice settings.
    f.Enter("TEST_SeasonGame");
    f.Step();
    f.Result(true);
    EXPECT_EQ(f.Text("Panel_Result/Panel_Result/TXT_Result_Prize"), "\u20a60");
    f.harness().StepSeconds(5.5);
    EXPECT_FALSE(f.Enabled("Panel_Result/Panel_Tarmolin/BTN_KZ_Again"));
    EXPECT_FALSE(f.Enabled("Panel_Result/Panel_Tarmolin/BTN_KZ_Rematch"));
}

// The caps are 10 daily and 50 weekly wins. With 10/3 only the daily draw opens, and with 10/50
// the daily draw leads on to the weekly one. With 9/50 neither opens although the weekly cap is
// met, because the weekly draw is reached through the daily one.
TEST(SeasonResultTest, ContinueLeadsThroughTheDrawsWhoseCapsAreReached) {
    struct Case {
        int daily, weekly;
        bool dailyDraw, weeklyDraw;
    } cases[] = {{10, 3, true, false}, {10, 50, true, true}, {9, 50, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.daily) + "/" + std::to_string(c.weekly));
        SeasonResultFixture f;
        // The winner panel reloads the counters, so the load is made to fail; otherwise the
        // server's answer could replace the counts set below.
        f.Script("COMPETITION_SEASON_PLAYER_DATA_LOAD", Json{{"error", {{"busy", "try later"}}}});
        // Set after the fixture, whose constructor resets both counts to 3.
        Global::WP_Daily = c.daily;
        Global::WP_Weekly = c.weekly;
        f.Result(true);
        f.harness().StepSeconds(5.5);
        ASSERT_TRUE(f.Click("Panel_Result/Panel_Tarmolin/BTN_KZ_Continue"));
        f.Step();
        EXPECT_EQ(f.Panel("Panel_DailyDraw"), c.dailyDraw);
        if (c.dailyDraw) {
            // The amount is the first entry of PrizesDaily; the weekly note likewise takes the
            // first of PrizesWeekly.
            EXPECT_EQ(f.Text("Panel_DailyDraw/TXT_Note"), "You are now eligible to be one of the\n5,000 coin winners at Midnight");
            ASSERT_TRUE(f.Click("Panel_DailyDraw/BTN_Continue"));
            f.Step();
            EXPECT_EQ(f.Panel("Panel_WeeklyDraw"), c.weeklyDraw);
            if (c.weeklyDraw) {
                EXPECT_EQ(f.Text("Panel_WeeklyDraw/TXT_Note"),
                          "You are now eligible to be one of the\n1,500,000 wuzo winners at Weekend");
                ASSERT_TRUE(f.Click("Panel_WeeklyDraw/BTN_Continue"));
            }
        }
        // Every case ends in the game's main scene, however many draws came between, and without
        // asking for another game.
        EXPECT_TRUE(f.StepUntil([&] { return f.ActiveScene() == "DICE_Main"; }));
        EXPECT_FALSE(LoadSceneManager::IsPlayAgain);
    }
}

}  // namespace
