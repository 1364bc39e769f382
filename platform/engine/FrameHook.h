#pragma once

#include <functional>

namespace engine {

// Points in the frame where engine layers (input, web requests, UI events, rendering) run
// their per-frame work. See Runner.h for the whole order.
enum class FramePhase {
    EarlyUpdate,      // after time advances, before Start and Update
    AfterUpdate,      // after Update, before routines resume
    AfterLateUpdate,  // after LateUpdate, before deferred destroys
    EndOfFrame,       // after scene activation: the frame's objects are final
};

// Runs `fn` at `phase` of every frame while the hook object lives (it unregisters itself).
class FrameHook {
public:
    FrameHook(FramePhase phase, std::function<void()> fn);
    ~FrameHook();
    FrameHook(const FrameHook&) = delete;
    FrameHook& operator=(const FrameHook&) = delete;

    FramePhase phase() const { return phase_; }
    void Run() { fn_(); }

private:
    FramePhase phase_;
    std::function<void()> fn_;
};

}  // namespace engine
