#include "core/ui/Rotator.h"

#include "platform/engine/Math.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

void Rotator::Update() {
    // Turned half a turn about the vertical axis, so the widget shows its back face; the
    // spinning images are drawn for that view.
    const float angle = static_cast<float>(engine::Time::timeAsDouble() * speed * dir);
    transform().SetRotation(engine::Quaternion::Euler(0, 180, angle));
}
