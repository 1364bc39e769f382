// The cash lock on a match scene's stake page: with the lock on only the coins count, so the
// page proposes and accepts only stakes the coins cover; cash alone opens nothing.
#include <gtest/gtest.h>

#include "core/Global.h"
#include "core/LoadSceneManager.h"
#include "platform/engine/PlayerPrefs.h"
#include "tests/app/AppFixture.h"

namespace {

namespace harness = engine::ui::harness;

TEST(CashLockTest, WithTheLockOnTheStakePageOffersOnlyWhatTheCoinsCover) {
    // Both cases hold 200 coins and ₦5000 cash. Unlocked, the page proposes ₦1000, more than the
    // coins alone cover, and the search starts; locked, it proposes ₦200, exactly what the coins
    // cover.
    struct Case {
        bool lock;
        const char* proposed;
        const char* afterPlay;
    } cases[] = {{false, "₦1000", "Canvas_Normal/Panel_Play_Searching"}, {true, "₦200", "Canvas_Normal/Panel_Insuffient"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lock);
        AppFixture f;
        ASSERT_TRUE(f.WaitAvailable());
        Global::UserId = "me";
        Global::KZ_Coins = 200;
        Global::Real_Coins = 5000;
        Global::IsCashLocking = c.lock;
        Global::GameMode = GAME_MODE::NORMAL;
        LoadSceneManager::IsPlayAgain = false;
        engine::PlayerPrefs::SetInt("WHOT_RULE", 0);
        f.Enter("WHOT_Main");
        f.Step(3);
        // The rule panel is closed only if it came up, so the test does not depend on whether it
        // does.
        if (AppFixture::Shown("Canvas_Normal/Panel_Rule")) {
            ASSERT_TRUE(harness::Click("Canvas_Normal/Panel_Rule/BTN_Close"));
        }
        ASSERT_TRUE(harness::Click("Canvas_Normal/Panel_Mode/BTN_Play"));
        f.Step();
        ASSERT_TRUE(harness::Click("Canvas_Normal/Panel_Play_Players/BTN_2"));
        f.Step();
        EXPECT_EQ(harness::TextOf("Canvas_Normal/Panel_Play_EntryFee/TXT_Place"), c.proposed);
        // The proposed ₦200 would be accepted, so the refusal needs a raise: one step up is ₦500,
        // above the 200 coins, and the 5000 cash must not make up the difference.
        if (c.lock) {
            ASSERT_TRUE(harness::Click("Canvas_Normal/Panel_Play_EntryFee/BTN_Inc"));
            EXPECT_EQ(harness::TextOf("Canvas_Normal/Panel_Play_EntryFee/TXT_Place"), "₦500");
        }
        ASSERT_TRUE(harness::Click("Canvas_Normal/Panel_Play_EntryFee/BTN_Next"));
        f.Step();
        EXPECT_TRUE(AppFixture::Shown(c.afterPlay));
    }
}

}  // namespace
