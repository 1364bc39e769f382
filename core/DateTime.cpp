/*
 * Reads the engine's clock for the local zone offset and for the current UTC moment.
 */
#include "core/DateTime.h"

#include "platform/engine/Clock.h"

std::int32_t LocalZoneOffset(std::int64_t utcSeconds) {
    return engine::Clock::Current().LocalOffsetSeconds(utcSeconds);
}

DateTime DateTime::UtcNow() {
    std::int64_t ms = engine::Clock::Current().NowUtcMilliseconds();
    // Rounds down before 1970 too, keeping milliseconds in 0 to 999: -1 ms gives second -1 and 999
    // ms.
    std::int64_t seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    DateTime now;
    now.civil = engine::ui::ToCivil(seconds, 0);
    now.millisecond = static_cast<int>(ms - seconds * 1000);
    now.kind = DateTimeKind::Utc;
    return now;
}
