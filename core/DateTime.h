#pragma once

// A calendar moment as screens pass it to Global's converters: wall-clock fields, and whether
// they read in UTC or in the device's local time zone.

#include <cstdint>

#include "platform/engine/ui/TextFormat.h"

enum class DateTimeKind { Local, Utc };

struct DateTime {
    engine::ui::CivilTime civil{1970, 1, 1, 0, 0, 0};
    int millisecond = 0;
    DateTimeKind kind = DateTimeKind::Local;

    // Now, in UTC, from the engine's wall clock.
    static DateTime UtcNow();

    friend bool operator==(const DateTime& a, const DateTime& b) {
        return a.civil.year == b.civil.year && a.civil.month == b.civil.month && a.civil.day == b.civil.day &&
               a.civil.hour == b.civil.hour && a.civil.minute == b.civil.minute &&
               a.civil.second == b.civil.second && a.millisecond == b.millisecond && a.kind == b.kind;
    }
};

// The local zone's offset east of UTC, in seconds, at a UTC moment (the engine's clock).
std::int32_t LocalZoneOffset(std::int64_t utcSeconds);
