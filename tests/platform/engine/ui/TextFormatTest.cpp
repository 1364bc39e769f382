/*
 * Checks the text made from numbers, money and dates, along with the UTF-8 helpers. Most tests are
 * tables of input, pattern and expected string, with the input or pattern streamed into the
 * failure message where the row alone would be hard to find. Dates are Unix seconds plus a zone
 * offset in seconds, so no case depends on the machine's own time zone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "platform/engine/ui/TextFormat.h"
#include "platform/engine/ui/Utf8.h"

namespace engine::ui {
namespace {

struct NumberCase {
    double value;
    const char* pattern;
    const char* expected;
};

// A # place prints nothing when it has no digit, so zero under "#,###" is an empty string, while a
// 0 place forces a digit. Grouping is by threes wherever the commas stand: "###,###,####" still
// turns 12345 into "12,345".
TEST(FormatNumber, PatternsOfTheScreens) {
    // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3, and a value that rounds to
    // zero loses its minus sign. The double nearest 1.005 lies slightly below it, so getting 1.01
    // means rounding follows the decimal digits and not the exact binary value.
    const NumberCase cases[] = {
        {0, "#,##0", "0"},
        {1234, "#,##0", "1,234"},
        {-1234567, "#,##0", "-1,234,567"},
        {999.5, "#,##0", "1,000"},
        {12.4, "#,##0", "12"},
        {1000000, "#,##0", "1,000,000"},
        {0, "#,###", ""},
        {0.4, "#,###", ""},
        {-0.4, "#,###", ""},
        {5, "#,###", "5"},
        {1234567, "#,###", "1,234,567"},
        {0, "###,###,##0", "0"},
        {123456789, "###,###,##0", "123,456,789"},
        {1234567890, "###,###,##0", "1,234,567,890"},
        {0, "###,###,###", ""},
        {1000, "###,###,###", "1,000"},
        {50000, "###,###,###,###", "50,000"},
        {12345, "###,###,####", "12,345"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {0.49, "0", "0"},
        {-0.4, "0", "0"},
        {5, "00", "05"},
        {59.6, "00", "60"},
        {1.005, "0.00", "1.01"},
        {0.125, "0.00", "0.13"},
        {3, "0.00", "3.00"},
        {1.5, "0.##", "1.5"},
        {2, "0.##", "2"},
        {9.999, "0.00", "10.00"},
        {1500, "#,##0 coins", "1,500 coins"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatNumber(c.value, c.pattern), c.expected) << c.value << " with " << c.pattern;
    }
}

TEST(FormatNumber, WholeNumbersAreExact) {
    EXPECT_EQ(FormatNumber(std::int64_t{0}, "#,###"), "");
    EXPECT_EQ(FormatNumber(std::int64_t{-5000}, "#,##0"), "-5,000");
    // The minimum has no positive counterpart in 64 bits, so simply negating it would overflow.
    EXPECT_EQ(FormatNumber(std::numeric_limits<std::int64_t>::min(), "#,##0"), "-9,223,372,036,854,775,808");
    // This is 2^53 + 1, which a double cannot hold; a detour through double would change the last
    // digit.
    EXPECT_EQ(FormatNumber(std::int64_t{9007199254740993}, "0"), "9007199254740993");
}

TEST(NumberText, ShortestRoundTripWithoutExponentForOrdinaryValues) {
    // Plain notation covers 0.0001 and values below 1e15; at 1e15, and at 1e-5, the exponent form
    // takes over with at least two exponent digits.
    const std::pair<double, const char*> cases[] = {
        {8500, "8500"},          {12.5, "12.5"},    {0.1, "0.1"},
        {-3, "-3"},              {0, "0"},          {0.0001, "0.0001"},
        {1e15, "1E+15"},         {1e-5, "1E-05"},   {123456789012345.0, "123456789012345"},
        {0.1 + 0.2, "0.30000000000000004"},          {-1.5e-7, "-1.5E-07"},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(NumberText(value), expected);
    EXPECT_EQ(NumberText(12.5f), "12.5");
    // Widening 0.1f to double first would expose digits such as 0.10000000149, so floats need
    // their own shortest form.
    EXPECT_EQ(NumberText(0.1f), "0.1");
    EXPECT_EQ(NumberText(std::int64_t{-42}), "-42");
}

TEST(MoneyText, NairaSignThenAmount) {
    EXPECT_EQ(MoneyText(8500.0), "₦8500");
    EXPECT_EQ(MoneyText(1500, "#,##0"), "₦1,500");
    // The sign counts as one character although it takes three bytes.
    EXPECT_EQ(utf8::Length(MoneyText(100.0)), 4u);
}

TEST(FormatDate, AcrossYearBoundaryAndZones) {
    constexpr std::int64_t kNewYearEveUtc = 1704065400;  // 2023-12-31 23:30:00 UTC
    struct Case {
        std::int32_t zone;
        const char* pattern;
        const char* expected;
    };
    // One hour east moves 23:30 to 00:30, which changes day, month and year together. Quotes keep
    // the letters of 'Day' from being read as pattern letters.
    const Case cases[] = {
        {0, "HH:mm dd/MM/yy", "23:30 31/12/23"},
        {0, "dd MMMM yyyy", "31 December 2023"},
        {0, "yyyyMMdd", "20231231"},
        {3600, "HH:mm dd/MM/yy", "00:30 01/01/24"},
        {3600, "dd MMMM yyyy", "01 January 2024"},
        {3600, "yyyyMMdd", "20240101"},
        {-5 * 3600, "HH:mm dd/MM/yy", "18:30 31/12/23"},
        {3600, "'Day' d, MMM", "Day 1, Jan"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatDate(kNewYearEveUtc, c.zone, c.pattern), c.expected) << c.pattern;
}

TEST(FormatDate, MonthEndsLeapDaysAndWideRange) {
    // The timestamp is noon on the leap day, so twelve hours more is exactly midnight on 1 March.
    EXPECT_EQ(FormatDate(1709208000, 0, "dd MMMM yyyy"), "29 February 2024");
    EXPECT_EQ(FormatDate(1709208000 + 12 * 3600, 0, "dd MMMM yyyy"), "01 March 2024");
    EXPECT_EQ(FormatDate(1709208000 + 12 * 3600 - 1, 3600, "HH:mm dd/MM/yy"), "00:59 01/03/24");
    // Negative times must round down to the previous day, not towards zero.
    EXPECT_EQ(FormatDate(-1, 0, "yyyyMMdd HH:mm"), "19691231 23:59");
    EXPECT_EQ(FormatDate(4102444800, 0, "dd MMMM yyyy"), "01 January 2100");
    const CivilTime t{2031, 7, 15, 9, 5, 7};
    EXPECT_EQ(FormatDate(FromCivil(t, 3600), 3600, "yyyyMMdd HH:mm"), "20310715 09:05");
}

TEST(Utf8, CountsCodePointsNotBytes) {
    EXPECT_EQ(utf8::Length("₦100"), 4u);
    EXPECT_EQ(utf8::Prefix("₦₦₦", 2), "₦₦");
    std::string s = "a₦";
    utf8::PopBack(s);
    EXPECT_EQ(s, "a");
    EXPECT_EQ(utf8::Length("\xE2\x82"), 2u);  // a cut-off sequence: two stray bytes
    std::size_t pos = 0;
    EXPECT_EQ(utf8::Next("₦", pos), U'\u20A6');
    std::string out;
    utf8::Append(out, U'\u20A6');
    EXPECT_EQ(out, "₦");
}

}  // namespace
}  // namespace engine::ui
