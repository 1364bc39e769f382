// The championship canvas of the game scenes: the versus panel on the loading layer, and the
// result, winner, better-luck, new-rank and draw panels on the season layer.
#include "app/scenes/SceneBuilders.h"
#include "app/scenes/SeasonInGame.h"
#include "core/caches/Player_Item.h"
#include "platform/engine/ui/Column.h"
#include "season/ingame/Game_Season.h"

namespace ui = engine::ui;

namespace app::scenes {
namespace {

// Builds the widget trees of the in-game championship panels and stores references to them in
// season components, so that they can be filled and shown later. Each builder follows one pattern:
// create an object, attach its component, assign the component's fields. No click handler is set
// here. BuildSeasonLayer puts one Game_SeasonPanels on the layer and hands its fields to the
// result and draw builders, while BuildSeasonVersus furnishes a panel its caller already made.
// What BuildSeasonLayer puts directly on the layer starts inactive, so other code must activate
// it.
const ui::Theme& Look() { return ui::Theme::Current(); }

// Returns the same object it switched off, so a creation call can be wrapped in it and the result
// still stored or extended in one expression.
engine::GameObject& Hidden(engine::GameObject& object) {
    object.SetActive(false);
    return object;
}

// Wrapping is switched on after the shared Label has made the text, so a long string breaks inside
// the box width instead of running past it.
engine::Ref<ui::Text> NewText(engine::GameObject& parent, const char* name, const ui::Box& box, float size,
                              const std::string& text = "") {
    auto* label = Label(parent, name, text, box, size).GetComponent<ui::Text>();
    label->wrap = true;
    return label;
}

engine::Ref<ui::Button> NewButton(engine::GameObject& parent, const char* name, const char* label, const ui::Box& box) {
    return ui::CreateButton(parent, name, box, label).GetComponent<ui::Button>();
}

// The picture and name are placed to fit the 260-high boxes the callers pass: the picture covers y
// -40 to 100 and the name -110 to -50, inside the box's -130 to 130.
engine::Ref<Player_Item> Badge(engine::GameObject& parent, const char* name, const ui::Box& box) {
    auto& badge = ui::MakePassThroughPanel(parent, name, box);
    auto& item = badge.AddComponent<Player_Item>();
    item.IMG_Pic = ui::CreateImage(badge, "IMG_Pic", ui::Centre(140, 140, 0, 30)).GetComponent<ui::Image>();
    item.TXT_Name = NewText(badge, "TXT_Name", ui::Centre(300, 60, 0, -80), 30);
    return item;
}

// An overload of the shared Panel, told apart by its argument list: this one has a fixed size of
// 1400 by 820 and starts hidden. The title pointer is read at once, so it must not be null; an
// empty title creates no heading object.
engine::GameObject& Panel(engine::GameObject& layer, const char* name, const char* title) {
    auto& panel = Hidden(ui::MakeBlockingPanel(layer, name, ui::Centre(1400, 820), Look().dialog));
    if (*title) Title(panel, title, 330, 56);
    return panel;
}

// Two objects carry the name Panel_Result. The outer holder has the Game_SeasonResult component
// and goes into Game_SeasonPanels; the inner dialog goes into the component's own Panel_Result.
// The inner one is left active while the won, better-luck and rank dialogs beside it start hidden,
// so activating the holder shows the result dialog first.
void ResultPanel(engine::GameObject& layer, Game_SeasonPanels& panels) {
    auto& holder = Hidden(ui::MakePassThroughPanel(layer, "Panel_Result"));
    panels.Panel_Result = holder;
    auto& result = holder.AddComponent<Game_SeasonResult>();
    auto& panel = ui::MakeBlockingPanel(holder, "Panel_Result", ui::Centre(1400, 820), Look().dialog);
    result.Panel_Result = panel;
    Title(panel, "Championship result", 330, 56);
    result.TXT_Result_Prize = NewText(panel, "TXT_Result_Prize", ui::Centre(400, 80, 0, 220), Look().amount.size);
    result.Result_PlayerItem_1 = Badge(panel, "Result_PlayerItem_1", ui::Centre(320, 260, -400, 20));
    result.Result_PlayerItem_2 = Badge(panel, "Result_PlayerItem_2", ui::Centre(320, 260, 400, 20));
    result.TXT_Result_Status_1 = NewText(panel, "TXT_Result_Status_1", ui::Centre(500, 60, -400, -160), 30, "WINNER");
    result.TXT_Result_Status_2 = NewText(panel, "TXT_Result_Status_2", ui::Centre(500, 60, 400, -160), 30, "WINNER");
    result.TXT_Result_Prize_1 = NewText(panel, "TXT_Result_Prize_1", ui::Centre(300, 60, -400, -230), 36);
    result.TXT_Result_Prize_2 = NewText(panel, "TXT_Result_Prize_2", ui::Centre(300, 60, 400, -230), 36);
    result.TXT_Result_Point_1 = NewText(panel, "TXT_Result_Point_1", ui::Centre(200, 60, -400, -300), 36);
    result.TXT_Result_Point_2 = NewText(panel, "TXT_Result_Point_2", ui::Centre(200, 60, 400, -300), 36);

    // Fills three button fields of the caller through references, so the won and better-luck
    // dialogs get the same row. The prefix goes into the object names: "KZ" gives BTN_KZ_Again,
    // BTN_KZ_Rematch and BTN_KZ_Continue. The temporary strings behind c_str() live until the end
    // of each call.
    auto buttons = [](engine::GameObject& p, const char* prefix, engine::Ref<ui::Button>& again,
                      engine::Ref<ui::Button>& rematch, engine::Ref<ui::Button>& next) {
        const auto cells = ui::RowCells(100, {300, 300, 300}, 40, 0, -280);
        again = NewButton(p, (std::string("BTN_") + prefix + "_Again").c_str(), "AGAIN", cells[0]);
        rematch = NewButton(p, (std::string("BTN_") + prefix + "_Rematch").c_str(), "REMATCH", cells[1]);
        next = NewButton(p, (std::string("BTN_") + prefix + "_Continue").c_str(), "CONTINUE", cells[2]);
    };
    auto& won = Panel(holder, "Panel_Tarmolin", "You won!");
    result.Panel_Tarmolin = won;
    result.TXT_KZ_Coin = NewText(won, "TXT_KZ_Coin", ui::Centre(500, 70, 0, 100), Look().amount.size);
    result.TXT_KZ_Cash = NewText(won, "TXT_KZ_Cash", ui::Centre(500, 70, 0, 10), Look().amount.size);
    buttons(won, "KZ", result.BTN_KZ_Again, result.BTN_KZ_Rematch, result.BTN_KZ_Continue);
    result.BTN_KZ_Share = NewButton(won, "BTN_KZ_Share", "SHARE", ui::Centre(240, 80, 540, 330));
    result.BTN_KZ_Rate = NewButton(won, "BTN_KZ_Rate", "RATE", ui::Centre(240, 80, -540, 330));
    auto& lost = Panel(holder, "Panel_BetterLuck", "Better luck next time");
    result.Panel_BetterLuck = lost;
    buttons(lost, "BL", result.BTN_BL_Again, result.BTN_BL_Rematch, result.BTN_BL_Continue);
    auto& rank = Panel(holder, "Panel_Rank", "");
    result.Panel_Rank = rank;
    result.Rank_PlayerItem = Badge(rank, "Rank_PlayerItem", ui::Centre(320, 260, 0, 120));
    result.TXT_Rank_Rank = NewText(rank, "TXT_Rank_Rank", ui::Centre(400, 120, 0, -80), 40);
    result.BTN_Rank_Continue = NewButton(rank, "BTN_Rank_Continue", "CONTINUE", ui::Centre(300, 100, -200, -280));
    result.BTN_Rank_Share = NewButton(rank, "BTN_Rank_Share", "SHARE", ui::Centre(300, 100, 200, -280));
}

// Both draws use the same component class; the daily flag picks the title and is stored on the
// component, so its code can tell the two apart. The panel is handed back through field, which
// must refer to the matching member of Game_SeasonPanels.
void DrawPanel(engine::GameObject& layer, const char* name, bool daily, engine::Ref<engine::GameObject>& field) {
    auto& panel = Panel(layer, name, daily ? "Daily draw" : "Weekly draw");
    field = panel;
    auto& draw = panel.AddComponent<Game_SeasonDraw>();
    draw.daily = daily;
    draw.TXT_Note = NewText(panel, "TXT_Note", ui::Centre(1200, 200, 0, 40), 40);
    draw.BTN_Continue = NewButton(panel, "BTN_Continue", "CONTINUE", ui::Centre(300, 100, -200, -280));
    draw.BTN_Share = NewButton(panel, "BTN_Share", "SHARE", ui::Centre(300, 100, 200, -280));
}

}  // namespace

// The component is added first because the steps below write into its fields. ResultPanel gets the
// whole component, while DrawPanel gets just the one field it has to set.
void BuildSeasonLayer(engine::GameObject& layer) {
    auto& panels = layer.AddComponent<Game_SeasonPanels>();
    // The anchors stretch the bar across the full width of the layer, so its own width is 0 and
    // only the height of 120 is given.
    panels.Panel_Top = Hidden(ui::CreateImage(layer, "Panel_Top", ui::Box{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}}, Look().bar));
    panels.Panel_Bottom = Hidden(ui::CreateImage(layer, "Panel_Bottom", ui::Box{{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 120}}, Look().bar));
    ResultPanel(layer, panels);
    DrawPanel(layer, "Panel_DailyDraw", true, panels.Panel_DailyDraw);
    DrawPanel(layer, "Panel_WeeklyDraw", false, panels.Panel_WeeklyDraw);
}

// Adds to the given panel without changing whether it is active; that stays with the caller. Prize
// and entry texts line up with the badges: each entry sits at the same x, -400 or 400, as its
// player.
void BuildSeasonVersus(engine::GameObject& panel) {
    auto& versus = panel.AddComponent<Game_SeasonVersus>();
    Title(panel, "Championship", 330, 56);
    versus.PlayerItem_1 = Badge(panel, "PlayerItem_1", ui::Centre(320, 260, -400, 20));
    versus.PlayerItem_2 = Badge(panel, "PlayerItem_2", ui::Centre(320, 260, 400, 20));
    // Fixed text, so no reference to it is kept in Game_SeasonVersus.
    Label(panel, "TXT_VS", "VS", ui::Centre(200, 100, 0, 20), Look().heading.size);
    versus.TXT_Prize = NewText(panel, "TXT_Prize", ui::Centre(400, 80, 0, 220), Look().amount.size);
    versus.TXT_Entry_1 = NewText(panel, "TXT_Entry_1", ui::Centre(300, 60, -400, -180), 36);
    versus.TXT_Entry_2 = NewText(panel, "TXT_Entry_2", ui::Centre(300, 60, 400, -180), 36);
}

}  // namespace app::scenes
