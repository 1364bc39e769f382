#include "tests/support/StepUntil.h"

#include <thread>

namespace test_support {

bool StepUntil(engine::testing::Harness& harness, const std::function<bool()>& done, long long maxFrames,
               std::chrono::microseconds yield) {
    for (long long i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        harness.StepFrames(1);
        std::this_thread::sleep_for(yield);
    }
    return done();
}

bool StepUntil(engine::testing::Harness& harness, const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) return true;
        harness.StepFrames(1);
        std::this_thread::sleep_for(kOtherProcessYield);
    }
    return done();
}

}  // namespace test_support
