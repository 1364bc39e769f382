/*
 * Connects the buttons of the menu and of the game picker to their actions when each page starts.
 * A menu button asks Normal_Home_Manager for another page, while a game button records the game in
 * Global and loads the main scene. The coin and withdraw buttons are handled once in the base
 * class, and both Start methods finish by calling it.
 */
#include "match/home/Normal_Home_Pages.h"

#include "core/Global.h"
#include "core/LoadSceneManager.h"
#include "core/ShellCalls.h"
#include "match/home/Normal_Home_Manager.h"

namespace {

// Null until the manager's Awake has run, so callers test the result and a click before that does
// nothing.
Normal_Home_Manager* Manager() { return Normal_Home_Manager::Instance.get(); }

// The game is stored before the load starts, so the main scene finds it already chosen. Without a
// LoadSceneManager the choice is stored but no scene is loaded.
void GoToMain(GAME_NAME game) {
    Global::GameName = game;
    if (LoadSceneManager::Instance) LoadSceneManager::Instance->LoadMainScene();
}

}  // namespace

void Normal_Home_Page::Show() {
    if (OFF_Season) OFF_Season->SetActive(false);
    if (ON_Season) ON_Season->SetActive(true);
}

void Normal_Home_Page::Click_BuyCoins() {
    if (auto* m = Manager()) m->Show_BuyCoins();
}

void Normal_Home_Page::Click_Withdraw() { shell::OpenSitePage("/withdraw"); }

void Normal_Home_Page::BindMoneyButtons() {
    // The status is read once, when the page starts. The early return means the hidden buttons get
    // no listeners either.
    if (Global::UserStatus == 6) {
        for (auto* button : {&BTN_BuyCoins, &BTN_Withdraw})
            if (*button) (*button)->gameObject().SetActive(false);
        return;
    }
    Bind(BTN_BuyCoins, &Normal_Home_Page::Click_BuyCoins);
    Bind(BTN_Withdraw, &Normal_Home_Page::Click_Withdraw);
}

void Normal_Home_Modes::Start() {
    Bind(BTN_Games, &Normal_Home_Modes::Click_Games);
    Bind(BTN_Profile, &Normal_Home_Modes::Click_Profile);
    Bind(BTN_Help, &Normal_Home_Modes::Click_Help);
    Bind(BTN_More, &Normal_Home_Modes::Click_More);
    BindMoneyButtons();
}

void Normal_Home_Modes::Click_Games() {
    if (auto* m = Manager()) m->Show_Games();
}
void Normal_Home_Modes::Click_Profile() {
    if (auto* m = Manager()) m->Show_Profile();
}
void Normal_Home_Modes::Click_Help() {
    if (auto* m = Manager()) m->Show_Setting();
}
void Normal_Home_Modes::Click_More() {
    if (auto* m = Manager()) m->Show_More();
}

void Normal_Home_Games::Start() {
    Bind(BTN_Whot, &Normal_Home_Games::Click_WHOT);
    Bind(BTN_Ludo, &Normal_Home_Games::Click_LUDO);
    Bind(BTN_Dice, &Normal_Home_Games::Click_Dice);
    Bind(BTN_Snooker, &Normal_Home_Games::Click_SNOOKER);
    Bind(BTN_Soccer, &Normal_Home_Games::Click_SOCCER);
    Bind(BTN_Draughts, &Normal_Home_Games::Click_DRAUGHTS);
    BindMoneyButtons();
}

void Normal_Home_Games::Click_WHOT() { GoToMain(GAME_NAME::WHOT); }
void Normal_Home_Games::Click_LUDO() { GoToMain(GAME_NAME::LUDO); }
void Normal_Home_Games::Click_Dice() { GoToMain(GAME_NAME::DICE); }
void Normal_Home_Games::Click_SNOOKER() { GoToMain(GAME_NAME::SNOOKER); }
void Normal_Home_Games::Click_SOCCER() { GoToMain(GAME_NAME::SOCCER); }
