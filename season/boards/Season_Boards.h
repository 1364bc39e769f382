#pragma once

// The season's boards: today's or yesterday's (daily), this or last week's (weekly), and the
// season's total (final). Each loads its rows when shown, lists them, repeats the player's own
// row apart, and draws a podium: the three prizes before the draw, the draw's winners with
// their prizes and places after it. Days and weeks are the championship's (UTC+1).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend/Client.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"

// One row of a board (the list's rows and the player's own row).
class Season_Rank_Item : public engine::Component {
public:
    engine::Ref<engine::ui::Text> TXT_Rank, TXT_Name, TXT_Score, TXT_MaxLimit;
    engine::Ref<engine::ui::Image> IMG_PIC, IMG_Medal;
    std::string PLAYERID;

    // medal: the index into the board's medal colours, or -1 for none.
    void Set_Properties(std::int32_t rank, const std::string& player_id, std::int32_t score, const std::string& name,
                        const std::string& imageid, int medal, const std::string& max_limit);
    void Update() override;

    std::array<engine::ui::Color, 3> Medal_Colors{};
};

namespace season {

// What tells the boards apart.
struct BoardTraits {
    const char* eventKey;
    const char* periodAttribute;  // "date", "week"; nullptr for the season's total
    std::string (*periodKey)(std::int64_t nowMs, bool current);
    std::vector<std::int32_t>* prizes;  // nullptr for the total
};

// The day key of the daily board: today, or yesterday, in UTC+1.
std::string BoardDayKey(std::int64_t nowMs, bool today);
// The week key of the weekly board: this week, or last week.
std::string BoardWeekKey(std::int64_t nowMs, bool thisWeek);

}  // namespace season

// The daily and weekly boards, one implementation fed by each board's row of BoardTraits.
class Season_PeriodBoard : public engine::Component {
public:
    engine::Ref<engine::GameObject> Panel_Content;
    engine::Prefab Prefab_Item;  // a row with a Season_Rank_Item
    engine::Ref<Season_Rank_Item> Player_Item;
    engine::Ref<engine::GameObject> Panel_Current, Panel_Previous;  // Panel_Today / Panel_Yesterday
    engine::Ref<engine::ui::Toggle> Toggle_Today;
    engine::Ref<engine::ui::Button> BTN_Back, BTN_Share;
    std::array<engine::Ref<engine::ui::Image>, 3> IMG_PIC_Winners;
    std::array<engine::Ref<engine::ui::Text>, 3> TXT_NickName_Winners, TXT_Prize_Winners, TXT_Rank_Winners;
    engine::ui::Sprite Default_Avatar;
    std::vector<int> WinnerRankList;

    void Start() override;
    void Update() override { Show_Podium(); }

    void Show();
    void Change_Value(bool isOn);
    void Load_Leaderboard(const std::string& key);
    void Click_Back();

    // The rows on the board, in order (what the podium reads).
    std::vector<engine::Ref<Season_Rank_Item>> rows;

protected:
    explicit Season_PeriodBoard(const season::BoardTraits& traits) : traits_(traits) { RegisterMessage("Show", [this] { Show(); }); }

private:
    void OnBoard(const backend::Reply& reply);
    void Show_Podium();
    void Clear();

    const season::BoardTraits& traits_;
    bool wired_ = false;
};

class Season_Daily final : public Season_PeriodBoard {
public:
    Season_Daily();
};

class Season_Weekly final : public Season_PeriodBoard {
public:
    Season_Weekly();
};

// The season's total: its podium copies the first three rows' pictures while the final is open.
class Season_Final : public engine::Component {
public:
    engine::Ref<engine::GameObject> Panel_Content, Panel_Off;
    engine::Prefab Prefab_Item;
    engine::Ref<Season_Rank_Item> Player_Item;
    engine::Ref<engine::ui::Button> BTN_Back, BTN_Share;
    std::array<engine::Ref<engine::ui::Image>, 3> IMG_PIC;
    std::array<engine::Ref<engine::ui::Text>, 3> TXT_NickName, TXT_Prize;
    engine::Ref<engine::ui::Text> TXT_Result_Description;
    engine::ui::Sprite Default_Avatar;
    std::vector<engine::Ref<Season_Rank_Item>> rows;

    void Start() override;
    void Update() override;
    void Show();
    void Click_Back();

private:
    void OnBoard(const backend::Reply& reply);
};
