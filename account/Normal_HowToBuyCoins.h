#pragma once

// The short guide on buying coins: three pages and a last one; without the operator's top-up it
// ends on its third page.

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Selectable.h"

class Normal_HowToBuyCoins : public engine::Component {
public:
    // Set in the scene.
    engine::Ref<engine::GameObject> Panel_1, Panel_2, Panel_3, Panel_Finish;
    engine::Ref<engine::ui::Button> BTN_Next_1, BTN_Next_2, BTN_Next_3, BTN_Done;

    void Start() override;

    void Show() { Open(0); }
    void Open(int page);
    void Hide() { gameObject().SetActive(false); }

private:
    void Listen(const engine::Ref<engine::ui::Button>& button, int page);
};
