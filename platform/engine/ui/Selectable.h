#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Event.h"
#include "platform/engine/ui/EventSystem.h"

namespace engine::ui {

class Graphic;

// A listener that stops once `owner` (a component or object) is destroyed:
//   button.onClick.AddListener(ui::OwnedBy(*this), [this] { Click_Next(); });
// It stops already in the frame the owner's object is destroyed.
std::function<bool()> OwnedBy(const engine::Object& owner);

// Base of the widgets the player operates. A widget refuses the pointer while it is not
// interactable, a canvas group above it is not interactable, or it is not active and enabled.
class Selectable : public engine::Component, public PointerHandler {
public:
    bool interactable = true;

    bool IsInteractable() const;
    unsigned HandledPointerEvents() const override { return 0; }
};

class Button : public Selectable {
public:
    Event<> onClick;

    unsigned HandledPointerEvents() const override { return kClick; }
    void OnPointerClick(PointerEventData&) override;
};

class Toggle;

// Keeps at most one of its toggles on; with allowSwitchOff false, clicking the toggle that
// is on leaves it on.
class ToggleGroup : public engine::Component {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);

private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    void TurnedOn(Toggle& toggle, bool notify);

    std::vector<engine::Ref<Toggle>> toggles_;
};

// onValueChanged fires only when isOn really changes, and never for SetIsOnWithoutNotify.
class Toggle : public Selectable {
public:
    Event<bool> onValueChanged;
    engine::Ref<Graphic> graphic;  // the check mark, enabled while on

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void SetGroup(ToggleGroup* group);
    ToggleGroup* group() const { return group_.get(); }

    unsigned HandledPointerEvents() const override { return kClick; }
    void OnPointerClick(PointerEventData&) override;
    void OnDestroy() override;

private:
    void Set(bool on, bool notify);

    bool isOn_ = false;
    engine::Ref<ToggleGroup> group_;
};

}  // namespace engine::ui
