#pragma once

// The championship canvas of a game scene: the versus panel while the scene starts, the
// result panel (5 seconds) in place of the winner and loser screens, then the winner or
// better-luck panel, and on continue the daily and weekly draw panels for a player whose
// counters reached the season's caps, before the game's main scene. The Whot, Ludo, Dice and
// 8-ball scenes reach it through the interfaces of match/ingame/SeasonRoutes.h.

#include <array>
#include <cstdint>
#include <string>

#include "match/ingame/SeasonRoutes.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"

class Player_Item;

namespace season {

// The championship prize of the current match (stake and player count of Global).
int ChampionshipPrize();

// What the result panel shows for the user (first) and the opponent (second).
struct ResultLines {
    std::string prize1, prize2;   // what each takes, as plain numbers
    bool status1 = false, status2 = false;  // the winner marks shown
    std::string points;           // both points labels: "+" and the points
    std::string prize;            // "₦" and the match prize
};
// A win shows "+1" whatever the season's points; a loss the season's points for a lost game.
ResultLines ResultOf(bool won, int prize, int lostPoints);

// The draw panels' note: the first prize of the day's (coin) or the week's draw.
std::string DrawNote(bool daily, std::int32_t firstPrize);

}  // namespace season

class Game_SeasonVersus final : public engine::Component, public Game_SeasonLoading {
public:
    engine::Ref<Player_Item> PlayerItem_1, PlayerItem_2;
    engine::Ref<engine::ui::Text> TXT_Prize, TXT_Entry_1, TXT_Entry_2;
    void Show_Loading() override;
};

class Game_SeasonResult : public engine::Component {
public:
    engine::Ref<engine::GameObject> Panel_Result, Panel_Tarmolin, Panel_Rank, Panel_BetterLuck;
    engine::Ref<Player_Item> Result_PlayerItem_1, Result_PlayerItem_2, Rank_PlayerItem;
    engine::Ref<engine::ui::Text> TXT_Result_Prize, TXT_Result_Prize_1, TXT_Result_Prize_2, TXT_Result_Status_1,
        TXT_Result_Status_2, TXT_Result_Point_1, TXT_Result_Point_2, TXT_KZ_Coin, TXT_KZ_Cash, TXT_Rank_Rank;
    engine::Ref<engine::ui::Button> BTN_KZ_Again, BTN_KZ_Rematch, BTN_KZ_Continue, BTN_KZ_Share, BTN_KZ_Rate,
        BTN_Rank_Continue, BTN_Rank_Share, BTN_BL_Again, BTN_BL_Rematch, BTN_BL_Continue;
    // The words after the opponent's nickname on a loss (a setting of the screen).
    std::string lostExclamation = " took the points pot!";
    std::int32_t pre_rank = 0;
    float timecount = 0;
    bool isWinner = false;

    void Start() override;
    void Update() override;

    void Show_Result(bool won);
    void Show_KZ();
    void Show_BL();
    void Show_Rank();
    void Hide_All();
    void Click_Again();
    void Click_Rematch();
    void Click_Continue();
    void Click_Rank_Continue();

private:
    bool wired_ = false;
};

// A draw panel: its note, and continue (to the weekly draw when its cap is reached too, else
// to the main scene).
class Game_SeasonDraw : public engine::Component {
public:
    engine::Ref<engine::ui::Button> BTN_Continue, BTN_Share;
    engine::Ref<engine::ui::Text> TXT_Note;
    bool daily = true;

    void Start() override;
    void OnEnable() override;
    void Click_Continue();
};

// The canvas's page switch.
class Game_SeasonPanels final : public engine::Component, public Game_SeasonController {
public:
    static engine::Ref<Game_SeasonPanels> Instance;
    engine::Ref<engine::GameObject> Panel_Top, Panel_Bottom, Panel_Result, Panel_DailyDraw, Panel_WeeklyDraw;

    void Awake() override { Instance = this; }
    void Show_Result(bool isWin) override;
    void Show_DailyDraw();
    void Show_WeeklyDraw();
    void GoToMain();

private:
    void Hide_All();
};
