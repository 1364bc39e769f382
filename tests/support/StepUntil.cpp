#include "tests/support/StepUntil.h"

#include <thread>

namespace test_support {
namespace {

// Keeps frames at one per `period` of wall time on average. It sleeps only once it is a
// millisecond ahead, and a sleep that overshoots (coarse timers, a loaded machine) is made up
// by the frames after it rather than added to every frame; the make-up is capped, so a long
// stall never turns into a burst of frames that gives another process no time to answer.
class Pacer {
public:
    explicit Pacer(std::chrono::microseconds period) : period_(period) {}

    void AfterFrame() {
        using namespace std::chrono_literals;
        next_ += period_;
        const auto now = Clock::now();
        if (next_ < now - 20ms) next_ = now - 20ms;
        if (next_ > now + 1ms) std::this_thread::sleep_until(next_);
    }

private:
    using Clock = std::chrono::steady_clock;
    std::chrono::microseconds period_;
    Clock::time_point next_ = Clock::now();
};

}  // namespace

bool StepUntil(engine::testing::Harness& harness, const std::function<bool()>& done, long long maxFrames,
               std::chrono::microseconds yield) {
    Pacer pacer(yield);
    for (long long i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        harness.StepFrames(1);
        pacer.AfterFrame();
    }
    return done();
}

bool StepUntil(engine::testing::Harness& harness, const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    Pacer pacer(kOtherProcessYield);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) return true;
        harness.StepFrames(1);
        pacer.AfterFrame();
    }
    return done();
}

}  // namespace test_support
