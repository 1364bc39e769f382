#pragma once
// The championship's days and weeks, in UTC+1, as the app and the server both key them: a day
// is "yyyyMMdd"; a week is the year followed by its week number without leading zeros, counted
// with weeks starting on Sunday and week 1 holding 1 January, taken of the day before (so weeks
// run Monday to Sunday). The week key splits at the turn of a year: the days of a week that fall
// in different years carry different keys. Engine-free: the server links it.
#include <cstdint>
#include <string>
#include <string_view>

namespace season::calendar {

std::string DayKey(std::int64_t nowMs);
std::string WeekKey(std::int64_t nowMs);
// The boards' "yesterday" and "last week".
std::string PreviousDayKey(std::int64_t nowMs);
std::string PreviousWeekKey(std::int64_t nowMs);

// The start of the championship day that holds nowMs (00:00 UTC+1), in ms since 1970.
std::int64_t DayStartMs(std::int64_t nowMs);
// Seconds left to the next 00:00 UTC+1 (1 to 86400), and to the next Monday 00:00 UTC+1 (1 to
// 604800).
std::int64_t SecondsToDayEnd(std::int64_t nowSeconds);
std::int64_t SecondsToWeekEnd(std::int64_t nowSeconds);

bool IsDayKey(std::string_view key);
bool IsWeekKey(std::string_view key);
// Whether the period is over at nowMs (its draw may then be held). Keys must be valid.
bool IsPastDay(std::string_view dayKey, std::int64_t nowMs);
bool IsPastWeek(std::string_view weekKey, std::int64_t nowMs);

}  // namespace season::calendar
