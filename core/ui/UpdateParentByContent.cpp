/*
 * Copies the child's size plus margins each frame; the child is looked up once, in Start, so one
 * put first later is not followed.
 */
#include "core/ui/UpdateParentByContent.h"

#include "platform/engine/GameObject.h"

void UpdateParentByContent::Start() {
    engine::GameObject* child = gameObject().GetChild(0);
    Obj_Child = child ? child->GetComponent<engine::ui::RectTransform>() : nullptr;
}

void UpdateParentByContent::Update() {
    auto* self = GetComponent<engine::ui::RectTransform>();
    if (!Obj_Child || !self) return;
    const engine::ui::Vec2 content = Obj_Child->size();
    self->SetSize({content.x + Extend_Width, content.y + Extend_Height});
}
