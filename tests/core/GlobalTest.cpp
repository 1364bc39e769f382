/*
 * Checks the starting values of Global, its coin total, its conversions between DateTime and Unix
 * seconds, and the reset of the time scale. Global is static, so what one test leaves behind is
 * seen by the next in the same process. The tests that depend on the clock or the zone create a
 * harness first, which fixes the zone at UTC+1 whatever the machine uses.
 */
#include "core/Global.h"

#include <gtest/gtest.h>

#include "platform/engine/Harness.h"
#include "platform/engine/Time.h"

namespace {

DateTime Utc(std::int64_t y, int mo, int d, int h, int mi, int s, int ms = 0) {
    return DateTime{{y, mo, d, h, mi, s}, ms, DateTimeKind::Utc};
}

// Nothing is set up first, so this holds only if no earlier test in the process has changed these
// values.
TEST(GlobalTest, StartsFromItsDefaults) {
    EXPECT_EQ(Global::VERSION, "2.24.0");
    EXPECT_EQ(Global::UserName, "Player");
    EXPECT_EQ(Global::COUNT_SERVER_RECALL, 5);
    EXPECT_EQ(Global::MinPlace, 100);
    EXPECT_EQ(Global::MaxPlace, 1000);
    EXPECT_EQ(Global::MaxPlayers, 2);
    EXPECT_EQ(Global::SceneMode, SCENE_MODE::HOME);
    EXPECT_EQ(Global::BetPlaceList, (std::vector<std::int32_t>{100, 200, 500, 1000, 2500, 5000, 10000, 20000, 50000}));
    EXPECT_TRUE(Global::IsSoundEffect && Global::IsMusic_Menu && Global::IsVibrating);
    EXPECT_FALSE(Global::IsMusic_Game || Global::IsCashLocking || Global::IsOnline);
    // Stops the test on a wrong size, since the last index read below is 28.
    ASSERT_EQ(Global::TempleteChatItems.size(), 29u);
    EXPECT_EQ(Global::TempleteChatItems[0], "#Mafo");
    EXPECT_EQ(Global::TempleteChatItems[10], "# O Ba ni, Ko Baje!");
    EXPECT_EQ(Global::TempleteChatItems[28], "Everthing Stew");
    EXPECT_EQ(ToString(GAME_NAME::LUDO), "LUDO");
    EXPECT_EQ(ToString(SCENE_MODE::TOURNAMENT), "TOURNAMENT");
}

// With the lock on only KZ_Coins count, 300; with it off both are added, 300 + 5000 = 5300.
TEST(GlobalTest, GetCoinsHonoursTheCashLock) {
    Global::KZ_Coins = 300;
    Global::Real_Coins = 5000;
    Global::IsCashLocking = true;
    EXPECT_EQ(Global::GetCoins(), 300);
    Global::IsCashLocking = false;
    EXPECT_EQ(Global::GetCoins(), 5300);
    // Clears the shared balances for whichever test runs next.
    Global::KZ_Coins = Global::Real_Coins = 0;
}

TEST(GlobalTest, ConvertToTimestampTruncatesTowardZero) {
    engine::testing::Harness harness;  // fixed clock, zone UTC+1
    EXPECT_EQ(Global::ConvertToTimestamp(Utc(1970, 1, 1, 0, 0, 0)), 0);
    EXPECT_EQ(Global::ConvertToTimestamp(Utc(1970, 1, 1, 0, 0, 1, 900)), 1);
    // Half a second before the epoch is -0.5, which truncates to 0; rounding down would give -1.
    EXPECT_EQ(Global::ConvertToTimestamp(Utc(1969, 12, 31, 23, 59, 59, 500)), 0);
    EXPECT_EQ(Global::ConvertToTimestamp(Utc(1969, 12, 31, 23, 59, 58, 0)), -2);
    // Above 2147483647, so the result must not pass through a signed 32-bit integer.
    EXPECT_EQ(Global::ConvertToTimestamp(Utc(2040, 1, 1, 0, 0, 0)), 2208988800LL);
    DateTime local{{1970, 1, 1, 1, 0, 0}, 0, DateTimeKind::Local};
    // 01:00 local in UTC+1 is midnight UTC, hence 0.
    EXPECT_EQ(Global::ConvertToTimestamp(local), 0);
    EXPECT_EQ(Global::ConvertToTimestamp(DateTime::UtcNow()), engine::testing::Harness::kStartUtcMs / 1000);
}

TEST(GlobalTest, ConvertToDateTimeGivesLocalTimeAndRoundTrips) {
    engine::testing::Harness harness;
    DateTime epoch = Global::ConvertToDateTime(0);
    EXPECT_EQ(epoch.kind, DateTimeKind::Local);
    EXPECT_EQ(epoch.civil.hour, 1);  // UTC+1
    EXPECT_EQ(epoch.civil.year, 1970);
    // Milliseconds are 0 because the timestamp keeps whole seconds; a fraction would be lost on
    // the way back.
    DateTime local{{2031, 7, 15, 13, 45, 12}, 0, DateTimeKind::Local};
    EXPECT_EQ(Global::ConvertToDateTime(static_cast<double>(Global::ConvertToTimestamp(local))), local);
}

TEST(GlobalTest, SetPhysicsDefaultRestoresTheTimeScale) {
    engine::testing::Harness harness;
    engine::Time::SetTimeScale(2);
    Global::Set_Physics_Default();
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

}  // namespace
