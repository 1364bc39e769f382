/*
 * Moves the normal home from page to page: the page set opens the page's panels, currentPage
 * records where the user is, and a page with content of its own is then told to refresh. The
 * buttons of the pages arrive here through Instance, and other callers through messages. Back_Page
 * reads currentPage, so a page that can be left by the back button has to record itself there.
 */
#include "match/home/Normal_Home_Manager.h"

#include "core/Global.h"
#include "match/home/Home_Manager.h"
#include "match/home/Normal_Home_Pages.h"

engine::Ref<Normal_Home_Manager> Normal_Home_Manager::Instance;

Normal_Home_Manager::Normal_Home_Manager() {
    // Senders match these strings, not the method names, so renaming a method is harmless while
    // changing a string cuts its senders off.
    RegisterMessage("Show", [this] { Show(); });
    RegisterMessage("Show_Setting", [this] { Show_Setting(); });
    RegisterMessage("Show_Profile", [this] { Show_Profile(); });
}

void Normal_Home_Manager::Awake() { Instance = this; }

void Normal_Home_Manager::Show() { Show_Mode(); }

void Normal_Home_Manager::Show_Mode() {
    pages_.Open(Panel_Mode, Panel_Top, Panel_Bottom);
    currentPage = PAGES::MODE;
    if (auto* modes = Panel_Mode ? Panel_Mode->GetComponent<Normal_Home_Modes>() : nullptr) modes->Show();
}

void Normal_Home_Manager::Show_Games() {
    pages_.Open(Panel_Games, Panel_Top, Panel_Bottom);
    currentPage = PAGES::GAMES;
    if (auto* games = Panel_Games ? Panel_Games->GetComponent<Normal_Home_Games>() : nullptr) games->Show();
}

void Normal_Home_Manager::Show_Profile() {
    pages_.Open(Panel_Profile);
    currentPage = PAGES::PROFILE;
}

void Normal_Home_Manager::Show_Setting() {
    pages_.Open(Panel_Setting);
    currentPage = PAGES::SETTING;
}

void Normal_Home_Manager::Show_More() {
    pages_.Open(Panel_More);
    currentPage = PAGES::MORE;
    if (Panel_More) Panel_More->SendMessage("Show_More");
}

void Normal_Home_Manager::Show_BuyCoins() {
    pages_.Open(Panel_More);
    currentPage = PAGES::BUYCOINS;
    if (Panel_More) Panel_More->SendMessage("Show_BuyCoins");
}

// currentPage keeps its value here, so Back_Page still acts for the page that was open before.
void Normal_Home_Manager::Show_UpdateVersion() { pages_.Open(Panel_UpdateVersion); }

void Normal_Home_Manager::Back_Page() {
    // From BUYCOINS the first back gives MORE, the second MODE, and the third clears GameMode and
    // shows Home_Manager.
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
