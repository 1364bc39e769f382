/*
 * Lets the player choose between normal games and the championship. A click writes the choice to
 * Global::GameMode and then calls Home_Manager::Show, which reads it, so the order matters.
 */
#include "match/home/Home_Mode.h"

#include "core/Global.h"
#include "match/home/Home_Manager.h"
#include "match/home/SeasonLoad.h"
#include "platform/engine/ui/Selectable.h"

void Home_Mode::Start() {
    if (BTN_Normal) BTN_Normal->onClick.AddListener(engine::ui::OwnedBy(*this), [this] { click_normal(); });
    if (BTN_Competition) BTN_Competition->onClick.AddListener(engine::ui::OwnedBy(*this), [this] { click_competition(); });
    // Checked once, at Start; a later change of UserStatus does not bring the button back or hide
    // it.
    if (Global::UserStatus == 6 && BTN_Normal) BTN_Normal->gameObject().SetActive(false);
}

void Home_Mode::click_normal() {
    if (!Global::IsEnableNormalMode) return;
    Global::GameMode = GAME_MODE::NORMAL;
    if (Home_Manager::Instance) Home_Manager::Instance->Show();
}

void Home_Mode::click_competition() {
    // Only -1 is refused. A player with status 0 gets through here, although Home_Manager does not
    // open the championship for them on arrival.
    if (Global::SeasonID.empty() || Global::StatusInSeason == -1) return;
    Global::GameMode = GAME_MODE::CHAMPIONSHIP;
    if (Home_Manager::Instance) Home_Manager::Instance->Show();
}

// Ends with the button's look: a chooser that has been reached stays until the player chooses.
void Home_Mode::Load_Competition() {
    Send_SeasonLoad(*this, [this] { Load_Competition(); }, [this] { Show_Btn_Competition(); });
}

void Home_Mode::Show_Btn_Competition() {
    if (Season_Off) Season_Off->SetActive(false);
    if (Season_On) Season_On->SetActive(true);
}

void Home_Mode::Hide_All() {
    for (auto* panel : {&Panel_Main, &Panel_Loading_Normal, &Panel_Loading_Competition})
        if (*panel) (*panel)->SetActive(false);
}
