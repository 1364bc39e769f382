#include "platform/engine/ui/PageSet.h"

namespace engine::ui {

// Every page is hidden first, the one opened too: opening a page that is already shown runs
// its OnDisable and OnEnable again, which is how a page learns it was opened anew.
void PageSet::Show(std::initializer_list<engine::GameObject*> shown) {
    for (const Page* page : pages_)
        if (*page) (*page)->SetActive(false);
    for (engine::GameObject* o : shown)
        if (o) o->SetActive(true);
}

void PageSet::HideAll() {
    Show({});
    current_ = nullptr;
}

}  // namespace engine::ui
