/*
 * Turns what a routine awaits into a condition that is polled once a frame. Time waits compare a
 * deadline, handle waits read a done flag, and a nested routine is started at once, then watched
 * the same way. An exception ends at the promise, which logs it.
 */
#include "platform/engine/Routine.h"

#include <exception>

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

namespace engine {

namespace detail {

long long CurrentFrame() { return Runtime::Get().Time().frameCount; }
double ScaledTime() { return Runtime::Get().Time().time; }
double RealTime() { return Runtime::Get().Time().realtime; }

namespace {
// Accumulated frame steps are not exact: 6 steps of 1/60 s must count as 0.1 s.
constexpr double kTimeSlack = 1e-6;
}  // namespace

bool NestedRoutine::await_suspend(std::coroutine_handle<>) {
    RoutineHandle child = state->owner->StartCoroutine(std::move(routine));
    if (state->stopped) return true;  // the child stopped us: stay suspended, the scheduler frees us
    // A child that already finished within StartCoroutine needs no wait; returning false resumes
    // the parent at once.
    if (!child.IsRunning()) return false;
    // Sharing the child's state keeps the flag readable after the child's frame is destroyed.
    state->wait = [s = child.State()] { return s->done; };
    state->suspendFrame = CurrentFrame();
    return true;
}

}  // namespace detail

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    // Null after Release, so only a frame that was never handed over is destroyed.
    if (handle_) handle_.destroy();
}

void Routine::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine ended by an exception");
    }
}

detail::Suspend Routine::promise_type::await_transform(WaitForSeconds w) {
    // The deadline is fixed at the co_await: begun at time 2.0, a wait of 0.5 s ends at the first
    // poll from 2.5 on, give or take the slack.
    double until = detail::ScaledTime() + w.seconds;
    return {state, [until] { return detail::ScaledTime() + detail::kTimeSlack >= until; }};
}

detail::Suspend Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    double until = detail::RealTime() + w.seconds;
    return {state, [until] { return detail::RealTime() + detail::kTimeSlack >= until; }};
}

detail::Suspend Routine::promise_type::await_transform(const RoutineHandle& h) {
    if (!h.IsRunning()) return {state, nullptr, true};
    return {state, [s = h.State()] { return s->done; }};
}

}  // namespace engine
