#pragma once

#include <atomic>
#include <optional>

namespace engine {

// Drives the frame loop without a window. Each Step is one frame, in this order:
//   1. time advances (frameCount, deltaTime = step * timeScale, realtime += real delta)
//   2. EarlyUpdate hooks
//   3. Start for components that are active and enabled and have not started
//   4. Update
//   5. AfterUpdate hooks
//   6. routines whose wait is over resume (started this frame: not before the next one)
//   7. LateUpdate
//   8. AfterLateUpdate hooks
//   9. deferred destroys (OnDisable, OnDestroy), memory of destroyed objects released
//  10. scene activation if due (an async load reaching 0.9, or allowed and activated),
//      then the destroys its Awake asked for
//  11. changed PlayerPrefs saved
//  12. EndOfFrame hooks
class Runner {
public:
    static constexpr double kDefaultStep = 1.0 / 60.0;

    explicit Runner(double step = kDefaultStep) : step_(step) {}

    double step() const { return step_; }
    void SetStep(double step) { step_ = step; }
    // The real time that passes per frame; unset: the same as the step.
    void SetRealDelta(std::optional<double> realDelta) { realDelta_ = realDelta; }

    void Step();
    void StepFrames(long long frames);
    // Steps until at least `seconds` of unscaled time have passed.
    void StepSeconds(double seconds);
    // Runs frames paced to the wall clock (real delta measured) until `frames` have run
    // (0: no limit) or `stop` turns true. Returns the frames run.
    long long RunRealtime(long long frames, const std::atomic<bool>* stop = nullptr);

    // OnApplicationPause(paused) to every active and enabled component.
    static void SendApplicationPause(bool paused);

private:
    double step_;
    std::optional<double> realDelta_;
};

}  // namespace engine
