#pragma once
// The mode menu of a match scene and the rules panel shown over it on entry, whose toggle
// stops it from showing again (kept in the saved settings under the panel's key).

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Selectable.h"

class Normal_Main_Mode : public engine::Component {
public:
    // Set in the scene.
    engine::Ref<engine::ui::Button> BTN_Play, BTN_Practice, BTN_Friend, BTN_Rule, BTN_Profile, BTN_More,
        BTN_BuyCoins, BTN_Withdraw, BTN_FB, BTN_INSTAGRAM, BTN_TWITTER;

    void Start() override;
    void Open_WebBrowser(const std::string& url);
};

class Normal_Main_Rule : public engine::Component {
public:
    // Set in the scene.
    engine::Ref<engine::ui::Button> BTN_Close;
    engine::Ref<engine::ui::Toggle> Toggle_Again;
    std::string key_rule = "DICE_RULE";

    void Start() override;
    void Click_Close();
};

// Soccer's rules panel is the same panel under its own key.
class Soccer_RuleManager final : public Normal_Main_Rule {
public:
    Soccer_RuleManager() { key_rule = "SOCCER_RULE"; }
};
