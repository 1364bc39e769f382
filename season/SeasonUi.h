#pragma once
// The small widget steps the season's screens share, safe on the fields a scene left unset.

#include <functional>
#include <string>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"

namespace season::view {

inline void Put(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

template <class Widget>
void SetShown(const engine::Ref<Widget>& widget, bool shown) {
    if (widget) widget->gameObject().SetActive(shown);
}

// The button runs the action for as long as its owner lives.
inline void Bind(const engine::Component& owner, const engine::Ref<engine::ui::Button>& button, std::function<void()> action) {
    if (button) button->onClick.AddListener(engine::ui::OwnedBy(owner), std::move(action));
}

// A shot of the screen through the share sheet, with the championship's invitation and the
// product site's address.
void ShareScreen(engine::Component& owner);
// The invitation: the screen as it stands (there is no art for an invitation picture) with the
// invitation's own text.
void ShareInvite(engine::Component& owner);

}  // namespace season::view
