#pragma once

// An offline notice in two looks, normal and championship: whenever the notice is shown it
// shows the look of the current mode only.

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

class OfflineUIController : public engine::Component {
public:
    engine::Ref<engine::GameObject> Panel_Normal;
    engine::Ref<engine::GameObject> Panel_Competition;

    void OnEnable() override;
};
