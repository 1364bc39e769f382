/*
 * Switches the pages of the championship lobby and remembers the current one. Open shows one
 * panel, with the two bars if asked, and records it in currentPage, while the help tour and the
 * rules are laid over what is already there. Back_Page reads currentPage to choose where back
 * leads. The lobby's other components reach these methods through Instance, which Awake sets.
 */
#include "season/lobby/Season_Home_Manager.h"

#include "core/Global.h"
#include "match/home/Home_Manager.h"
#include "match/season/SeasonData.h"
#include "platform/engine/PlayerPrefs.h"
#include "season/bars/Season_Bars.h"

engine::Ref<Season_Home_Manager> Season_Home_Manager::Instance;

// Registered in the constructor, so the handler is in place before Awake or Start has run.
Season_Home_Manager::Season_Home_Manager() { RegisterMessage("Show", [this] { Show(); }); }

void Season_Home_Manager::Awake() { Instance = this; }

void Season_Home_Manager::Show() {
    // The tour's done button stores SEASON_HELP as 1 when its toggle is on. With nothing stored
    // the default 0 opens the tour, except for user status 6.
    if (Global::UserStatus == 6 || engine::PlayerPrefs::GetInt("SEASON_HELP", 0) == 1)
        Show_Mode();
    else
        Show_Help();
    Load_SeasonPlayerData();
}

void Season_Home_Manager::Load_SeasonPlayerData() { season::Load_SeasonPlayerData(*this); }

void Season_Home_Manager::Open(engine::Ref<engine::GameObject>& panel, PAGES page, bool withBars, const char* message) {
    if (withBars)
        pages_.Open(panel, Panel_Top, Panel_Bottom);
    else
        pages_.Open(panel);
    currentPage = page;
    // Sent last, when currentPage already names the page, so a handler that opens another page has
    // the final word.
    if (message && panel) panel->SendMessage(message);
}

void Season_Home_Manager::Bars(bool seasonName, int level) {
    if (auto* top = Panel_Top ? Panel_Top->GetComponent<Season_Top>() : nullptr) top->Show_Other(seasonName);
    if (auto* bottom = Panel_Bottom ? Panel_Bottom->GetComponent<Season_Bottom>() : nullptr) bottom->Show_Other(level);
}

void Season_Home_Manager::Show_Mode() {
    // Both checks come before the mode page opens, so a way back to it through Back_Page passes
    // them too: first the season entry, then the user name.
    if (Global::StatusInSeason == 0) return Show_Register();
    if (Global::UserName.empty()) return Show_Profile();
    Open(Panel_Mode, PAGES::MODE, true);
    Bars(true, 0);
}

void Season_Home_Manager::Show_Register() { Open(Panel_Register, PAGES::REGISTER, false); }

// The tour sits over the current pages.
void Season_Home_Manager::Show_Help() {
    if (Panel_Help) Panel_Help->SetActive(true);
    currentPage = PAGES::HELP;
    if (Panel_Help) Panel_Help->SendMessage("Show");
}

void Season_Home_Manager::Show_Rules() {
    if (Panel_Rules) Panel_Rules->SetActive(true);
}

void Season_Home_Manager::Show_Games() {
    Open(Panel_Games, PAGES::GAMES, true);
    Bars(false, 2);
}

void Season_Home_Manager::Show_Ranking() {
    Open(Panel_Ranking, PAGES::RANKING, true);
    Bars(true, 1);
    if (Panel_Ranking) Panel_Ranking->SendMessage("Show");
}

void Season_Home_Manager::Show_Profile() { Open(Panel_Profile, PAGES::PROFILE, false, "Show"); }
// One page object with two faces: each button asks for its own.
void Season_Home_Manager::Show_More() { Open(Panel_More, PAGES::MORE, false, "Show_More"); }
void Season_Home_Manager::Show_BuyCoins() { Open(Panel_More, PAGES::BUYCOINS, false, "Show_BuyCoins"); }
void Season_Home_Manager::Show_Setting() { Open(Panel_Setting, PAGES::SETTING, false); }
void Season_Home_Manager::Show_DailyRanking() { Open(Panel_DailyRanking, PAGES::DAILY_RANKING, false, "Show"); }
void Season_Home_Manager::Show_WeeklyRanking() { Open(Panel_WeeklyRanking, PAGES::WEEKLY_RANKING, false, "Show"); }

void Season_Home_Manager::Back_Page() {
    switch (currentPage) {
        case PAGES::MODE:
            // The way out of the championship to the mode chooser, open while normal mode is.
            if (!Global::IsEnableNormalMode || !Home_Manager::Instance) return;
            // Cleared before the chooser is shown, so that it finds no mode selected.
            Global::GameMode = GAME_MODE::NONE;
            return Home_Manager::Instance->Show();
        // Back does nothing on these; the register page and the tour are left by their own
        // buttons.
        case PAGES::NONE:
        case PAGES::REGISTER:
        case PAGES::HELP: return;
        case PAGES::RULES:
        case PAGES::DAILY_RANKING:
        case PAGES::WEEKLY_RANKING: return Show_Ranking();
        case PAGES::GAMES:
        case PAGES::RANKING:
        case PAGES::PROFILE:
        case PAGES::MORE:
        case PAGES::SETTING: return Show_Mode();
        // Both faces live on Panel_More, so back first turns to the more face, and a second back
        // reaches the mode page.
        case PAGES::BUYCOINS: return Show_More();
    }
}
