#pragma once

// The championship home on the home scene's championship canvas: it switches the lobby's
// pages and answers the back button. It opens on "Show" (sent by the home scene's manager):
// the mode page, or the help tour on a first visit, and reloads the season player data.

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/PageSet.h"

class Season_Home_Manager : public engine::Component {
public:
    enum class PAGES {
        NONE = 0,
        REGISTER = 1,
        MODE = 2,
        RULES = 3,
        GAMES = 4,
        RANKING = 5,
        PROFILE = 6,
        MORE = 7,
        HELP = 8,
        BUYCOINS = 9,
        DAILY_RANKING = 10,
        WEEKLY_RANKING = 11,
        SETTING = 12,
    };

    static engine::Ref<Season_Home_Manager> Instance;

    // Set in the scene. A page's own component opens through the panel's "Show".
    engine::Ref<engine::GameObject> Panel_Register, Panel_Top, Panel_Bottom, Panel_Mode, Panel_Rules, Panel_Games,
        Panel_Ranking, Panel_Profile, Panel_More, Panel_Help, Panel_DailyRanking, Panel_WeeklyRanking, Panel_Setting;
    PAGES currentPage = PAGES::NONE;

    Season_Home_Manager();
    void Awake() override;

    void Show();
    void Show_Mode();
    void Show_Register();
    void Show_Help();
    void Show_Rules();
    void Show_Games();
    void Show_Ranking();
    void Show_Profile();
    void Show_More();
    void Show_BuyCoins();
    void Show_Setting();
    void Show_DailyRanking();
    void Show_WeeklyRanking();
    void Show_CustomSupport() { Show_Setting(); }
    void Back_Page();
    void Load_SeasonPlayerData();

private:
    // Shows the page alone (or with the bars) and tells its component when asked.
    void Open(engine::Ref<engine::GameObject>& panel, PAGES page, bool withBars, const char* message = nullptr);
    // The bars' look for the page: the season name on top, the bottom bar's level.
    void Bars(bool seasonName, int level);

    engine::ui::PageSet pages_{&Panel_Register, &Panel_Top,     &Panel_Bottom,     &Panel_Mode,
                               &Panel_Rules,    &Panel_Games,   &Panel_Ranking,    &Panel_Profile,
                               &Panel_More,     &Panel_Help,    &Panel_DailyRanking, &Panel_WeeklyRanking,
                               &Panel_Setting};
};
