/*
 * Checks how moments in UTC turn into day and week keys one hour ahead, and which keys count as
 * well formed or finished. The moments sit close to midnight, the new year and a leap day, where a
 * wrong offset would change the key.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "server/season/SeasonCalendar.h"

namespace server::season {
namespace {

std::int64_t Utc(int y, unsigned m, unsigned d, int hour, int minute = 0) {
    using namespace std::chrono;
    sys_days date = sys_days(year(y) / month(m) / day(d));
    return duration_cast<milliseconds>((date + hours(hour) + minutes(minute)).time_since_epoch()).count();
}

TEST(SeasonCalendarTest, KeysFollowTheAppsDaysAndWeeksInUtcPlusOne) {
    // The previous week is the week of the moment seven days earlier. 8 January leads back to 1
    // January, still in 202353, while 14 January leads back to the 7th, in 20241, although both
    // start from week 20242.
    struct Case {
        std::int64_t at;
        const char* day;
        const char* week;
        const char* lastWeek;
    } cases[] = {
        {Utc(2024, 1, 8, 10), "20240108", "20242", "202353"},
        // 23:30 UTC is already the next day in UTC+1.
        {Utc(2023, 12, 31, 23, 30), "20240101", "202353", "202352"},
        // Sunday 23:30 UTC is Monday 00:30 in UTC+1: a new week; an hour earlier it is not.
        {Utc(2024, 1, 14, 23, 30), "20240115", "20243", "20242"},
        {Utc(2024, 1, 14, 22, 30), "20240114", "20242", "20241"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DayKey(c.at), c.day) << c.day;
        EXPECT_EQ(WeekKey(c.at), c.week) << c.day;
        EXPECT_EQ(PreviousWeekKey(c.at), c.lastWeek) << c.day;
    }
    EXPECT_EQ(PreviousDayKey(Utc(2024, 3, 1, 12)), "20240229");
}

TEST(SeasonCalendarTest, KeyFormatsAndFinishedPeriods) {
    for (const char* good : {"20240108", "20241231"}) EXPECT_TRUE(IsDayKey(good)) << good;
    for (const char* bad : {"", "2024018", "2024-1-8", "20241301", "20240100", "2024010800"})
        EXPECT_FALSE(IsDayKey(bad)) << bad;
    for (const char* good : {"20241", "202353"}) EXPECT_TRUE(IsWeekKey(good)) << good;
    for (const char* bad : {"2024", "202400", "202401", "202355", "2024x", "2024123"})
        EXPECT_FALSE(IsWeekKey(bad)) << bad;

    std::int64_t now = Utc(2024, 1, 8, 10);
    EXPECT_TRUE(IsPastDay("20240107", now));
    EXPECT_FALSE(IsPastDay("20240108", now));
    // Week keys compare by year and week, not as text ("20242" against "202353").
    EXPECT_TRUE(IsPastWeek("202353", now));
    EXPECT_TRUE(IsPastWeek("20241", now));
    EXPECT_FALSE(IsPastWeek("20242", now));
    // As text "202410" sorts before "20242", yet week 10 is still to come.
    EXPECT_FALSE(IsPastWeek("202410", now));
}

}  // namespace
}  // namespace server::season
