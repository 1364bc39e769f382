/*
 * Animates positions, scales, rotations, colours and plain values over time. Each factory in the
 * tween namespace calls Make, which packs a getter, a setter and an end value into a shared state
 * and adds it to the process-wide runner. The runner owns the states and steps them after each
 * update; a TweenHandle only refers to one weakly, so its calls do nothing once the state is gone.
 * A tween ends when its clock finishes, when it is killed or when its target dies, and it leaves
 * the runner's list at the end of a step.
 */
#include "platform/engine/ui/Tween.h"

#include <optional>
#include <vector>

#include "platform/engine/FrameHook.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine::ui {
namespace detail {

struct TweenState {
    TweenClock clock{TweenTiming{}};
    std::weak_ptr<engine::detail::Liveness> target;
    const void* targetKey = nullptr;
    const GameObject* targetObject = nullptr;  // read only while `target` is alive
    std::function<std::function<void(float)>()> begin;  // captures the start value
    std::function<void(float)> apply;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;
    bool unscaled = false;
    bool finished = false;

    // Turns false as soon as the game object is being destroyed, even if the target itself still
    // exists. targetObject is null for a target that is neither a game object nor a component, and
    // then liveness alone decides.
    bool TargetAlive() const {
        const auto life = target.lock();
        return life && life->alive && !(targetObject && targetObject->IsBeingDestroyed());
    }
    void Apply(float eased) {
        // The start value is read on the first application, not at creation, so a delayed tween
        // starts from wherever its target is once the delay has passed.
        if (!apply) apply = begin();
        apply(eased);
        if (onUpdate) onUpdate();
    }
};

// The tweens of the process, stepped by the frame loop through a hook.
class TweenRunner {
public:
    static TweenRunner& Get() {
        static TweenRunner runner;
        return runner;
    }

    void Add(std::shared_ptr<TweenState> state) { tweens_.push_back(std::move(state)); }
    std::vector<std::shared_ptr<TweenState>>& Tweens() { return tweens_; }

private:
    TweenRunner() : hook_(FramePhase::AfterUpdate, [this] { Step(); }) {}

    void Step() {
        const std::size_t count = tweens_.size();  // tweens made while stepping start next frame
        for (std::size_t i = 0; i < count; ++i) {
            // Holds its own reference, because a callback may add a tween and make the vector
            // reallocate. Entries are erased only after the loop, so the indices stay valid.
            const std::shared_ptr<TweenState> t = tweens_[i];
            // A callback earlier in this step may have killed this tween.
            if (t->finished) continue;
            // Checked before Apply because the getters and setters hold plain references to the
            // target. A tween dropped here does not run onComplete.
            if (!t->TargetAlive()) {
                t->finished = true;
                continue;
            }
            const float dt = t->unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
            const auto sample = t->clock.Advance(dt);
            // While the delay runs nothing is applied, so the start value is not captured yet.
            if (!sample.started) continue;
            t->Apply(sample.eased);
            // The setter or onUpdate may have killed the tween during Apply; testing finished
            // again keeps onComplete from running after that.
            if (sample.finished && !t->finished) {
                // Set before onComplete, so inside the callback the tween counts as inactive and
                // killing it again does nothing.
                t->finished = true;
                if (t->onComplete) t->onComplete();
            }
        }
        std::erase_if(tweens_, [](const std::shared_ptr<TweenState>& t) { return t->finished; });
    }

    std::vector<std::shared_ptr<TweenState>> tweens_;
    // Declared after tweens_, so the list exists before the hook is made and outlives it on
    // destruction.
    engine::FrameHook hook_;
};

}  // namespace detail

namespace {

using detail::TweenRunner;
using detail::TweenState;

// The object a target lives on: a tween stops as soon as that object is being destroyed.
const GameObject* ObjectOf(const engine::Object& target) {
    if (const auto* o = dynamic_cast<const GameObject*>(&target)) return o;
    if (const auto* c = dynamic_cast<const engine::Component*>(&target)) return &c->gameObject();
    return nullptr;
}

// Straight-line blend: from 1 to 0 at t = 0.25 gives 0.75. A t outside 0..1 carries on past the
// ends.
template <class T>
T LerpValue(T a, T b, float t) {
    return a + (b - a) * t;
}

// Builds and registers a tween of `target`. Value must support +, - and scaling by a float. The
// clock starts with only the duration set; the handle's setters fill in the rest.
template <class Value, class Get, class Set>
TweenHandle Make(const engine::Object& target, float time, Value to, Get get, Set set) {
    auto state = std::make_shared<TweenState>();
    TweenTiming timing;
    timing.duration = time;
    state->clock = TweenClock(timing);
    state->target = target.Liveness();
    state->targetKey = &target;
    state->targetObject = ObjectOf(target);
    // Called once, by the first Apply: it reads the start value and returns a function with both
    // ends fixed, so later changes to the target do not shift the path.
    state->begin = [get, set, to]() -> std::function<void(float)> {
        const Value from = get();
        return [set, from, to](float e) { set(LerpValue(from, to, e)); };
    };
    TweenRunner::Get().Add(state);
    return TweenHandle(state);
}

// Blends channel by channel, alpha included.
Color LerpColor(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

// The timing setters copy the current timing, change their own part and build a new clock from it,
// so chained calls keep each other's settings.
TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto s = state_.lock()) {
        TweenTiming t = s->clock.Timing();
        t.delay = seconds;
        s->clock = TweenClock(t);
    }
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto s = state_.lock()) {
        TweenTiming t = s->clock.Timing();
        t.ease = ease;
        s->clock = TweenClock(t);
    }
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (auto s = state_.lock()) {
        TweenTiming t = s->clock.Timing();
        t.loops = loops;
        t.loopType = type;
        s->clock = TweenClock(t);
    }
    return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
    if (auto s = state_.lock()) s->unscaled = unscaled;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (auto s = state_.lock()) s->onComplete = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> fn) {
    if (auto s = state_.lock()) s->onUpdate = std::move(fn);
    return *this;
}

