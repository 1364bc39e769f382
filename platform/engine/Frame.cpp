// The frame loop and the routine scheduler of the runtime.
#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Runtime.h"

namespace engine::detail {

// Visits every component that is active and enabled at the moment of the visit. The object
// list only grows during a phase (memory is released in Purge), so indices stay valid;
// objects and components added during the phase wait for the next frame.
template <class Fn>
void Runtime::ForEachLiveComponent(Fn&& fn) {
    const std::size_t objectCount = objects_.size();
    for (std::size_t i = 0; i < objectCount; ++i) {
        GameObject* o = objects_[i].get();
        const std::size_t componentCount = o->components_.size();
        for (std::size_t j = 0; j < componentCount; ++j) {
            if (!o->IsAlive() || o->pendingDestroy_ || !o->activeInHierarchy_) break;
            Component* c = o->components_[j].get();
            if (c->enabledState_ && !c->pendingDestroy_ && c->IsAlive()) fn(*c);
        }
    }
}

void Runtime::Step(double delta, double realDelta) {
    time_.frameCount++;
    time_.unscaledDeltaTime = static_cast<float>(delta);
    time_.deltaTime = static_cast<float>(delta * time_.timeScale);
    time_.time += delta * time_.timeScale;
    time_.unscaledTime += delta;
    time_.realtime += realDelta;

    RunHooks(FramePhase::EarlyUpdate);
    StartPhase();
    ForEachLiveComponent([](Component& c) {
        if (c.started_) c.Update();
    });
    RunHooks(FramePhase::AfterUpdate);
    RoutinePhase();
    ForEachLiveComponent([](Component& c) {
        if (c.started_) c.LateUpdate();
    });
    RunHooks(FramePhase::AfterLateUpdate);
    DestroyPhase();
    Purge();
    ActivationPhase();
    DestroyPhase();  // what the arriving scene destroyed in Awake (a second singleton copy)
    Purge();
    PlayerPrefs::Save();
    RunHooks(FramePhase::EndOfFrame);
}

void Runtime::StartPhase() {
    ForEachLiveComponent([](Component& c) {
        if (!c.started_) {
            c.started_ = true;
            c.Start();
        }
    });
}

void Runtime::BroadcastApplicationPause(bool paused) {
    ForEachLiveComponent([paused](Component& c) { c.OnApplicationPause(paused); });
}

// ---- routines ----

RoutineHandle Runtime::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    auto state = std::make_shared<RoutineState>();
    state->handle = h;
    state->owner = &owner;
    state->ownerLiveness = owner.Liveness();
    h.promise().state = state.get();
    bool live = owner.IsAlive() && owner.enabledState_ && !owner.pendingDestroy_ && !owner.gameObject_->pendingDestroy_;
    if (!live) {
        Log::Warning("routine not started: " + owner.name() + " is not active");
        Finish(*state);
        return RoutineHandle(state);
    }
    std::erase_if(owner.routines_, [](const auto& r) { return r->done; });
    owner.routines_.push_back(state);
    routines_.push_back(state);
    Resume(state);
    return RoutineHandle(state);
}

void Runtime::Resume(const std::shared_ptr<RoutineState>& state) {
    state->wait = nullptr;  // a waiter may point into the frame; it is done with now
    state->running = true;
    state->handle.resume();
    state->running = false;
    if (state->stopped || state->handle.done()) Finish(*state);
}

void Runtime::Finish(RoutineState& state) {
    state.done = true;
    state.wait = nullptr;
    if (auto h = std::exchange(state.handle, {})) h.destroy();
}

void Runtime::Stop(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->done) return;
    state->stopped = true;
    if (!state->running) Finish(*state);  // a running frame is destroyed once it suspends
}

void Runtime::StopAll(Component& owner) {
    std::vector<std::shared_ptr<RoutineState>> list = std::move(owner.routines_);
    owner.routines_.clear();
    for (auto& r : list) Stop(r);
}

void Runtime::RoutinePhase() {
    const long long frame = time_.frameCount;
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<RoutineState> r = routines_[i];
        if (r->done || r->running) continue;
        if (!r->ownerLiveness->alive) {
            Stop(r);
            continue;
        }
        if (r->owner->pendingDestroy_ || r->owner->gameObject_->pendingDestroy_) continue;
        if (frame <= r->suspendFrame) continue;
        if (r->wait) {
            std::function<bool()> wait = r->wait;  // the predicate may stop its own routine
            if (!wait() || r->done) continue;
        }
        Resume(r);
    }
    std::erase_if(routines_, [](const auto& r) { return r->done; });
}

}  // namespace engine::detail
