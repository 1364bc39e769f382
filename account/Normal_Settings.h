#pragma once

// The settings page: the sound, music, vibration and cash-lock switches (each change saved as
// 1 or 0, never read back: every launch starts from Global's defaults), the product site's
// pages, log out and the help line's numbers. The cash lock flips only with the password of
// the current login, in either direction.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/InputField.h"

class Normal_Settings : public engine::Component {
public:
    // Set in the scene.
    engine::Ref<engine::GameObject> IMG_On_SoundEffect, IMG_Off_SoundEffect, IMG_On_Music, IMG_Off_Music, IMG_On_Vibrating,
        IMG_Off_Vibrating, IMG_On_CashLocking, IMG_Off_CashLocking;
    engine::Ref<engine::GameObject> Panel_Locking, Panel_Support;
    engine::Ref<engine::ui::InputField> Input_Pin;
    // The way to the bot administration, shown to administrators only.
    engine::Ref<engine::GameObject> BTN_Admin;
    std::vector<std::string> administrators;  // phone numbers

    void Start() override { show_On_Off(); }
    void OnEnable() override;

    void show_On_Off();
    void Click_SoundEffect();
    void Click_Music();
    void Click_Vibrating();
    void Click_CashLocking();
    void Click_CashLocking_Okay();
    void Click_CashLocking_Cancel();
    void Click_MoreGames() { OpenSite(); }
    void Click_TermsConditions() { OpenSite(); }
    void Click_PrivacyPolicy() { OpenSite(); }
    void Click_LogOut();
    void Click_HelpSupport();
    void Click_Admin();

private:
    static void OpenSite();
};
