/*
 * Converts between UTC seconds and calendar fields in a fixed zone offset, and writes a date by a
 * letter pattern. Formatting first shifts the time into the zone and splits it into a day number
 * and a second of the day, then walks the pattern run by run. The calendar work is plain integer
 * arithmetic on day counts and consults no system clock or locale.
 */
#include <array>
#include <cstdio>

#include "platform/engine/ui/TextFormat.h"

namespace engine::ui {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::array<const char*, 12> kMonthNames = {"January", "February", "March",     "April",   "May",      "June",
                                                     "July",    "August",   "September", "October", "November", "December"};

// Rounds towards minus infinity where plain division rounds towards zero: -1 / 86400 is 0, but
// FloorDiv gives -1, the day before the epoch.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the year's end.
    y -= m <= 2;
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    // Day of the March-based year, from 0: 1 March gives 2 / 5 = 0, 1 April gives 155 / 5 = 31.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, CivilTime& out) {
    z += 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    out.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    out.year = yoe + era * 400 + (out.month <= 2);
}

std::string Padded(std::int64_t value, int width) {
    std::array<char, 24> buf{};
    std::snprintf(buf.data(), buf.size(), "%0*lld", width, static_cast<long long>(value));
    return buf.data();
}

std::size_t RunLength(std::string_view pattern, std::size_t pos) {
    std::size_t n = 1;
    while (pos + n < pattern.size() && pattern[pos + n] == pattern[pos]) ++n;
    return n;
}

// Text of one token (a run of one pattern letter); false when the letter is not a token.
bool TokenText(char letter, std::size_t n, const CivilTime& t, std::string& out) {
    const int width = n >= 2 ? 2 : 1;
    switch (letter) {
        case 'y':
            // One or two letters give the year within its century, kept non-negative for years
            // below zero; longer runs give the full year, zero-padded to the run's length.
            out += n <= 2 ? Padded(((t.year % 100) + 100) % 100, static_cast<int>(n)) : Padded(t.year, static_cast<int>(n));
            return true;
        case 'M':
            if (n >= 4) out += kMonthNames[static_cast<std::size_t>(t.month - 1)];
            else if (n == 3) out += std::string(kMonthNames[static_cast<std::size_t>(t.month - 1)]).substr(0, 3);
            else out += Padded(t.month, width);
            return true;
        case 'd': out += Padded(t.day, width); return true;
        case 'H': out += Padded(t.hour, width); return true;
        // Hours 0 and 12 both read 12 on a half-day clock; 13 reads 1.
        case 'h': out += Padded(t.hour % 12 == 0 ? 12 : t.hour % 12, width); return true;
        case 'm': out += Padded(t.minute, width); return true;
        case 's': out += Padded(t.second, width); return true;
        case 't': out += std::string(t.hour < 12 ? "AM" : "PM").substr(0, n >= 2 ? 2 : 1); return true;
        default: return false;
    }
}

}  // namespace

CivilTime ToCivil(std::int64_t utcSeconds, std::int32_t zoneOffsetSeconds) {
    const std::int64_t local = utcSeconds + zoneOffsetSeconds;
    const std::int64_t days = FloorDiv(local, kSecondsPerDay);
    // Floored days keep this in 0..86399 before 1970 too: local second -1 is day -1, second 86399,
    // so 23:59:59 on 31 December 1969.
    const std::int64_t secondOfDay = local - days * kSecondsPerDay;
    CivilTime out{};
    CivilFromDays(days, out);
    out.hour = static_cast<int>(secondOfDay / 3600);
    out.minute = static_cast<int>(secondOfDay / 60 % 60);
    out.second = static_cast<int>(secondOfDay % 60);
    return out;
}

std::int64_t FromCivil(const CivilTime& t, std::int32_t zoneOffsetSeconds) {
    return DaysFromCivil(t.year, t.month, t.day) * kSecondsPerDay + t.hour * 3600 + t.minute * 60 + t.second -
           zoneOffsetSeconds;
}

std::string FormatDate(std::int64_t utcSeconds, std::int32_t zoneOffsetSeconds, std::string_view pattern) {
    const CivilTime t = ToCivil(utcSeconds, zoneOffsetSeconds);
    std::string out;
    for (std::size_t pos = 0; pos < pattern.size();) {
        const char c = pattern[pos];
        if (c == '\'') {
            // Quoted text is copied without its quotes; with no closing quote it runs to the
            // pattern's end.
            const auto close = pattern.find('\'', pos + 1);
            const auto end = close == std::string_view::npos ? pattern.size() : close;
            out += pattern.substr(pos + 1, end - pos - 1);
            pos = end + 1;
            continue;
        }
        const std::size_t n = RunLength(pattern, pos);
        // Letters and punctuation that are no token are copied as they stand, the whole run at
        // once.
        if (!TokenText(c, n, t, out)) out.append(n, c);
        pos += n;
    }
    return out;
}

}  // namespace engine::ui
