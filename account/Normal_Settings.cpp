/*
 * Flips the option flags held in Global, redraws their on and off images and stores the new value
 * in PlayerPrefs. Sound, music and vibration flip on a click, while the cash lock first goes
 * through a password panel. Each handler changes its flag before calling show_On_Off, which reads
 * all the flags again and also starts or stops the menu music.
 */
#include "account/Normal_Settings.h"

#include <algorithm>

#include "account/Normal_Contacts.h"
#include "core/CommonSoundManager.h"
#include "core/Global.h"
#include "core/ShellCalls.h"
#include "platform/engine/PlayerPrefs.h"

namespace {
void Save(const char* key, bool on) {
    engine::PlayerPrefs::SetInt(key, on ? 1 : 0);
    engine::PlayerPrefs::Save();
}
void ShowSwitch(const engine::Ref<engine::GameObject>& on, const engine::Ref<engine::GameObject>& off, bool value) {
    shell::SetActive(on, value);
    shell::SetActive(off, !value);
}
}  // namespace

void Normal_Settings::OnEnable() {
    // Worked out anew each time the page is enabled, against the phone number then in Global. The
    // empty test keeps a player without a number from matching an empty entry in the list.
    const bool admin = !Global::UserPhone.empty() &&
                       std::find(administrators.begin(), administrators.end(), Global::UserPhone) != administrators.end();
    shell::SetActive(BTN_Admin, admin);
}

void Normal_Settings::Click_Admin() { shell::LoadScene("UploadBotImage"); }

void Normal_Settings::show_On_Off() {
    ShowSwitch(IMG_On_SoundEffect, IMG_Off_SoundEffect, Global::IsSoundEffect);
    ShowSwitch(IMG_On_Music, IMG_Off_Music, Global::IsMusic_Menu);
    ShowSwitch(IMG_On_Vibrating, IMG_Off_Vibrating, Global::IsVibrating);
    ShowSwitch(IMG_On_CashLocking, IMG_Off_CashLocking, Global::IsCashLocking);
    // This follows every switch, not just the music one: flipping vibration while music is on
    // calls Play_Music again.
    if (CommonSoundManager* sound = CommonSoundManager::Instance.get()) {
        if (Global::IsMusic_Menu)
            sound->Play_Music();
        else
            sound->Stop_Music();
    }
}

void Normal_Settings::Click_SoundEffect() {
    Global::IsSoundEffect = !Global::IsSoundEffect;
    show_On_Off();
    Save("SET_SOUND", Global::IsSoundEffect);
}

void Normal_Settings::Click_Music() {
    Global::IsMusic_Menu = !Global::IsMusic_Menu;
    show_On_Off();
    Save("SET_MUSIC", Global::IsMusic_Menu);
}

void Normal_Settings::Click_Vibrating() {
    Global::IsVibrating = !Global::IsVibrating;
    show_On_Off();
    Save("SET_VIBRATING", Global::IsVibrating);
}

void Normal_Settings::Click_CashLocking() {
    // Clears what was typed last time, so the password must be entered for each change.
    shell::Clear(Input_Pin);
    shell::SetActive(Panel_Locking, true);
}

void Normal_Settings::Click_CashLocking_Okay() {
    // An empty password never matches, so a session without a login cannot flip the lock.
    if (Global::UserPass.empty() || shell::TextOf(Input_Pin) != Global::UserPass) return shell::Clear(Input_Pin);
    Global::IsCashLocking = !Global::IsCashLocking;
    show_On_Off();
    Save("SET_CASHLOCKING", Global::IsCashLocking);
    shell::SetActive(Panel_Locking, false);
}

void Normal_Settings::Click_CashLocking_Cancel() { shell::SetActive(Panel_Locking, false); }

void Normal_Settings::OpenSite() { shell::OpenSitePage("/"); }

void Normal_Settings::Click_LogOut() { shell::GoToLogin(); }

void Normal_Settings::Click_HelpSupport() {
    shell::SetActive(Panel_Support, true);
    // The panel may be unset or lack the component; the numbers are then simply not filled in.
    if (auto* help = Panel_Support ? Panel_Support->GetComponent<Normal_HelpSupport>() : nullptr) help->Show_Numbers();
}
