/*
 * Steps through the guide by showing one panel and hiding the others. Pages count from 0, so
 * BTN_Next_1 opens page 1, the second panel. With Global::IsEnableMTN off, reaching page 2 turns
 * its button into the one that closes the guide.
 */
#include "account/Normal_HowToBuyCoins.h"

#include "core/Global.h"
#include "platform/engine/ui/Graphic.h"

namespace ui = engine::ui;

void Normal_HowToBuyCoins::Listen(const engine::Ref<ui::Button>& button, int page) {
    if (button) button->onClick.AddListener(ui::OwnedBy(*this), [this, page] { Open(page); });
}

void Normal_HowToBuyCoins::Start() {
    Listen(BTN_Next_1, 1);
    Listen(BTN_Next_2, 2);
    Listen(BTN_Next_3, 3);
    if (BTN_Done) BTN_Done->onClick.AddListener(ui::OwnedBy(*this), [this] { Hide(); });
}

void Normal_HowToBuyCoins::Open(int page) {
    const engine::Ref<engine::GameObject>* pages[] = {&Panel_1, &Panel_2, &Panel_3, &Panel_Finish};
    for (int i = 0; i < 4; ++i)
        if (*pages[i]) (*pages[i])->SetActive(i == page);
    if (page != 2 || Global::IsEnableMTN || !BTN_Next_3) return;
    // Without the operator's top-up the last page has nothing to say.
    BTN_Next_3->onClick.RemoveAllListeners();
    // Start's listener has to be gone by now, or one tap would run Open(3) as well as Hide.
    BTN_Next_3->onClick.AddListener(ui::OwnedBy(*this), [this] { Hide(); });
    if (auto* label = BTN_Next_3->gameObject().GetChild(0))
        if (auto* text = label->GetComponent<ui::Text>()) text->text = "Finish";
}
