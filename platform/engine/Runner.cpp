/*
 * Advances the engine in fixed steps, back to back through the Step calls or paced by a steady
 * clock in RunRealtime, where only the real delta passed along is measured.
 */
#include "platform/engine/Runner.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/engine/Runtime.h"

namespace engine {

void Runner::Step() { detail::Runtime::Get().Step(step_, realDelta_.value_or(step_)); }

void Runner::StepFrames(long long frames) {
    for (long long i = 0; i < frames; ++i) Step();
}

void Runner::StepSeconds(double seconds) {
    // The small subtraction keeps rounding error from adding a frame: at a step of 0.1, 0.3 s runs
    // 3 frames, while 0.35 s rounds up to 4.
    auto frames = static_cast<long long>(std::ceil(seconds / step_ - 1e-6));
    StepFrames(frames);
}

long long Runner::RunRealtime(long long frames, const std::atomic<bool>* stop) {
    using Clock = std::chrono::steady_clock;
    auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(step_));
    auto next = Clock::now();
    auto last = next;
    long long run = 0;
    // A count of zero means no limit, so then only the stop flag ends the loop.
    while ((frames == 0 || run < frames) && !(stop && stop->load())) {
        auto now = Clock::now();
        double real = std::chrono::duration<double>(now - last).count();
        last = now;
        // The first pass has no earlier frame to measure from, so it reports one step.
        detail::Runtime::Get().Step(step_, run == 0 ? step_ : real);
        ++run;
        next += period;
        if (next > Clock::now()) {
            std::this_thread::sleep_until(next);
        } else {
            next = Clock::now();  // fell behind: do not try to catch up in a burst
        }
    }
    return run;
}

void Runner::SendApplicationPause(bool paused) { detail::Runtime::Get().BroadcastApplicationPause(paused); }

}  // namespace engine
