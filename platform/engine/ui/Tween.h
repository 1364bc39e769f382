#pragma once

#include <functional>
#include <memory>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Color.h"
#include "platform/engine/ui/Geometry.h"
#include "platform/engine/ui/TweenClock.h"

namespace engine::ui {

class CanvasGroup;
class Graphic;
class RectTransform;

namespace detail {
struct TweenState;
}

// A running tween, changed in place after it is made:
//   ui::tween::Move(*panel, marker->position(), 0.5f).SetEase(Ease::Linear).OnComplete([this] { ... });
// Every setter may be called until the tween starts (after its delay). A tween starts from
// the value its target has when it starts.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<detail::TweenState> state) : state_(std::move(state)) {}

    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: forever
    // Steps in real time, unaffected by the time scale.
    TweenHandle& SetUnscaled(bool unscaled = true);
    TweenHandle& OnComplete(std::function<void()> fn);
    TweenHandle& OnUpdate(std::function<void()> fn);

    // Stops it; with `complete`, first jumps to its end and runs its completion.
    void Kill(bool complete = false);
    bool IsActive() const;

private:
    std::weak_ptr<detail::TweenState> state_;
};

// Tweens are stepped once per frame after Update, in scaled time unless set otherwise, and
// also while their target's object is inactive. A tween whose target is destroyed stops
// without touching it again and without completing.
namespace tween {

TweenHandle Move(RectTransform& target, Vec2 worldPosition, float time);
TweenHandle MoveLocal(RectTransform& target, Vec2 localPosition, float time);
TweenHandle Move(engine::Transform& target, Vector3 worldPosition, float time);
TweenHandle MoveLocal(engine::Transform& target, Vector3 localPosition, float time);
TweenHandle Scale(RectTransform& target, Vec2 scale, float time);
TweenHandle Scale(engine::Transform& target, Vector3 scale, float time);
TweenHandle Rotate(RectTransform& target, float zDegrees, float time);
TweenHandle Rotate(engine::Transform& target, Vector3 eulerDegrees, float time);
// Colour alpha of an image or text.
TweenHandle Fade(Graphic& target, float alpha, float time);
TweenHandle Fade(CanvasGroup& target, float alpha, float time);
TweenHandle ColorTo(Graphic& target, Color color, float time);

// Value tweens call `onValue` with each step's value; `owner` bounds their life.
TweenHandle Value(const engine::Object& owner, float from, float to, float time, std::function<void(float)> onValue);
TweenHandle Value(const engine::Object& owner, Vec2 from, Vec2 to, float time, std::function<void(Vec2)> onValue);
TweenHandle Value(const engine::Object& owner, Vector3 from, Vector3 to, float time,
                  std::function<void(Vector3)> onValue);

// Stops every tween of a target (component, object or a value tween's owner).
void Kill(const engine::Object& target, bool complete = false);
bool IsTweening(const engine::Object& target);
int ActiveCount();

}  // namespace tween
}  // namespace engine::ui
