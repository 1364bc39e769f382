// The championship screens of the match scenes ("*_Main" in championship mode): the mode,
// players, entry, insufficient-coins, search and versus pages, the rules, and the account pages.
#include "app/scenes/AccountPages.h"
#include "app/scenes/SceneBuilders.h"
#include "app/scenes/SeasonLobby.h"
#include "app/scenes/SeasonMain.h"
#include "core/caches/Player_Item.h"
#include "platform/engine/ui/Column.h"
#include "season/bars/Season_Bars.h"
#include "season/main/Main_Season.h"

namespace ui = engine::ui;

namespace app::scenes {
namespace {

// Looks the theme up at every call instead of keeping a reference, so a widget takes the theme
// that is current while it is being built.
const ui::Theme& Look() { return ui::Theme::Current(); }

// Hands the same object back, so a creation call can be wrapped in it and the result still bound
// to a reference.
engine::GameObject& Hidden(engine::GameObject& object) {
    object.SetActive(false);
    return object;
}

// A page starts hidden and has to be activated before anyone sees it. An empty title adds no
// heading at all, which Panel_Load relies on.
engine::GameObject& Page(engine::GameObject& canvas, const char* name, const std::string& title) {
    auto& page = Hidden(ui::MakePassThroughPanel(canvas, name));
    if (!title.empty()) Title(page, title, 300, 56);
    return page;
}

// No click handler is attached here. The returned reference goes into a field of the page's own
// component, unlike the Button calls further down, which take their handler at once.
engine::Ref<ui::Button> NewButton(engine::GameObject& parent, const char* name, const char* label, const ui::Box& box) {
    return ui::CreateButton(parent, name, box, label).GetComponent<ui::Button>();
}

// Without a text argument the label starts blank and its content has to be set later through the
// returned reference. Wrapping keeps long text within the width of the box.
engine::Ref<ui::Text> NewText(engine::GameObject& parent, const char* name, const ui::Box& box, float size, const std::string& text = "") {
    auto* label = Label(parent, name, text, box, size).GetComponent<ui::Text>();
    label->wrap = true;
    return label;
}

// The picture spans 100 down to -40 around the badge's centre and the name -50 down to -110, so
// the two keep a gap of 10 and both fit the 260-high boxes that Versus passes.
engine::Ref<Player_Item> Badge(engine::GameObject& parent, const char* name, const ui::Box& box) {
    auto& badge = ui::MakePassThroughPanel(parent, name, box);
    auto& item = badge.AddComponent<Player_Item>();
    item.IMG_Pic = ui::CreateImage(badge, "IMG_Pic", ui::Centre(140, 140, 0, 30)).GetComponent<ui::Image>();
    item.TXT_Name = NewText(badge, "TXT_Name", ui::Centre(300, 60, 0, -80), 30);
    return item;
}

// The search and loading pages have separate component types with fields of the same names, so the
// fields come in by reference and are assigned here. One layout then serves both pages, and a
// change to it moves both.
void Versus(engine::GameObject& page, engine::Ref<Player_Item>& one, engine::Ref<Player_Item>& two, engine::Ref<ui::Text>& prize,
            engine::Ref<ui::Text>& entry1, engine::Ref<ui::Text>& entry2) {
    one = Badge(page, "PlayerItem_1", ui::Centre(320, 260, -400, 20));
    two = Badge(page, "PlayerItem_2", ui::Centre(320, 260, 400, 20));
    Label(page, "TXT_VS", "VS", ui::Centre(200, 100, 0, 20), Look().heading.size);
    prize = NewText(page, "TXT_Prize", ui::Centre(400, 80, 0, 200), Look().amount.size);
    // Each entry text shares the x of its badge. The badge ends at 20 - 130 = -110 and the text
    // starts at -180 + 30 = -150, which leaves 40 between them.
    entry1 = NewText(page, "TXT_Entry_1", ui::Centre(300, 60, -400, -180), 36);
    entry2 = NewText(page, "TXT_Entry_2", ui::Centre(300, 60, 400, -180), 36);
}

}  // namespace

// The controller is added first because every panel built below is stored in one of its fields,
// and the click handlers capture it by reference. It must therefore live as long as those buttons
// can be pressed. The title is used only for the heading of the mode page.
void BuildSeasonMain(engine::GameObject& canvas, const AppConfig& config, const std::string& title) {
    auto& c = canvas.AddComponent<Main_SeasonController>();
    auto& top = SeasonBarPanel(canvas, true);
    c.Panel_Top = top;
    // The component sits on the bar itself and is passed on so that the shared builder can fill in
    // its widgets; the lobby's season name is not among them.
    SeasonTopWidgets(top, top.AddComponent<MG_SessonTop>());
    auto& bottom = SeasonBarPanel(canvas, false);
    c.Panel_Bottom = bottom;
    auto& bar = bottom.AddComponent<MG_SeasonBottom>();
    bar.BTN_Back = NewButton(bottom, "BTN_Back", "BACK", ui::Centre(200, 90, -820, 0));
    bar.WP = SeasonPointsBox(bottom, "WP", ui::Centre(360, 110, 0, 0));
    bar.BTN_Withdraw = NewButton(bottom, "BTN_Withdraw", "WITHDRAW", ui::Centre(240, 90, 820, 0));

    auto& mode = Page(canvas, "Panel_Mode", title + " championship");
    c.Panel_Mode = mode;
    auto& m = mode.AddComponent<Main_SeasonMode>();
    m.BTN_Play = NewButton(mode, "BTN_Play", "PLAY", ui::Centre(520, 180, 0, 100));
    // One width per button: five cells of 260 with four gaps of 20 take 1380 units. The indices
    // below must stay within this list, so a sixth button needs a sixth width.
    const auto row = ui::RowCells(100, {260, 260, 260, 260, 260}, 20, 0, -100);
    m.BTN_Practice = NewButton(mode, "BTN_Practice", "PRACTICE", row[0]);
    m.BTN_Friend = NewButton(mode, "BTN_Friend", "FRIENDS", row[1]);
    m.BTN_Profile = NewButton(mode, "BTN_Profile", "PROFILE", row[2]);
    m.BTN_Rule = NewButton(mode, "BTN_Rule", "RULES", row[3]);
    m.BTN_More = NewButton(mode, "BTN_More", "MORE", row[4]);
    m.BTN_BuyCoins = NewButton(mode, "BTN_BuyCoins", "BUY COINS", ui::Centre(300, 100, 0, -240));
    m.BTN_Back = NewButton(mode, "BTN_Back", "HOME", ui::Centre(240, 90, -800, 330));

    auto& players = Page(canvas, "Panel_Players", "Players");
    c.Panel_Players = players;
    auto& p = players.AddComponent<Main_SeasonPlayers>();
    // Six cells of 220 with five gaps of 20 take 1420 units, and the last one goes to the
    // tournament button, labelled 80.
    const auto counts = ui::RowCells(160, {220, 220, 220, 220, 220, 220}, 20, 0, 40);
    p.BTN_2 = NewButton(players, "BTN_2", "2", counts[0]);
    p.BTN_4 = NewButton(players, "BTN_4", "4", counts[1]);
    p.BTN_6 = NewButton(players, "BTN_6", "6", counts[2]);
    p.BTN_10 = NewButton(players, "BTN_10", "10", counts[3]);
    p.BTN_20 = NewButton(players, "BTN_20", "20", counts[4]);
    p.BTN_Tournament = NewButton(players, "BTN_Tournament", "80", counts[5]);
    p.BTN_Back = NewButton(players, "BTN_Back", "BACK", ui::Centre(240, 90, -800, 330));

    auto& entry = Page(canvas, "Panel_Entry", "Stake");
    c.Panel_Entry = entry;
    auto& e = entry.AddComponent<Main_SeasonEntry>();
    // The text between the two buttons reaches 180 to either side and each button begins at 300 -
    // 60 = 240, so widening the text by more than 120 would run it under them.
    e.BTN_Minus = NewButton(entry, "BTN_Minus", "-", ui::Centre(120, 120, -300, 80));
    e.TXT_Place = NewText(entry, "TXT_Place", ui::Centre(360, 100, 0, 80), Look().amount.size);
    e.BTN_Plus = NewButton(entry, "BTN_Plus", "+", ui::Centre(120, 120, 300, 80));
    e.TXT_Prize = NewText(entry, "TXT_Prize", ui::Centre(500, 80, 0, -40), Look().amount.size);
    e.TXT_Points = NewText(entry, "TXT_Points", ui::Centre(700, 60, 0, -130), 32);
    e.BTN_Play = NewButton(entry, "BTN_Play", "PLAY", ui::Centre(320, 110, 0, -250));
    e.BTN_Back = NewButton(entry, "BTN_Back", "BACK", ui::Centre(240, 90, -800, 330));

    // A blocking panel with the dialog's look, not a Page: it has a fixed size of 1000 by 500 and
    // no heading, so its note has to explain itself.
    auto& insufficient = Hidden(ui::MakeBlockingPanel(canvas, "Panel_InsufficientCoins", ui::Centre(1000, 500), Look().dialog));
    c.Panel_InsufficientCoins = insufficient;
    NewText(insufficient, "TXT_Note", ui::Centre(900, 120, 0, 80), 36, "You do not have enough coins for this stake.");
    insufficient.AddComponent<Main_SeasonInsufficient>().BTN_Buy = NewButton(insufficient, "BTN_Buy", "BUY COINS", ui::Centre(320, 100, 0, -120));

    auto& search = Page(canvas, "Panel_Search", "Searching...");
    c.Panel_Search = search;
    auto& s = search.AddComponent<Main_SeasonSearch>();
    Versus(search, s.PlayerItem_1, s.PlayerItem_2, s.TXT_Prize, s.TXT_Entry_1, s.TXT_Entry_2);
    s.BTN_Back = NewButton(search, "BTN_Back", "CANCEL", ui::Centre(300, 100, 0, -300));

    // This page shares the versus layout with the search page but gets no heading and no button to
    // leave it by.
    auto& load = Page(canvas, "Panel_Load", "");
    c.Panel_Load = load;
    auto& l = load.AddComponent<Main_SeasonLoading>();
    Versus(load, l.PlayerItem_1, l.PlayerItem_2, l.TXT_Prize, l.TXT_Entry_1, l.TXT_Entry_2);

    auto& rule = Hidden(ui::MakeBlockingPanel(canvas, "Panel_Rule", ui::Centre(1200, 600), Look().dialog));
    c.Panel_Rule = rule;
    NewText(rule, "TXT_Rule", ui::Centre(1100, 300, 0, 60), 32,
            "Every championship game you play counts towards the season: points for a win or a loss, "
            "and a place in the daily and weekly draws once you reach their caps.");
    // Closing only hides the panel and does not go through the controller, so whatever page was
    // showing stays as it was. The captured reference names the panel object itself and remains
    // valid after this function returns, for as long as the panel exists.
    Button(rule, "BTN_Close", "OK", ui::Centre(240, 90, 0, -220), [&rule] { rule.SetActive(false); }, c);

    // One way back for all four account pages. The lambda is copied into each of them, and every
    // copy refers to the same controller.
    auto back = [&c] { c.Show_Mode(); };
    auto& friends = BuildFriendPage(canvas);
    // Hidden here by hand, whereas the profile page is already hidden when its builder returns it.
    // The friend page also gets its back button here, while the other three builders take the way
    // back as an argument.
    friends.SetActive(false);
    c.Panel_Friend = friends;
    Button(friends, "BTN_Back", "BACK", ui::Centre(220, 80, -820, 420), back, c);
    c.Panel_Profile = BuildSeasonProfilePage(canvas, config, back, c);
    c.Panel_Setting = BuildSettingsPage(canvas, config, back, c);
    c.Panel_More = BuildMoneyPage(canvas, config.services, back, c, config.chatUrl);
}

}  // namespace app::scenes
