#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server::season {

// The championship's days and weeks, in UTC+1, keyed as the app keys its boards: a day is
// "yyyyMMdd"; a week is the year followed by its week number without leading zeros, counted with
// weeks starting on Sunday and week 1 holding 1 January, taken of the day before (so weeks run
// Monday to Sunday). The week key splits at the turn of a year exactly as the app's does: the
// days of a week that fall in different years carry different keys.
std::string DayKey(std::int64_t nowMs);
std::string WeekKey(std::int64_t nowMs);
// The app's "yesterday" and "last week".
std::string PreviousDayKey(std::int64_t nowMs);
std::string PreviousWeekKey(std::int64_t nowMs);

// The start of the championship day that holds nowMs (00:00 UTC+1), in ms since 1970.
std::int64_t DayStartMs(std::int64_t nowMs);

bool IsDayKey(std::string_view key);
bool IsWeekKey(std::string_view key);
// Whether the period is over at nowMs (its draw may then be held). Keys must be valid.
bool IsPastDay(std::string_view dayKey, std::int64_t nowMs);
bool IsPastWeek(std::string_view weekKey, std::int64_t nowMs);

}  // namespace server::season
