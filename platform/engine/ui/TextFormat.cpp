/*
 * Formats numbers as text, either by a custom pattern or in the shortest default form. The pattern
 * route parses the pattern, reduces the value to decimal digits, rounds those digits as text and
 * lays them out with grouping, prefix and suffix. The default route takes the shortest scientific
 * form from std::to_chars and moves the decimal point by hand. Money texts put the currency sign
 * in front of either result. No state is kept between calls.
 */
#include "platform/engine/ui/TextFormat.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine::ui {
namespace {

// A parsed pattern: minInt is the zero-padded integer width, while minFrac and maxFrac bound the
// fraction digits. "#,##0.0#" gives minInt 1, group true, minFrac 1 and maxFrac 2.
struct NumberPattern {
    std::string prefix;
    std::string suffix;
    int minInt = 0;
    bool group = false;
    int minFrac = 0;
    int maxFrac = 0;
};

bool IsPlaceholder(char c) { return c == '0' || c == '#'; }

NumberPattern ParsePattern(std::string_view p) {
    NumberPattern out;
    const auto first = p.find_first_of("0#");
    // Without placeholders the whole pattern becomes the prefix, and with minInt and maxFrac at 0
    // the integer digits of a nonzero value still follow it.
    if (first == std::string_view::npos) {
        out.prefix = std::string(p);
        return out;
    }
    const auto last = p.find_last_of("0#");
    out.prefix = std::string(p.substr(0, first));
    out.suffix = std::string(p.substr(last + 1));
    const std::string_view body = p.substr(first, last - first + 1);
    const auto point = body.find('.');
    const std::string_view intPart = body.substr(0, point);
    bool seenZero = false;
    for (std::size_t i = 0; i < intPart.size(); ++i) {
        const char c = intPart[i];
        if (c == '0') seenZero = true;
        // Each placeholder from the first '0' on is required, so "0#" demands two digits just as
        // "00" does.
        if (IsPlaceholder(c) && seenZero) ++out.minInt;
        // A comma groups only if another integer placeholder follows it; its exact position does
        // not matter, as Group always works in threes.
        if (c == ',' && intPart.find_first_of("0#", i) != std::string_view::npos) out.group = true;
    }
    if (point != std::string_view::npos) {
        int placeholders = 0;
        for (char c : body.substr(point + 1)) {
            if (!IsPlaceholder(c)) continue;
            ++placeholders;
            // A '0' makes the optional places before it required too: "0.#0" has minFrac 2.
            if (c == '0') out.minFrac = placeholders;
        }
        out.maxFrac = placeholders;
    }
    return out;
}

std::string Group(const std::string& digits) {
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A comma goes wherever the digits left are a multiple of three: in "1234567" before the 2
        // (six left) and the 5 (three left).
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// Lays out an absolute value given as its integer digits and exactly maxFrac fraction digits.
std::string Render(bool negative, std::string intDigits, std::string fracDigits, const NumberPattern& p) {
    // Leading zeros are dropped so that minInt alone decides the padding; a zero under "#,###"
    // ends up with no integer digits.
    const auto firstNonZero = intDigits.find_first_not_of('0');
    intDigits = firstNonZero == std::string::npos ? std::string() : intDigits.substr(firstNonZero);
    // Judged on the rounded digits, so -0.004 with "0.00" prints "0.00" without a minus sign.
    const bool isZero = intDigits.empty() && fracDigits.find_first_not_of('0') == std::string::npos;
    if (intDigits.size() < static_cast<std::size_t>(p.minInt)) {
        intDigits.insert(0, static_cast<std::size_t>(p.minInt) - intDigits.size(), '0');
    }
    while (fracDigits.size() > static_cast<std::size_t>(p.minFrac) && fracDigits.back() == '0') fracDigits.pop_back();
    // The sign goes before the prefix, not next to the digits.
    std::string out = (negative && !isZero) ? "-" : "";
    out += p.prefix;
    out += p.group ? Group(intDigits) : intDigits;
    if (!fracDigits.empty()) out += "." + fracDigits;
    out += p.suffix;
    return out;
}

// Rounds a decimal digit string whose first `point` digits are the integer part to `frac`
// decimals, half away from zero; returns the integer and the fraction digits.
std::pair<std::string, std::string> RoundDecimal(std::string digits, int point, int frac) {
    // Values below 0.1 arrive with a point under 1. For 0.05 the digits start with 5 and point is
    // -1, so two zeros go in front, giving "0" and "05..." around the point.
    if (point < 1) {
        digits.insert(0, static_cast<std::size_t>(1 - point), '0');
        point = 1;
    }
    const auto needed = static_cast<std::size_t>(point + frac);
    if (digits.size() < needed) digits.append(needed - digits.size(), '0');
    if (digits.size() > needed) {
        const bool up = digits[needed] >= '5';
        digits.resize(needed);
        std::size_t pos = needed;
        bool carry = up;
        // Carries leftwards through nines. For 9.995 at two decimals, "999" becomes "000" with a
        // carry left over, then "1000" with the point moved to 2: "10" and "00".
        while (carry && pos > 0) {
            --pos;
            carry = digits[pos] == '9';
            digits[pos] = carry ? '0' : static_cast<char>(digits[pos] + 1);
        }
        if (carry) {
            digits.insert(0, "1");
            ++point;
        }
    }
    const auto p = static_cast<std::size_t>(point);
    return {digits.substr(0, p), digits.substr(p)};
}

// A double's 15 significant digits, as the app's number patterns have always rounded from,
// so that 1.005 with "0.00" gives "1.01".
std::pair<std::string, int> SignificantDigits(double magnitude) {
    // Needs a finite magnitude: the loop below runs until it meets the exponent's 'e', which the
    // text of an infinity does not have.
    std::array<char, 40> buf{};
    std::snprintf(buf.data(), buf.size(), "%.14e", magnitude);
    std::string digits;
    const char* c = buf.data();
    for (; *c != 'e'; ++c) {
        if (*c != '.') digits += *c;
    }
    // The exponent counts from the first digit, so one more gives the number of integer digits:
    // 1250 has exponent 3 and point 4.
    return {digits, std::atoi(c + 1) + 1};
}

// Shortest round-trip digits and decimal exponent of a value, laid out as the default text.
std::string LayOutShortest(const char* begin, const char* end) {
    std::string_view text(begin, static_cast<std::size_t>(end - begin));
    std::string out;
    if (text.front() == '-') {
        out = "-";
        text.remove_prefix(1);
    }
    const auto e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e)) {
        if (c != '.') digits += c;
    }
    const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    // The exponent is that of the first digit, so 1e15 is the smallest magnitude to take the upper
    // exponent form and 0.0001 is still written out.
    if (exponent >= 15 || exponent < -4) {
        std::array<char, 16> exp{};
        std::snprintf(exp.data(), exp.size(), "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        out += digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        return out + exp.data();
    }
    const int point = exponent + 1;
    // 0.00025 has digits "25" and exponent -4, so point is -3 and three zeros follow "0.".
    if (point <= 0) return out + "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    const auto p = static_cast<std::size_t>(point);
    // 8500 has digits "85" and point 4, so two zeros are appended; 12.5 has "125" and point 2 and
    // is split on the next line.
    if (digits.size() <= p) return out + digits + std::string(p - digits.size(), '0');
    return out + digits.substr(0, p) + "." + digits.substr(p);
}

// Handles the values without a digit-and-exponent layout first, and prints negative zero as plain
// "0". Float stays a template parameter because the shortest digits depend on the type: 0.1f gives
// "0.1", whereas widened to double it would show many more digits.
template <typename Float>
std::string ShortestText(Float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    if (value == 0) return "0";
    std::array<char, 64> buf{};
    const auto result = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific);
    return LayOutShortest(buf.data(), result.ptr);
}

}  // namespace

