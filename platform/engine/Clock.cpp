/*
 * Answers date and time questions through one shared clock, using the system's clock and zone
 * while none is installed.
 */
#include "platform/engine/Clock.h"

#include <chrono>
#include <ctime>

namespace engine {

namespace {

std::shared_ptr<const Clock>& Installed() {
    static std::shared_ptr<const Clock> clock;
    return clock;
}

}  // namespace

std::int64_t Clock::NowUtcSeconds() const {
    std::int64_t ms = NowUtcMilliseconds();
    // Division truncates toward zero, so a negative time is negated and rounded up to get the
    // floor: -1 ms gives -(1000 / 1000) = -1, and -1001 ms gives -(2000 / 1000) = -2.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

const Clock& Clock::Current() {
    static const SystemClock system;
    const auto& c = Installed();
    return c ? *c : system;
}

void Clock::Set(std::shared_ptr<const Clock> clock) { Installed() = std::move(clock); }

std::int64_t SystemClock::NowUtcMilliseconds() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int32_t SystemClock::LocalOffsetSeconds(std::int64_t utcSeconds) const {
    std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return static_cast<std::int32_t>(local.tm_gmtoff);
}

}  // namespace engine
