/*
 * Passes a component's requests on to its object or to the runtime, which runs the routines.
 * Transform, name and SendMessage dereference the object, so they need an attached component;
 * registering handlers only fills the component's own list.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Runtime.h"

namespace engine {

using detail::Runtime;

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform; }

const std::string& Component::name() const { return gameObject_->name; }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before attachment, as in a constructor, there is no object and only the flag changes.
    if (gameObject_) Runtime::Get().OnEnabledChanged(*this);
}

RoutineHandle Component::StartCoroutine(Routine routine) { return Runtime::Get().Start(*this, std::move(routine)); }

void Component::StopCoroutine(const RoutineHandle& handle) {
    // A handle to another component's routine is ignored.
    if (handle && handle.State()->owner == this) Runtime::Get().Stop(handle.State());
}

void Component::StopAllCoroutines() { Runtime::Get().StopAll(*this); }

void Component::RegisterMessage(std::string message, std::function<void()> handler) {
    RegisterMessage(std::move(message), MessageHandler([h = std::move(handler)](const std::any&) { h(); }));
}

void Component::RegisterMessage(std::string message, MessageHandler handler) {
    // Shared ownership lets SendMessage keep a handler while this list changes.
    handlers_.emplace_back(std::move(message), std::make_shared<MessageHandler>(std::move(handler)));
}

bool Component::SendMessage(const std::string& message, const std::any& arg) const {
    return gameObject_->SendMessage(message, arg);
}

}  // namespace engine
