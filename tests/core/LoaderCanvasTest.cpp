/*
 * Drives the scene loader and the shared canvas through a stepped shell fixture and checks the
 * loading panel, the notification, the debug panel and the web view as a player would meet them. A
 * test builds a ShellFixture, calls a manager through its static instance, steps frames and reads
 * the result. Frame counts stand for time at 60 frames a second, so delays are tested by stopping
 * just short of them and then just past them. The managers outlive scene changes, while the mode
 * and the game name are passed to them through static fields of Global.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/CommonCanvasManager.h"
#include "core/Global.h"
#include "core/LoadSceneManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/testing/UiHarness.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/webview/Browser.h"
#include "platform/webview/WebView.h"
#include "tests/support/ShellFixture.h"

namespace {

using shell::testing::ShellFixture;

// Looks the instance up on every call and keeps no reference, so it may be used only while a
// canvas exists.
CommonCanvasManager& Canvas() { return *CommonCanvasManager::Instance; }

TEST(LoadSceneManagerTest, WaitsATenthOfASecondThenLoadsBehindTheLoadingPanel) {
    ShellFixture f;
    f.Enter("TEST_Lobby");
    LoadSceneManager::Instance->LoadScene("6_Home");
    EXPECT_EQ(f.LoadingText(), "Loading");
    f.Step(5);  // 0.083 s
    EXPECT_EQ(f.ActiveScene(), "TEST_Lobby");
    // Nine frames in all make 0.15 s, past the tenth of a second, so the scene has switched.
    f.Step(4);
    EXPECT_EQ(f.ActiveScene(), "6_Home");
    EXPECT_EQ(Global::SceneMode, SCENE_MODE::HOME);  // left as it was
    EXPECT_TRUE(f.LoadingShown());                   // the arriving scene hides it
}

TEST(LoadSceneManagerTest, EachDestinationSetsItsSceneModeAndText) {
    struct Case {
        void (LoadSceneManager::*load)();
        bool multi;
        bool online;
        SCENE_MODE mode;
        const char* text;
        const char* scene;
    };
    // The text depends on more than the destination: a game load with IsMultiMode set leaves it
    // empty, and a login while offline says Connecting. Main and game scenes take their prefix
    // from the game name, so WHOT gives WHOT_Main, but 4_Login has none.
    const Case cases[] = {
        {&LoadSceneManager::LoadMainScene, false, true, SCENE_MODE::MAIN, "Loading", "WHOT_Main"},
        {&LoadSceneManager::LoadGameScene, false, true, SCENE_MODE::GAME, "Initializing", "WHOT_Game"},
        {&LoadSceneManager::LoadGameScene, true, true, SCENE_MODE::GAME, "", "WHOT_Game"},
        {&LoadSceneManager::GoToLogin, false, true, SCENE_MODE::LOGIN, "Loading", "4_Login"},
        {&LoadSceneManager::GoToLogin, false, false, SCENE_MODE::LOGIN, "Connecting", "4_Login"},
    };
    for (const Case& c : cases) {
        ShellFixture f;
        f.Enter("TEST_Lobby");
        Global::GameName = GAME_NAME::WHOT;
        Global::IsMultiMode = c.multi;
        Global::IsOnline = c.online;
        (LoadSceneManager::Instance.get()->*c.load)();
        // Mode and text are set within the call, before any frame runs. Only the scene waits for
        // the delay, which the 12 frames below (0.2 s) cover.
        EXPECT_EQ(Global::SceneMode, c.mode) << c.scene;
        EXPECT_EQ(f.LoadingText(), c.text) << c.scene;
        f.Step(12);
        EXPECT_EQ(f.ActiveScene(), c.scene);
    }
    // A second game name shows that the prefix follows Global::GameName and is not fixed.
    ShellFixture f;
    Global::GameName = GAME_NAME::LUDO;
    LoadSceneManager::Instance->LoadTournamentScene();
    f.Step(12);
    EXPECT_EQ(f.ActiveScene(), "LUDO_Tournament");
    EXPECT_EQ(Global::SceneMode, SCENE_MODE::TOURNAMENT);
}

TEST(LoadSceneManagerTest, AFailedLoadHidesThePanelAndLogs) {
    ShellFixture f;
    f.Enter("TEST_Lobby");
    std::vector<std::string> errors;
    engine::Log::SetListener([&](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Error) errors.push_back(line);
    });
    Global::GameName = GAME_NAME::DRAUGHTS;
    LoadSceneManager::Instance->LoadMainScene();
    EXPECT_TRUE(f.LoadingShown());
    // 40 frames are 0.67 s, enough for the 0.1 s wait before the load and a hide delay of about
    // 0.3 s after it.
    f.Step(40);
    // The listener refers to the local vector, so it is removed before the test returns. Left in
    // place, a later log line would write to a dead object.
    engine::Log::SetListener(nullptr);
    EXPECT_FALSE(f.LoadingShown());
    EXPECT_EQ(f.ActiveScene(), "TEST_Lobby");
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& line) {
        return line.find("scene load failed: DRAUGHTS_Main") != std::string::npos;
    })) << ::testing::PrintToString(errors);
}

TEST(LoadSceneManagerTest, ManagersSurviveScenesAndALaterCopyDestroysItself) {
    ShellFixture f;
    LoadSceneManager* first = LoadSceneManager::Instance.get();
    // A static flag with a value other than its reset state: if the later copy ran its start-up
    // before giving way, this could be lost.
    LoadSceneManager::IsPlayAgain = true;
    f.Enter("TEST_Boot");  // a scene that holds the managers again
    f.Step();
    EXPECT_EQ(LoadSceneManager::Instance.get(), first);
    EXPECT_TRUE(LoadSceneManager::IsPlayAgain);
    // Objects already marked for destruction are left out, so the count is of loaders that will
    // stay.
    int loaders = 0;
    for (auto* root : engine::SceneManager::GetRootGameObjects())
        if (root->name == "LoadSceneManager" && root->IsAlive() && !root->IsBeingDestroyed()) ++loaders;
    EXPECT_EQ(loaders, 1);
}

TEST(CommonCanvasManagerTest, ShowLoadingCancelsAPendingHide) {
    ShellFixture f;
    Canvas().Show_Loading("Loading");
    Canvas().Hide_Loading();
    // Ten frames (0.17 s) leave the hide still pending. The 60 frames after the second show would
    // let it fire if it had not been cancelled.
    f.Step(10);
    Canvas().Show_Loading("Again");
    f.Step(60);
    EXPECT_EQ(f.LoadingText(), "Again");
    Canvas().Hide_Loading();
    // Brackets the hide delay of 0.3 s: after 17 frames (0.283 s) the panel is still there, after
    // 19 (0.317 s) it is gone.
    f.Step(17);
    EXPECT_TRUE(f.LoadingShown());
    f.Step(2);
    EXPECT_FALSE(f.LoadingShown());
}

TEST(CommonCanvasManagerTest, TheLatestNotificationKeepsItsOwnTime) {
    ShellFixture f;
    // The first notice would end at frame 30 and take the second with it if its timer still ran.
    // The second lasts 120 frames, so it shows at 60 and is gone at 121.
    Canvas().Show_Notification("first", 0.5f);
    Canvas().Show_Notification("second", 2);
    f.Step(60);
    EXPECT_EQ(f.Notification(), "second");
    f.Step(61);
    EXPECT_EQ(f.Notification(), "");
}

TEST(CommonCanvasManagerTest, ChampionshipLoadingShowsTheSeasonAndOneHideEndsBoth) {
    ShellFixture f;
    // This show comes before the mode changes, so it opens the normal panel. The next one opens
    // the competition panel and leaves the first text alone, which puts both on screen for the
    // single hide to end.
    Canvas().Show_Loading("Loading");
    Global::GameMode = GAME_MODE::CHAMPIONSHIP;
    Global::SeasonName = "Season 7";
    Canvas().Show_Loading("Connecting");
    EXPECT_TRUE(Canvas().Panel_CompetitionLoading->activeSelf());
    // Texts are reached by child position, so reordering the children of either panel breaks these
    // checks.
    EXPECT_EQ(Canvas().Panel_CompetitionLoading->GetChild(2)->GetComponent<engine::ui::Text>()->text, "Season 7");
    EXPECT_EQ(Canvas().Panel_Loading->GetChild(1)->GetComponent<engine::ui::Text>()->text, "Loading");
    Canvas().Hide_Loading();
    f.Step(20);
    EXPECT_FALSE(Canvas().Panel_Loading->activeSelf());
    EXPECT_FALSE(Canvas().Panel_CompetitionLoading->activeSelf());
}

TEST(CommonCanvasManagerTest, DebugLinesOnlyWhileTheButtonIsActiveAndVersionLabel) {
    ShellFixture f;
    f.Step();
    EXPECT_EQ(Canvas().TXT_Version->text, "Ver 2.24.0");
    auto* lines = Canvas().Panel_Debug->GetChild(0)->GetComponent<engine::ui::Text>();
    // A line added while the button is inactive is dropped, not stored: it does not turn up once
    // the button is active. A kept line is written after a newline.
    Canvas().Add_Debug("hidden");
    EXPECT_EQ(lines->text, "");
    Canvas().BTN_Debug->SetActive(true);
    Canvas().Add_Debug("shown");
    EXPECT_EQ(lines->text, "\nshown");
    // The panel is opened and closed through its scale, 1 or 0, so that is what is compared and
    // not activeSelf.
    Canvas().Click_Debug();
    EXPECT_EQ(Canvas().Panel_Debug->transform.localScale.x, 1);
    Canvas().Click_Debug();
    EXPECT_EQ(Canvas().Panel_Debug->transform.localScale.x, 0);
}

TEST(CommonCanvasManagerTest, OneWebViewAtATimeAndBackOnItsFirstPageCloses) {
    ShellFixture f;
    f.Enter("TEST_Lobby");
    // The record of opened pages is static, so pages from an earlier test would otherwise spoil
    // the exact list below.
    webview::Browser::ResetRecorded();
    Canvas().CreateWebView("https://example.com/withdraw");
    Canvas().CreateWebView("https://example.com/terms");
    // Both addresses reach the browser, but the second view replaces the first, and one tagged
    // object is left after a frame.
    f.Step();
    auto open = engine::GameObject::FindGameObjectsWithTag(webview::kWebViewTag);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->GetComponent<webview::WebView>()->Url(), "https://example.com/terms");
    EXPECT_EQ(webview::Browser::Opened(), (std::vector<std::string>{"https://example.com/withdraw", "https://example.com/terms"}));
    EXPECT_TRUE(Canvas().Panel_WebView_Back->activeSelf());
    // Three quarters of the screen, centred.
    auto* page = open[0]->GetComponent<webview::WebView>()->Page->GetComponent<engine::ui::RectTransform>();
    // A share of 0.75 leaves 0.25 over, 0.125 on each side, hence anchors at 0.125 and 0.875.
    EXPECT_FLOAT_EQ(page->anchorMin.x, 0.125f);
    EXPECT_FLOAT_EQ(page->anchorMax.y, 0.875f);

    // With no page ahead, going forward changes nothing. With no page behind, the back button
    // closes the view and hides its own panel.
    Canvas().GoForward_WebView();
    EXPECT_EQ(engine::GameObject::FindGameObjectsWithTag(webview::kWebViewTag).size(), 1u);
    ASSERT_TRUE(engine::ui::harness::Click("CommonCanvas/Panel_WebView_Back/BTN_WebBack"));
    f.Step();
    EXPECT_TRUE(engine::GameObject::FindGameObjectsWithTag(webview::kWebViewTag).empty());
    EXPECT_FALSE(Canvas().Panel_WebView_Back->activeSelf());
    Canvas().Close_WebView();  // nothing open: nothing happens
}

}  // namespace
