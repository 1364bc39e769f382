#pragma once

#include <concepts>
#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

#include "platform/engine/Ref.h"

// Routines: C++20 coroutines owned by a component and resumed by the frame loop once per
// frame, after Update. A routine never outlives its owner: disabling, deactivating or
// destroying the owner stops it, and a stopped frame is destroyed only once it is suspended,
// so a routine that stops itself (or destroys its owner) is never freed while it runs.
//
// Waits on time (WaitForSeconds, WaitForSecondsRealtime, NextFrame, WaitUntil, WaitWhile)
// always last at least until the next frame. Waits on events (a Completion, another routine,
// any Waitable) continue at once when the event has already happened.
namespace engine {

class Component;

namespace detail {

struct RoutineState {
    std::coroutine_handle<> handle;
    Component* owner = nullptr;
    std::shared_ptr<Liveness> ownerLiveness;
    std::function<bool()> wait;  // empty: ready at the next frame
    long long suspendFrame = 0;
    bool running = false;  // inside resume(): its frame must not be destroyed now
    bool done = false;     // finished or stopped; frame destroyed
    bool stopped = false;
};

long long CurrentFrame();
double ScaledTime();
double RealTime();

// Records what a suspended routine waits for; the scheduler polls it once per frame.
struct Suspend {
    RoutineState* state;
    std::function<bool()> ready;
    bool immediate = false;

    bool await_ready() const noexcept { return immediate; }
    void await_suspend(std::coroutine_handle<>) {
        state->wait = std::move(ready);
        state->suspendFrame = CurrentFrame();
    }
    void await_resume() const noexcept {}
};

}  // namespace detail

// Waits this many seconds of scaled time (Time::time), so a time scale of 0 holds it.
struct WaitForSeconds {
    float seconds;
};
// Waits this many seconds of real time (Time::realtimeSinceStartup), whatever the time scale.
struct WaitForSecondsRealtime {
    float seconds;
};
struct NextFrame {};
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};

// A flag that something else sets when it is done (a web request, a backend reply...).
// Copies share the flag. `co_await completion` continues once it is set.
class Completion {
public:
    Completion() : set_(std::make_shared<bool>(false)) {}
    void Set() { *set_ = true; }
    void Reset() { *set_ = false; }
    bool IsSet() const { return *set_; }
    bool IsReady() const { return *set_; }

private:
    std::shared_ptr<bool> set_;
};

// The hook for later layers: anything with `bool IsReady() const` can be awaited; when it
// also has `Result()`, `co_await` yields that result. The object is polled in place (it lives
// in the suspended frame), so it may hold references.
template <class T>
concept Waitable = requires(const T& t) {
    { t.IsReady() } -> std::convertible_to<bool>;
};

class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<detail::RoutineState> state) : state_(std::move(state)) {}

    // True while the routine has not finished and was not stopped.
    bool IsRunning() const { return state_ && !state_->done; }
    explicit operator bool() const { return state_ != nullptr; }
    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) { return a.state_ == b.state_; }
    const std::shared_ptr<detail::RoutineState>& State() const { return state_; }

private:
    std::shared_ptr<detail::RoutineState> state_;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the frame over to the scheduler (used by Component::StartCoroutine).
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

namespace detail {

// Awaiting an unstarted routine starts it under the same owner and waits for it.
struct NestedRoutine {
    Routine routine;
    RoutineState* state;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<>);
    void await_resume() const noexcept {}
};

template <class W>
struct WaitableAwaiter {
    W waitable;
    RoutineState* state;
    bool await_ready() const { return waitable.IsReady(); }
    void await_suspend(std::coroutine_handle<>) {
        state->wait = [this] { return static_cast<bool>(waitable.IsReady()); };
        state->suspendFrame = CurrentFrame();
    }
    decltype(auto) await_resume() {
        if constexpr (requires { waitable.Result(); }) return waitable.Result();
    }
};

}  // namespace detail

struct Routine::promise_type {
    detail::RoutineState* state = nullptr;  // set when the routine is started

    Routine get_return_object() { return Routine{Handle::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;

    detail::Suspend await_transform(NextFrame) { return {state, nullptr}; }
    detail::Suspend await_transform(WaitForSeconds w);
    detail::Suspend await_transform(WaitForSecondsRealtime w);
    detail::Suspend await_transform(WaitUntil w) { return {state, std::move(w.predicate)}; }
    detail::Suspend await_transform(WaitWhile w) {
        return {state, [p = std::move(w.predicate)] { return !p(); }};
    }
    detail::Suspend await_transform(const RoutineHandle& h);
    detail::NestedRoutine await_transform(Routine&& r) { return {std::move(r), state}; }
    template <Waitable W>
    detail::WaitableAwaiter<std::decay_t<W>> await_transform(W&& w) {
        return {std::forward<W>(w), state};
    }
};

}  // namespace engine