std::string FormatNumber(double value, std::string_view pattern) {
    const NumberPattern p = ParsePattern(pattern);
    // NaN and infinities ignore the pattern, prefix and suffix included, and must not reach
    // SignificantDigits.
    if (!std::isfinite(value)) return NumberText(value);
    if (value == 0.0) return Render(false, "0", std::string(static_cast<std::size_t>(p.maxFrac), '0'), p);
    auto [digits, point] = SignificantDigits(std::fabs(value));
    auto [intDigits, fracDigits] = RoundDecimal(digits, point, p.maxFrac);
    return Render(value < 0, intDigits, fracDigits, p);
}

std::string FormatNumber(std::int64_t value, std::string_view pattern) {
    const NumberPattern p = ParsePattern(pattern);
    // Negates in unsigned arithmetic, so the smallest int64, whose positive counterpart does not
    // fit the signed type, still gets its right magnitude.
    const std::uint64_t magnitude =
        value < 0 ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    // Integers skip the 15-digit reduction and keep every digit; the fraction is all zeros, so 5
    // with "0.00" gives "5.00".
    return Render(value < 0, std::to_string(magnitude), std::string(static_cast<std::size_t>(p.maxFrac), '0'), p);
}

std::string NumberText(double value) { return ShortestText(value); }
std::string NumberText(float value) { return ShortestText(value); }
std::string NumberText(std::int64_t value) { return std::to_string(value); }

// The currency sign comes before any minus: -50 gives "₦-50".
std::string MoneyText(double amount) { return std::string(kNaira) + NumberText(amount); }
std::string MoneyText(double amount, std::string_view pattern) {
    return std::string(kNaira) + FormatNumber(amount, pattern);
}

}  // namespace engine::ui
