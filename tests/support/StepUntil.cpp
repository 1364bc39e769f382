#include "tests/support/StepUntil.h"

#include <thread>

namespace test_support {

namespace {
constexpr auto kYield = std::chrono::microseconds(500);
}

bool StepUntil(engine::testing::Harness& harness, const std::function<bool()>& done, long long maxFrames) {
    for (long long i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        harness.StepFrames(1);
        std::this_thread::sleep_for(kYield);
    }
    return done();
}

bool StepUntil(engine::testing::Harness& harness, const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) return true;
        harness.StepFrames(1);
        std::this_thread::sleep_for(kYield);
    }
    return done();
}

}  // namespace test_support
