#pragma once

// Aiming and shooting with one of the user's discs: press on it, pull back and release; the
// disc is kicked away from the pull, harder the longer the pull, up to the cap. A pull shorter
// than the shortest shot cancels. In the keeper phase of the other side's penalty kick the
// same press drags the keeper along its goal line instead.

#include "platform/engine/Component.h"
#include "platform/engine/ui/EventSystem.h"

namespace SOCCER {

class Soccer_PitchView;
struct Vec3;

class playerController : public engine::Component, public engine::ui::PointerHandler {
public:
    // The disc's number in the user's team list, from 1.
    int unitIndex = 1;
    Soccer_PitchView* view = nullptr;

    unsigned HandledPointerEvents() const override { return kDown | kDrag | kUp; }
    void OnPointerDown(engine::ui::PointerEventData& data) override;
    void OnDrag(engine::ui::PointerEventData& data) override;
    void OnPointerUp(engine::ui::PointerEventData& data) override;

private:
    bool pressed_ = false;
};

}  // namespace SOCCER
