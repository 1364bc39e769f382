#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The number and date texts screens show, written the way the app's format strings read:
// custom numeric patterns ("#,##0", "###,###,###", "0.00", "00"), the default number-to-text,
// and date patterns ("HH:mm dd/MM/yy", "dd MMMM yyyy", "yyyyMMdd").
namespace engine::ui {

inline constexpr std::string_view kNaira = "\xE2\x82\xA6";  // "₦", one character on screen

// Custom numeric pattern: '0' a required digit, '#' an optional digit, ',' between integer
// placeholders groups by thousands, '.' the decimal point; other characters before or after
// the placeholders are copied. Fractions round half away from zero; a pattern without a
// required integer digit prints nothing for zero ("#,###" of 0 is "").
std::string FormatNumber(double value, std::string_view pattern);
std::string FormatNumber(std::int64_t value, std::string_view pattern);

// The default text of a number: plain decimal digits for whole values (8500 -> "8500"), the
// shortest form that reads back as the same value otherwise (12.5 -> "12.5"); exponent form
// ("1E+15", "1E-05") only for magnitudes of 1e15 and more or below 1e-4.
std::string NumberText(double value);
std::string NumberText(float value);
std::string NumberText(std::int64_t value);

// "₦" followed by the amount: its default text, or formatted with `pattern`.
std::string MoneyText(double amount);
std::string MoneyText(double amount, std::string_view pattern);

// Date and time of a UTC timestamp (seconds) in a zone `zoneOffsetSeconds` east of UTC.
// Tokens: yyyy yy MMMM MMM MM M dd d HH H hh h mm m ss s tt; text in single quotes and any
// other character is copied.
std::string FormatDate(std::int64_t utcSeconds, std::int32_t zoneOffsetSeconds, std::string_view pattern);

struct CivilTime {
    std::int64_t year;
    int month;  // 1..12
    int day;    // 1..31
    int hour;
    int minute;
    int second;
};
CivilTime ToCivil(std::int64_t utcSeconds, std::int32_t zoneOffsetSeconds);
std::int64_t FromCivil(const CivilTime& local, std::int32_t zoneOffsetSeconds);

}  // namespace engine::ui
