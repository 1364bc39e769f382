#pragma once

#include <cstdint>
#include <memory>

namespace engine {

// Wall-clock time for the app's dates (UTC now, local time zone). Frame time is Time's.
// Tests install a FixedClock; the default reads the system clock and zone.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t NowUtcMilliseconds() const = 0;
    // Seconds east of UTC of the local zone at that UTC moment (daylight saving included).
    virtual std::int32_t LocalOffsetSeconds(std::int64_t utcSeconds) const = 0;

    std::int64_t NowUtcSeconds() const;  // floor of the milliseconds

    static const Clock& Current();
    // Installs a clock (nullptr restores the system clock).
    static void Set(std::shared_ptr<const Clock> clock);
};

class SystemClock : public Clock {
public:
    std::int64_t NowUtcMilliseconds() const override;
    std::int32_t LocalOffsetSeconds(std::int64_t utcSeconds) const override;
};

// A clock that stands still until told otherwise, in a fixed zone.
class FixedClock : public Clock {
public:
    explicit FixedClock(std::int64_t utcMilliseconds = 0, std::int32_t offsetSeconds = 0)
        : now_(utcMilliseconds), offset_(offsetSeconds) {}
    std::int64_t NowUtcMilliseconds() const override { return now_; }
    std::int32_t LocalOffsetSeconds(std::int64_t) const override { return offset_; }
    void SetNow(std::int64_t utcMilliseconds) { now_ = utcMilliseconds; }
    void Advance(std::int64_t milliseconds) { now_ += milliseconds; }
    void SetOffset(std::int32_t seconds) { offset_ = seconds; }

private:
    std::int64_t now_;
    std::int32_t offset_;
};

}  // namespace engine
