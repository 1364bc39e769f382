#pragma once

// The normal-mode home's page controller: the mode page (the main menu), the game picker and
// the account pages (profile, settings, more, buy-coins). Each page switch hides every panel
// and shows the page's own; the bottom bar's back button walks back by a fixed table, and on
// the mode page leaves for the mode chooser.

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/PageSet.h"

class Normal_Home_Manager : public engine::Component {
public:
    enum class PAGES : int { NONE = 0, MODE = 1, GAMES = 2, PROFILE = 3, MORE = 4, BUYCOINS = 5, SETTING = 6 };

    static engine::Ref<Normal_Home_Manager> Instance;

    // Set in the scene. The more panel's component answers "Show_More" and "Show_BuyCoins".
    engine::Ref<engine::GameObject> Panel_Top;
    engine::Ref<engine::GameObject> Panel_Bottom;
    engine::Ref<engine::GameObject> Panel_Mode;
    engine::Ref<engine::GameObject> Panel_Games;
    engine::Ref<engine::GameObject> Panel_Setting;
    engine::Ref<engine::GameObject> Panel_Profile;
    engine::Ref<engine::GameObject> Panel_More;
    engine::Ref<engine::GameObject> Panel_UpdateVersion;

    PAGES currentPage = PAGES::NONE;

    // The header reaches the settings and profile pages by these names.
    Normal_Home_Manager();
    void Awake() override;

    void Show();
    void Show_Mode();
    void Show_Games();
    void Show_Profile();
    void Show_Setting();
    void Show_More();
    void Show_BuyCoins();
    void Show_UpdateVersion();
    void Back_Page();

private:
    engine::ui::PageSet pages_{&Panel_Top,     &Panel_Bottom,  &Panel_Mode, &Panel_Games,
                               &Panel_Setting, &Panel_Profile, &Panel_More, &Panel_UpdateVersion};
};
