#pragma once

// Steps a headless engine until a condition holds. Between frames the thread yields briefly,
// so a server in another process (or sockets polled by a frame hook) can make progress.

#include <chrono>
#include <functional>

#include "platform/engine/Harness.h"

namespace test_support {

// The yield between frames: short for sockets in this process, longer where the other end is
// a process of its own, which keeps a frame budget worth the same wall-clock time.
constexpr std::chrono::microseconds kInProcessYield{300};
constexpr std::chrono::microseconds kOtherProcessYield{500};

// True as soon as done() holds, checked before each frame; false after maxFrames frames.
bool StepUntil(engine::testing::Harness& harness, const std::function<bool()>& done, long long maxFrames = 3000,
               std::chrono::microseconds yield = kInProcessYield);
// The same bounded by wall-clock time, for waits on another process (a restart, a login).
bool StepUntil(engine::testing::Harness& harness, const std::function<bool()>& done, std::chrono::milliseconds timeout);

}  // namespace test_support
