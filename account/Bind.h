#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/ui/Selectable.h"

namespace account {

// A page's button calls one of the page's own methods, for as long as the page lives.
template <class Page>
void Bind(Page& page, const engine::Ref<engine::ui::Button>& button, void (Page::*action)()) {
    if (button) button->onClick.AddListener(engine::ui::OwnedBy(page), [&page, action] { (page.*action)(); });
}

}  // namespace account
