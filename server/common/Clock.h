#pragma once
#include <chrono>
#include <cstdint>

namespace server {

// Wall-clock time in milliseconds since 1970, behind an interface so that expiry and lockout
// rules can be tested without waiting.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t NowMs() const = 0;
};

class SystemClock final : public Clock {
public:
    std::int64_t NowMs() const override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }
};

class ManualClock final : public Clock {
public:
    explicit ManualClock(std::int64_t startMs = 1'700'000'000'000) : nowMs(startMs) {}
    std::int64_t NowMs() const override { return nowMs; }
    void Advance(std::int64_t ms) { nowMs += ms; }

private:
    std::int64_t nowMs;
};

}  // namespace server
