#pragma once

// The mode chooser of the home scene: normal mode (when the season enables it) or the
// championship (when a season is known and the player is not refused by it). Shown, it
// refreshes the season and the championship button's look, and waits for the choice.

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Selectable.h"

class Home_Mode : public engine::Component {
public:
    // Set in the scene.
    engine::Ref<engine::ui::Button> BTN_Normal;
    engine::Ref<engine::ui::Button> BTN_Competition;
    engine::Ref<engine::GameObject> Season_Off;
    engine::Ref<engine::GameObject> Season_On;
    engine::Ref<engine::GameObject> Panel_Main;
    engine::Ref<engine::GameObject> Panel_Loading_Normal;
    engine::Ref<engine::GameObject> Panel_Loading_Competition;

    void Start() override;

    void click_normal();
    void click_competition();
    void Show() { Load_Competition(); }
    void Load_Competition();
    void Show_Btn_Competition();
    void Load_Normal() {}
    void Hide_All();
};
