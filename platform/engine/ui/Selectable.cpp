/*
 * Handles clicks on buttons and toggles, exclusive choice within a toggle group, and the guard
 * that ties a listener to its owner's life. Toggle state changes go through Set, which reports a
 * switch-on to the group; the group then switches its other lit toggles off by the same route.
 * SetGroup and OnDestroy keep the group's list in step with its members.
 */
#include "platform/engine/ui/Selectable.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Graphic.h"

namespace engine::ui {

std::function<bool()> OwnedBy(const engine::Object& owner) {
    const GameObject* object = dynamic_cast<const GameObject*>(&owner);
    if (const auto* c = dynamic_cast<const engine::Component*>(&owner)) object = &c->gameObject();
    // The weak reference does not keep the owner in memory, so liveness is tested before the
    // object pointer is read.
    return [life = std::weak_ptr<detail::Liveness>(owner.Liveness()), object] {
        const auto alive = life.lock();
        return alive && alive->alive && !(object && object->IsBeingDestroyed());
    };
}

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && EffectiveGroup(gameObject()).interactable;
}

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& t : toggles_) {
        if (t && t->isOn()) out.push_back(t.get());
    }
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool keep = allowSwitchOff;
    allowSwitchOff = true;
    for (Toggle* t : ActiveToggles()) {
        if (sendCallback) t->SetIsOn(false);
        else t->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff = keep;
}

void ToggleGroup::Register(Toggle& toggle) {
    if (std::find(toggles_.begin(), toggles_.end(), engine::Ref<Toggle>(toggle)) == toggles_.end()) {
        toggles_.emplace_back(toggle);
    }
}

void ToggleGroup::Unregister(Toggle& toggle) {
    std::erase_if(toggles_, [&](const engine::Ref<Toggle>& t) { return !t || t.get() == &toggle; });
}

void ToggleGroup::TurnedOn(Toggle& on, bool notify) {
    // Works on a snapshot, so a listener that registers or removes toggles does not disturb the
    // loop.
    for (Toggle* t : ActiveToggles()) {
        if (t == &on) continue;
        if (notify) t->SetIsOn(false);
        else t->SetIsOnWithoutNotify(false);
    }
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    // Runs before the equality check, so setting false on a toggle that is already off still
    // disables its graphic.
    if (graphic) graphic->SetEnabled(on);
    if (isOn_ == on) return;
    // Stored before the group is told; with notify, listeners hear the other toggles' false before
    // this one's true.
    isOn_ = on;
    if (on && group_) group_->TurnedOn(*this, notify);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (group_) group_->Unregister(*this);
    group_ = group;
    if (group) {
        group->Register(*this);
        // Joining while on silently switches the others off, so the newcomer wins.
        if (isOn_) group->TurnedOn(*this, false);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    if (isOn_ && group_ && !group_->allowSwitchOff) return;
    SetIsOn(!isOn_);
}

void Toggle::OnDestroy() {
    if (group_) group_->Unregister(*this);
}

}  // namespace engine::ui
