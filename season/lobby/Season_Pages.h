#pragma once

// The championship home's own pages besides the mode page: the register page, the first-visit
// help tour, the rules, the games page and the ranking page. Each page has its controls and a
// way on or back: the register page leads back to the mode chooser, the tour steps back and
// forth and ends on the mode page, the rules close over their page.

#include <array>

#include "platform/backend/Client.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"

class Season_Register : public engine::Component {
public:
    engine::Ref<engine::ui::Text> TXT_Season, TXT_Description;
    engine::Ref<engine::ui::Button> BTN_Enter, BTN_Back;

    void Start() override;
    void Click_Enter();
    // Out of the championship to the mode chooser: a player without an entry (or refused one)
    // has nothing else here.
    void Click_Back();

private:
    void OnRegister(const backend::Reply& reply);
};

class Season_Help : public engine::Component {
public:
    // Welcome, withdraw, deposit, daily draw, how to.
    std::array<engine::Ref<engine::GameObject>, 5> Pages;
    engine::Ref<engine::GameObject> Panel_Control_Show;  // the toggle and the done button
    std::array<engine::Ref<engine::ui::Button>, 4> BTN_Next;
    std::array<engine::Ref<engine::ui::Button>, 4> BTN_Prev;  // back to the page before
    engine::Ref<engine::ui::Button> BTN_Start, BTN_Done;
    engine::Ref<engine::ui::Toggle> Toggle_DontShow;
    engine::Ref<engine::ui::Text> TXT_DrawDaily_1, TXT_DrawDaily_2;
    static constexpr const char* key_help = "SEASON_HELP";

    Season_Help();
    void Start() override;
    void Show();
    void Click_Next(int index);
    void Click_Start();
    void Click_Done();

private:
    void OnFirstLogin(const backend::Reply& reply);
    bool wired_ = false;
};

class Season_Rules : public engine::Component {
public:
    engine::Ref<engine::GameObject> Panel_1, Panel_2, Panel_3, Panel_Finish;
    engine::Ref<engine::ui::Text> TXT_MaxLimit, TXT_FinalPrize, TXT_DailyPrize;
    engine::Ref<engine::ui::Button> BTN_1, BTN_2, BTN_3, BTN_Finish;
    engine::Ref<engine::ui::Toggle> Toggle_Again;
    static constexpr const char* key_rule = "SEASON_RULE";

    void OnEnable() override;
    void Setup();
    void Click_1();
    void Click_2();
    void Click_3();
    void Click_Finish();

private:
    void Only(const engine::Ref<engine::GameObject>& page);
    bool wired_ = false;
};

class Season_Games : public engine::Component {
public:
    engine::Ref<engine::ui::Button> BTN_Snooker, BTN_Dice, BTN_Whot, BTN_Ludo, BTN_BuyCoins;
    void Start() override;
    void Show_Buttons() {}
};

class Season_Ranking : public engine::Component {
public:
    engine::Ref<engine::ui::Button> BTN_Daily, BTN_Weekly, BTN_Rule, BTN_Rule_1, BTN_Final;
    engine::Ref<engine::GameObject> Panel_Final;  // the season's total, over the page

    Season_Ranking();
    void Start() override;
    void Show();
    void Show_Final();
};
