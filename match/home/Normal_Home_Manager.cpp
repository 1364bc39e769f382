#include "match/home/Normal_Home_Manager.h"

#include "core/Global.h"
#include "match/home/Home_Manager.h"
#include "match/home/Normal_Home_Pages.h"

engine::Ref<Normal_Home_Manager> Normal_Home_Manager::Instance;

Normal_Home_Manager::Normal_Home_Manager() {
    RegisterMessage("Show", [this] { Show(); });
    RegisterMessage("Show_Setting", [this] { Show_Setting(); });
    RegisterMessage("Show_Profile", [this] { Show_Profile(); });
}

void Normal_Home_Manager::Awake() { Instance = this; }

void Normal_Home_Manager::Open(engine::Ref<engine::GameObject>& shown, bool withBars) {
    for (auto* panel : {&Panel_Top, &Panel_Bottom, &Panel_Mode, &Panel_Games, &Panel_Setting, &Panel_Profile, &Panel_More,
                        &Panel_UpdateVersion})
        if (*panel) (*panel)->SetActive(false);
    if (shown) shown->SetActive(true);
    if (!withBars) return;
    if (Panel_Top) Panel_Top->SetActive(true);
    if (Panel_Bottom) Panel_Bottom->SetActive(true);
}

void Normal_Home_Manager::Show() { Show_Mode(); }

void Normal_Home_Manager::Show_Mode() {
    Open(Panel_Mode, true);
    currentPage = PAGES::MODE;
    if (auto* modes = Panel_Mode ? Panel_Mode->GetComponent<Normal_Home_Modes>() : nullptr) modes->Show();
}

void Normal_Home_Manager::Show_Games() {
    Open(Panel_Games, true);
    currentPage = PAGES::GAMES;
    if (auto* games = Panel_Games ? Panel_Games->GetComponent<Normal_Home_Games>() : nullptr) games->Show();
}

void Normal_Home_Manager::Show_Profile() {
    Open(Panel_Profile, false);
    currentPage = PAGES::PROFILE;
}

void Normal_Home_Manager::Show_Setting() {
    Open(Panel_Setting, false);
    currentPage = PAGES::SETTING;
}

void Normal_Home_Manager::Show_More() {
    Open(Panel_More, false);
    currentPage = PAGES::MORE;
    if (Panel_More) Panel_More->SendMessage("Show_More");
}

void Normal_Home_Manager::Show_BuyCoins() {
    Open(Panel_More, false);
    currentPage = PAGES::BUYCOINS;
    if (Panel_More) Panel_More->SendMessage("Show_BuyCoins");
}

void Normal_Home_Manager::Show_UpdateVersion() { Open(Panel_UpdateVersion, false); }

void Normal_Home_Manager::Back_Page() {
    switch (currentPage) {
        case PAGES::NONE: return;
        case PAGES::MODE:
            Global::GameMode = GAME_MODE::NONE;
            if (Home_Manager::Instance) Home_Manager::Instance->Show();
            return;
        case PAGES::GAMES:
        case PAGES::PROFILE:
        case PAGES::MORE:
        case PAGES::SETTING: return Show_Mode();
        case PAGES::BUYCOINS: return Show_More();
    }
}
