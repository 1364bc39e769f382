// The normal home's pages in the home scene: the page table and its way back, the game
// buttons, the bot account's hidden money buttons, the withdraw and social links, and the
// off-screen look of the mode page and the game picker.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/CommonCanvasManager.h"
#include "core/Global.h"
#include "match/home/Home_Manager.h"
#include "match/home/Normal_Home_Manager.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Scene.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/ui/Theme.h"
#include "tests/platform/engine/render/RenderFixture.h"
#include "platform/webview/Browser.h"
#include "tests/app/AppFixture.h"

namespace {

using shell::testing::Json;
namespace harness = engine::ui::harness;
using PAGES = Normal_Home_Manager::PAGES;

// Builds the season reply that is scripted before the scene opens. It describes a running season
// and holds no entry for the player, which makes the mode chooser open on arrival. The end time
// lies 2592000000 ms after the start, which is 30 days. The same points table serves for wins and
// losses.
Json SeasonWithoutEntry() {
    Json points{{"SNOOKER", 4}, {"DICE", 3}, {"WHOT", 2}, {"LUDO", 1}};
    return Json{{"scriptData",
                 {{"SeasonData",
                   {{"ID", "S-7"}, {"SeasonName", "Harmattan Cup"}, {"StartTime", 1700000000000LL}, {"EndTime", 1702592000000LL},
                    {"MaxGamePlays_Daily", 10}, {"MaxGamePlays_Weekly", 50}, {"PrizesDaily", {1000}}, {"PrizesWeekly", {5000}},
                    {"PointsWon", points}, {"PointsLost", points},
                    {"Other", {{"Enable_Normal", true}, {"Enable_Final", false}}}}}}}};
}

// The home scene's normal canvas, reached as a player without a season entry reaches it: the
// chooser opens on arrival and its normal button leads there.
struct NormalHomeFixture : AppFixture {
    // A status of 6 makes the account a bot, and the default of 1 an ordinary player. The globals
    // outlive a test, so they are set here before the scene opens; otherwise a mode or game left
    // by an earlier test could satisfy a later check. The checks are EXPECT because gtest's ASSERT
    // macros return from the function and cannot be used in a constructor.
    explicit NormalHomeFixture(int userStatus = 1) {
        EXPECT_TRUE(WaitAvailable());
        Global::UserStatus = userStatus;
        Global::GameMode = GAME_MODE::NONE;
        Global::GameName = GAME_NAME::NONE;
        engine::PlayerPrefs::SetInt("SEASON_HELP", 1);
        // The match scenes are registered as empty ones, so that a game button has something to
        // load. A name that is already registered keeps its own scene.
        for (const char* scene : {"LUDO_Main", "DICE_Main", "SNOOKER_Main", "SOCCER_Main"})
            if (!engine::SceneManager::IsRegistered(scene)) engine::SceneManager::Register(scene, [](engine::Scene&) {});
        Script("COMPETITION_SEASON_LOAD", SeasonWithoutEntry());
        Script("LOAD_DATA_PLAYER", Json{{"scriptData", {{"PlayerData", Record()}}}});
        Enter("6_Home");
        EXPECT_TRUE(StepUntil([] { return Shown("Canvas_Mode"); }, 1200));
        EXPECT_TRUE(StepUntil([this] { return !LoadingShown(); }, 1200));
        // A bot account has no normal button: its way in is the chooser's call alone.
        if (userStatus == 6) {
            // The mode button would have set the mode, so it is set by hand before Show() picks
            // the canvas.
            Global::GameMode = GAME_MODE::NORMAL;
            Home_Manager::Instance->Show();
        } else {
            EXPECT_TRUE(harness::Click("Canvas_Mode/Panel_Main/BTN_Normal"));
        }
        Step();
    }
    static Normal_Home_Manager& Home() { return *Normal_Home_Manager::Instance; }
    // The path is relative to Canvas_Normal. A miss is recorded without ending the test, and the
    // result is returned so that a caller can still stop on it with ASSERT_TRUE.
    static bool Click(const std::string& path) {
        const bool clicked = harness::Click("Canvas_Normal/" + path);
        EXPECT_TRUE(clicked) << path;
        return clicked;
    }
};

// Walks through the page table in one run, with each row starting on the page the row before it
// opened. The buy-coins page has no way straight back: from the mode page it goes BUYCOINS, MORE,
// MODE, using the same back button of Panel_More twice.
TEST(NormalHomeTest, PagesAndTheWayBack) {
    NormalHomeFixture f;
    EXPECT_EQ(Global::GameMode, GAME_MODE::NORMAL);
    EXPECT_EQ(f.Home().currentPage, PAGES::MODE);
    for (const char* shown : {"Panel_Top", "Panel_Bottom", "Panel_Mode", "Panel_Mode/Badge_Season/ON_Season"})
        EXPECT_TRUE(f.Shown(std::string("Canvas_Normal/") + shown)) << shown;
    EXPECT_FALSE(f.Shown("Canvas_Normal/Panel_Mode/Badge_Season/OFF_Season"));

    // Each step: what to click, the page it opens, and whether the bars stay.
    struct Step {
        const char* click;
        PAGES page;
        bool bars;
    } steps[] = {
        {"Panel_Mode/BTN_Games", PAGES::GAMES, true},      {"Panel_Bottom/BTN_Back", PAGES::MODE, true},
        {"Panel_Mode/BTN_Help", PAGES::SETTING, false},    {"Panel_Setting/BTN_Back", PAGES::MODE, true},
        {"Panel_Mode/BTN_Profile", PAGES::PROFILE, false}, {"Panel_Profile/BTN_Back", PAGES::MODE, true},
        {"Panel_Mode/BTN_More", PAGES::MORE, false},       {"Panel_More/BTN_Back", PAGES::MODE, true},
        {"Panel_Mode/BTN_BuyCoins", PAGES::BUYCOINS, false}, {"Panel_More/BTN_Back", PAGES::MORE, false},
        {"Panel_More/BTN_Back", PAGES::MODE, true},        {"Panel_Top/BTN_Setting", PAGES::SETTING, false},
        {"Panel_Setting/BTN_Back", PAGES::MODE, true},     {"Panel_Top/BTN_User", PAGES::PROFILE, false},
        {"Panel_Profile/BTN_Back", PAGES::MODE, true},     {"Panel_Mode/BTN_Games", PAGES::GAMES, true},
        {"Panel_Games/BTN_BuyCoins", PAGES::BUYCOINS, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.click);
        // A missed click ends the test, since the rows after it would start on the wrong page.
        ASSERT_TRUE(f.Click(s.click));
        f.Step();
        // The profile page reloads the player's record behind its loading panel.
        EXPECT_TRUE(f.StepUntil([] { return !CommonCanvasManager::Instance->IsLoadingShown(); }, 1200));
        EXPECT_EQ(f.Home().currentPage, s.page);
        // The bars stay on the mode and games pages and go on the four others.
        EXPECT_EQ(f.Shown("Canvas_Normal/Panel_Bottom"), s.bars);
    }
    // The table ends on the buy-coins page, opened from the games page. Two steps back still lead
    // through MORE to MODE and not to GAMES. If they ended on GAMES, the next back click would
    // only reach the mode page and the chooser checks would fail.
    f.Click("Panel_More/BTN_Back");
    f.Click("Panel_More/BTN_Back");
    f.Step();
    // Back on the mode page: the mode chooser.
    ASSERT_TRUE(f.Click("Panel_Bottom/BTN_Back"));
    EXPECT_EQ(Global::GameMode, GAME_MODE::NONE);
    EXPECT_TRUE(f.Shown("Canvas_Mode"));
    EXPECT_FALSE(f.Shown("Canvas_Normal"));
}

// The Draughts row is the odd one: its button leaves the game name at NONE, shows no loading panel
// and stays in the home scene.
TEST(NormalHomeTest, GameButtonsOpenTheirMatchSceneAndDraughtsDoesNothing) {
    struct Case {
        const char* button;
        GAME_NAME game;
        const char* scene;
    } cases[] = {{"BTN_Whot", GAME_NAME::WHOT, "WHOT_Main"},       {"BTN_Ludo", GAME_NAME::LUDO, "LUDO_Main"},
                 {"BTN_Dice", GAME_NAME::DICE, "DICE_Main"},       {"BTN_Snooker", GAME_NAME::SNOOKER, "SNOOKER_Main"},
                 {"BTN_Soccer", GAME_NAME::SOCCER, "SOCCER_Main"}, {"BTN_Draughts", GAME_NAME::NONE, "6_Home"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Each case gets a fresh home, because a click that works leaves the scene. The
        // constructor also sets the game name back to NONE, without which the Draughts row would
        // find SOCCER from the row before.
        NormalHomeFixture f;
        f.Click("Panel_Mode/BTN_Games");
        f.Step();
        ASSERT_TRUE(f.Click(std::string("Panel_Games/") + c.button));
        // Both checks run before a frame passes, so the click itself must set the name and raise
        // the loading panel.
        EXPECT_EQ(Global::GameName, c.game);
        EXPECT_EQ(f.LoadingShown(), c.game != GAME_NAME::NONE);
        // Twelve frames let the scene change finish, and for Draughts they give a late load the
        // chance to show.
        f.Step(12);
        EXPECT_EQ(f.ActiveScene(), c.scene);
        EXPECT_EQ(Global::GameMode, GAME_MODE::NORMAL);
    }
}

TEST(NormalHomeTest, WithdrawAndSocialButtonsOpenTheirAddressesInTheBrowser) {
    NormalHomeFixture f;
    // The record of opened addresses is static, so entries from other tests are dropped first.
    webview::Browser::ResetRecorded();
    Global::URL_Facebook = "https://facebook.example/tarmolin";
    // Four clicks follow but three addresses are expected: this one is not a web address and must
    // not reach the browser. Both links are set after the scene is up, so the buttons have to read
    // them when clicked.
    Global::URL_Twitter = "javascript:alert(1)";
    f.Click("Panel_Mode/BTN_Withdraw");
    f.Click("Panel_Bottom/OBJ_Social/BTN_Facebook");
    f.Click("Panel_Bottom/OBJ_Social/BTN_Twitter");
    f.Click("Panel_Mode/BTN_Games");
    f.Step();
    f.Click("Panel_Games/BTN_Withdraw");
    EXPECT_EQ(webview::Browser::Opened(), (std::vector<std::string>{"https://example.com/withdraw", "https://facebook.example/tarmolin",
                                                                    "https://example.com/withdraw"}));
}

TEST(NormalHomeTest, ABotAccountSeesNoMoneyButtons) {
    NormalHomeFixture f(6);
    f.Click("Panel_Mode/BTN_Games");
    f.Step();
    for (const char* page : {"Panel_Mode", "Panel_Games"})
        for (const char* button : {"BTN_BuyCoins", "BTN_Withdraw"}) {
            auto* object = harness::FindByPath(std::string("Canvas_Normal/") + page + "/" + button);
            // A missing button fails here, so a wrong path cannot pass as a hidden button. The
            // check after it reads the button's own flag and not its parents', so the buttons of
            // both pages can be checked while only one page is open.
            ASSERT_NE(object, nullptr);
            EXPECT_FALSE(object->activeSelf()) << page << "/" << button;
        }
    EXPECT_FALSE(f.Shown("Canvas_Normal/Panel_Bottom/OBJ_Social"));
}

TEST(NormalHomeTest, AnEmptyNicknameOpensTheProfilePageAsSoonAsTheHeaderShows) {
    NormalHomeFixture f;
    // The name is emptied only after arrival. The trip to the setting page and back brings the
    // header up again, and that return must end on the profile page instead of the mode page.
    Global::UserName = "";
    f.Click("Panel_Mode/BTN_Help");
    f.Step();
    f.Click("Panel_Setting/BTN_Back");
    f.Step();
    EXPECT_EQ(f.Home().currentPage, PAGES::PROFILE);
}

TEST(NormalHomeTest, OffScreenRendersOfTheModePageAndTheGamePicker) {
    NormalHomeFixture f;
    auto renderer = engine::render::Renderer::CreateOffscreen(960, 540);
    const char* dump = std::getenv("TARMOLIN_RENDER_DUMP");
    // Steps, renders and returns the pixels. A PNG is also written when the environment variable
    // names a folder; when it is unset, dump is null and no file is made.
    auto frame = [&](const char* name) {
        f.Step(20);  // past the loading panel's hide
        renderer->RenderFrame();
        if (dump) renderer->Capture(std::string(dump) + "/NormalHome." + name + ".png");
        return renderer->Capture();
    };
    auto mode = frame("Mode");
    // The big gold games button in the middle.
    const auto& theme = engine::ui::Theme::Current();
    // The sample points are pixels of the 960x540 frame, so they move with the layout. The colours
    // come from the current theme and follow it when it changes.
    EXPECT_TRUE(engine::render::testing::Near(mode.At(355, 360), theme.button));
    f.Click("Panel_Mode/BTN_Games");
    auto games = frame("Games");
    EXPECT_TRUE(engine::render::testing::Near(games.At(175, 380), theme.games.whot)) << "the Whot tile, top left";
    EXPECT_TRUE(engine::render::testing::Near(games.At(615, 265), theme.games.draughts)) << "the Draughts tile, bottom right";
}

}  // namespace
