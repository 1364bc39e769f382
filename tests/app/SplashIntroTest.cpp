/*
 * Checks the way from the splash scenes through the intro to login or registration. The first test
 * builds its own harness, because it must choose which scene opens first; the others use
 * AppFixture. The intro's choice depends on two pieces of state, the saved phone number and
 * LoadSceneManager::IsMoveIntro, so tests set both before entering the scene that reads them. Time
 * moves only when a test steps it, which lets the splash lengths be checked to a fraction of a
 * second.
 */
#include <gtest/gtest.h>

#include "core/CommonCanvasManager.h"
#include "core/CommonSoundManager.h"
#include "match/messages/ScriptMessageManager.h"
#include "core/caches/DownloadPlayerInfoManager.h"
#include "platform/engine/Harness.h"
#include "core/Global.h"
#include "platform/engine/audio/AudioClip.h"
#include "core/LoadSceneManager.h"
#include "platform/engine/PlayerPrefs.h"
#include "tests/app/AppFixture.h"

namespace {

// Which scene opens first is a build setting: whichever it is brings the persistent managers,
// and the scenes after it do not make second copies.
TEST(FirstSceneTest, AnyFirstSceneBringsThePersistentManagersOnce) {
    for (const char* first : {"1_Splash_Logo", "3_Login&Register", "4_Login"}) {
        engine::testing::Harness harness;
        app::AppConfig config;
        config.shell.serverPort = 1;  // nothing listens: the managers need no server to exist
        app::RegisterScenes(config);
        harness.LoadScene(first);
        harness.StepFrames(2);
        ASSERT_TRUE(LoadSceneManager::Instance) << first;
        EXPECT_TRUE(CommonCanvasManager::Instance) << first;
        EXPECT_TRUE(DownloadPlayerInfoManager::Instance) << first;
        EXPECT_TRUE(ScriptMessageManager::Instance) << first;
        // Kept only to compare addresses: the same pointer after the second load shows that the
        // first manager survived and was not replaced.
        auto* manager = LoadSceneManager::Instance.get();
        harness.LoadScene("4_Login");
        harness.StepFrames(2);
        EXPECT_EQ(LoadSceneManager::Instance.get(), manager) << first;
        // The next round registers all scenes again, so the registry is emptied first.
        engine::SceneManager::ClearRegistry();
    }
}

TEST(SplashTest, EachSplashWaitsFourSecondsPlusItsClipsThenLoadsItsNextScene) {
    AppFixture f;
    f.Enter("1_Splash_Logo");
    // The wait is computed from the clip's real length, so replacing a sound does not break the
    // test.
    const double logo = 4 + engine::audio::AudioClips::Get("splash_logo")->length();
    const double start = 4 + engine::audio::AudioClips::Get("splash_start")->length();
    f.harness().StepSeconds(logo - 0.05);
    EXPECT_EQ(f.ActiveScene(), "1_Splash_Logo");
    f.harness().StepSeconds(0.1);
    EXPECT_EQ(f.ActiveScene(), "2_Splash_Start");
    EXPECT_FALSE(f.LoadingText() == "Loading");  // loaded directly, not behind the loader
    // The previous step ended about 0.05 seconds into this splash. Adding start - 0.15 stops about
    // 0.1 seconds before its end, and the last 0.1 reaches it.
    f.harness().StepSeconds(start - 0.15);
    EXPECT_EQ(f.ActiveScene(), "2_Splash_Start");
    f.harness().StepSeconds(0.1);
    EXPECT_EQ(f.ActiveScene(), "3_Login&Register");
}

// An empty number and "0" both count as nothing saved. A raised back flag wins even over a real
// number, so a player who returned stays on the intro.
TEST(IntroTest, ASavedPhoneNumberGoesStraightToLoginUnlessThePlayerCameBack) {
    struct Case {
        const char* saved;
        bool movedBack;
        const char* landsIn;
    };
    const Case cases[] = {{"08031234567", false, "4_Login"}, {"0", false, "3_Login&Register"},
                          {"08031234567", true, "3_Login&Register"}, {"", false, "3_Login&Register"}};
    for (const Case& c : cases) {
        AppFixture f;
        ASSERT_TRUE(f.WaitOnline());
        engine::PlayerPrefs::SetString("USER_PHONENUMBER", c.saved);
        LoadSceneManager::IsMoveIntro = c.movedBack;
        f.Enter("3_Login&Register");
        // Thirty frames leave time for the move to login, and also for a wrong move to show up in
        // the cases that must stay.
        f.Step(30);
        EXPECT_EQ(f.ActiveScene(), c.landsIn) << c.saved << " " << c.movedBack;
    }
}

TEST(IntroTest, StartingOfflineShowsConnectingAndStillGoesOnToLogin) {
    AppFixture f;
    f.StopServer();
    engine::PlayerPrefs::SetString("USER_PHONENUMBER", "08031234567");
    f.Enter("3_Login&Register");
    f.Step();
    EXPECT_EQ(f.LoadingText(), "Connecting");
    EXPECT_TRUE(CommonSoundManager::Instance->IsEffectRunning());
    f.Step(30);
    EXPECT_EQ(f.ActiveScene(), "4_Login");
    EXPECT_EQ(f.LoadingText(), "Connecting");
}

TEST(IntroTest, ButtonsClearTheBackFlagAndOpenTheirScenes) {
    AppFixture f;
    ASSERT_TRUE(f.WaitOnline());
    // Raised beforehand so that the check after the click can show the button lowering it. The
    // flag also keeps the intro from moving on to login by itself.
    LoadSceneManager::IsMoveIntro = true;
    f.Enter("3_Login&Register");
    f.Step(2);
    ASSERT_TRUE(engine::ui::harness::Click("Canvas_Intro/BTN_Register"));
    EXPECT_FALSE(LoadSceneManager::IsMoveIntro);
    f.Step(12);
    EXPECT_EQ(f.ActiveScene(), "5_Register");
}

}  // namespace