// Stops the tween. Without `complete` the target stays where it is and onComplete does not run;
// with it, a living target jumps to the clock's final progress, then onUpdate and onComplete run.
void TweenHandle::Kill(bool complete) {
    auto s = state_.lock();
    if (!s || s->finished) return;
    // Marked first, so a callback below that kills the same tween again returns at once. The state
    // stays in the runner's list until the next step clears it.
    s->finished = true;
    if (!complete || !s->TargetAlive()) return;
    s->Apply(s->clock.FinalProgress());
    if (s->onComplete) s->onComplete();
}

bool TweenHandle::IsActive() const {
    auto s = state_.lock();
    return s && !s->finished && s->TargetAlive();
}

namespace tween {

TweenHandle Move(RectTransform& t, Vec2 to, float time) {
    return Make(t, time, to, [&t] { return t.position(); }, [&t](Vec2 v) { t.SetPosition(v); });
}
TweenHandle MoveLocal(RectTransform& t, Vec2 to, float time) {
    return Make(t, time, to, [&t] { return t.localPosition(); }, [&t](Vec2 v) { t.SetLocalPosition(v); });
}
// Tweens of an engine::Transform are registered under its game object, so Kill and IsTweening find
// them through that object. Those of a RectTransform are registered under the RectTransform
// itself.
TweenHandle Move(engine::Transform& t, Vector3 to, float time) {
    return Make(t.gameObject(), time, to, [&t] { return t.position(); }, [&t](Vector3 v) { t.SetPosition(v); });
}
TweenHandle MoveLocal(engine::Transform& t, Vector3 to, float time) {
    return Make(t.gameObject(), time, to, [&t] { return t.localPosition; }, [&t](Vector3 v) { t.localPosition = v; });
}
TweenHandle Scale(RectTransform& t, Vec2 to, float time) {
    return Make(t, time, to, [&t] { return t.localScale(); }, [&t](Vec2 v) { t.SetLocalScale(v); });
}
TweenHandle Scale(engine::Transform& t, Vector3 to, float time) {
    return Make(t.gameObject(), time, to, [&t] { return t.localScale; }, [&t](Vector3 v) { t.localScale = v; });
}
// Blends the angle as a plain number and does not look for the shorter way round: from 350 to 10
// it passes 180 halfway.
TweenHandle Rotate(RectTransform& t, float z, float time) {
    return Make(t, time, z, [&t] { return t.rotation(); }, [&t](float v) { t.SetRotation(v); });
}
TweenHandle Rotate(engine::Transform& t, Vector3 euler, float time) {
    return Make(t.gameObject(), time, euler, [&t] { return t.localEulerAngles(); },
                [&t](Vector3 v) { t.SetLocalEulerAngles(v); });
}
TweenHandle Fade(Graphic& g, float alpha, float time) {
    return Make(g, time, alpha, [&g] { return g.color.a; }, [&g](float a) { g.color.a = a; });
}
TweenHandle Fade(CanvasGroup& g, float alpha, float time) {
    return Make(g, time, alpha, [&g] { return g.alpha; }, [&g](float a) { g.alpha = a; });
}
TweenHandle ColorTo(Graphic& g, Color to, float time) {
    // Tweens a progress from 0 to 1 and blends the colours in the setter. The start colour sits in
    // a shared optional because the setter is copied on its way into the state, and the copies
    // must see the same captured value. It is filled on the first application, after any delay.
    return Make(g, time, 1.0f, [] { return 0.0f; }, [&g, to, from = std::make_shared<std::optional<Color>>()](float e) {
        if (!*from) *from = g.color;
        g.color = LerpColor(**from, to, e);
    });
}

// The Value overloads start from the given `from` instead of reading a target; `owner` only
// decides how long the tween lives and what Kill matches.
TweenHandle Value(const engine::Object& owner, float from, float to, float time, std::function<void(float)> onValue) {
    return Make(owner, time, to, [from] { return from; }, std::move(onValue));
}
TweenHandle Value(const engine::Object& owner, Vec2 from, Vec2 to, float time, std::function<void(Vec2)> onValue) {
    return Make(owner, time, to, [from] { return from; }, std::move(onValue));
}
TweenHandle Value(const engine::Object& owner, Vector3 from, Vector3 to, float time,
                  std::function<void(Vector3)> onValue) {
    return Make(owner, time, to, [from] { return from; }, std::move(onValue));
}

void Kill(const engine::Object& target, bool complete) {
    // Since the loop runs over a copy, tweens that a completion starts on the same target survive
    // this call.
    const auto tweens = TweenRunner::Get().Tweens();  // completions may start new tweens
    for (const auto& s : tweens) {
        // Matches by address, so tweens registered under another component of the same game object
        // are left running.
        if (s->targetKey == &target && !s->finished) TweenHandle(s).Kill(complete);
    }
}

bool IsTweening(const engine::Object& target) {
    for (const auto& s : TweenRunner::Get().Tweens()) {
        if (s->targetKey == &target && !s->finished && s->TargetAlive()) return true;
    }
    return false;
}

int ActiveCount() {
    int n = 0;
    // Killed tweens and those with dead targets stay listed until the next step, so the list's
    // size alone would count too many.
    for (const auto& s : TweenRunner::Get().Tweens()) n += (!s->finished && s->TargetAlive()) ? 1 : 0;
    return n;
}

}  // namespace tween
}  // namespace engine::ui
