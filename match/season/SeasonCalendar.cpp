/*
 * Converts moments into championship day and week keys, and measures the time left in the current
 * day or week. Each path first adds one hour, so that plain UTC arithmetic yields UTC+1 dates.
 * Weeks go through YearAndWeek, both for making keys and for comparing them. The parsing helpers
 * do not validate, so keys from outside must pass IsDayKey or IsWeekKey first.
 */
#include "match/season/SeasonCalendar.h"

#include <chrono>
#include <cstdio>
#include <utility>

namespace season::calendar {
namespace {

using namespace std::chrono;

constexpr std::int64_t kHourMs = 60 * 60 * 1000;
constexpr std::int64_t kDayMs = 24 * kHourMs;

year_month_day DateOf(std::int64_t ms) {
    // floor, unlike a plain cast, also puts moments before 1970 on the right day.
    return year_month_day(floor<days>(sys_time<milliseconds>(milliseconds(ms))));
}

bool AllDigits(std::string_view text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return !text.empty();
}

int Number(std::string_view digits) {
    int value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return value;
}

std::pair<int, int> YearAndWeek(std::int64_t nowMs) {
    // Going back one day turns Sunday-based weeks into Monday-based ones, and the year is that of
    // the earlier day. Monday 8 January 2024 counts as the 7th: (6 + 1) / 7 + 1 = week 2. Monday 1
    // January 2024 still belongs to 2023, week 53.
    year_month_day date = DateOf(nowMs + kHourMs - kDayMs);
    sys_days jan1 = sys_days(date.year() / January / 1);
    int dayOfYear = static_cast<int>((sys_days(date) - jan1).count());
    int jan1Weekday = static_cast<int>(weekday(jan1).c_encoding());  // Sunday 0
    return {static_cast<int>(date.year()), (dayOfYear + jan1Weekday) / 7 + 1};
}

std::pair<int, int> ParseWeekKey(std::string_view key) {
    // substr(4) throws on a key shorter than four characters.
    return {Number(key.substr(0, 4)), Number(key.substr(4))};
}

}  // namespace

std::string DayKey(std::int64_t nowMs) {
    year_month_day date = DateOf(nowMs + kHourMs);
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02u%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::string WeekKey(std::int64_t nowMs) {
    auto [year, week] = YearAndWeek(nowMs);
    return std::to_string(year) + std::to_string(week);
}

std::int64_t DayStartMs(std::int64_t nowMs) {
    std::int64_t shifted = nowMs + kHourMs;
    // Division truncates towards zero, so a negative remainder needs one day less to round down.
    std::int64_t days = shifted / kDayMs - (shifted % kDayMs < 0 ? 1 : 0);
    return days * kDayMs - kHourMs;
}

std::string PreviousDayKey(std::int64_t nowMs) { return DayKey(nowMs - kDayMs); }
std::string PreviousWeekKey(std::int64_t nowMs) { return WeekKey(nowMs - 7 * kDayMs); }

std::int64_t SecondsToDayEnd(std::int64_t nowSeconds) {
    return (DayStartMs(nowSeconds * 1000) + kDayMs) / 1000 - nowSeconds;
}

std::int64_t SecondsToWeekEnd(std::int64_t nowSeconds) {
    std::int64_t dayStartMs = DayStartMs(nowSeconds * 1000);
    // Days since Monday of the championship day that holds the moment (1970-01-01 was a Thursday).
    std::int64_t mondayBased = ((dayStartMs + kHourMs) / kDayMs % 7 + 3 + 7) % 7;
    // Day 0 gives 3, a Thursday, so four days remain to Monday. At Monday 00:00 itself the result
    // is a full week.
    return (dayStartMs + (7 - mondayBased) * kDayMs) / 1000 - nowSeconds;
}

bool IsDayKey(std::string_view key) {
    if (key.size() != 8 || !AllDigits(key)) return false;
    int month = Number(key.substr(4, 2));
    int day = Number(key.substr(6, 2));
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

bool IsWeekKey(std::string_view key) {
    if ((key.size() != 5 && key.size() != 6) || !AllDigits(key) || key[4] == '0') return false;
    int week = Number(key.substr(4));
    // A leap year that starts on a Saturday reaches week 54: (365 + 6) / 7 + 1.
    return week >= 1 && week <= 54;
}

// Day keys have a fixed width, so text order is date order.
bool IsPastDay(std::string_view dayKey, std::int64_t nowMs) { return dayKey < std::string_view(DayKey(nowMs)); }

bool IsPastWeek(std::string_view weekKey, std::int64_t nowMs) {
    // Week keys vary in length and must be compared as numbers: as text, "20249" would come after
    // "202410".
    return ParseWeekKey(weekKey) < YearAndWeek(nowMs);
}

}  // namespace season::calendar
