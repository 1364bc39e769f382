#pragma once

// A frame that follows its content: every frame the widget takes the size of its first child
// plus fixed margins.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/RectTransform.h"

class UpdateParentByContent : public engine::Component {
public:
    float Extend_Width = 100;
    float Extend_Height = 100;
    engine::Ref<engine::ui::RectTransform> Obj_Child;

    void Start() override;
    void Update() override;
};
