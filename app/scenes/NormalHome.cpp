// The normal-mode home of the home scene: header and bottom bars, the mode page's menu, the
// game picker, the money page, the profile and settings pages and the update notice.
#include "account/Normal_Contacts.h"
#include "app/scenes/AccountPages.h"
#include "app/scenes/SceneBuilders.h"
#include "core/Global.h"
#include "match/home/Normal_Home_Manager.h"
#include "match/home/Normal_Home_Pages.h"

namespace ui = engine::ui;

namespace app::scenes {
namespace {

const ui::Theme& Look() { return ui::Theme::Current(); }

// Describes one tile of the game picker. Colour and field are pointers to members, so the table
// can be a compile-time constant and is applied to the current theme and page only when the page
// is built.
struct GameTile {
    const char* name;
    const char* label;
    ui::Color ui::Theme::Games::*color;
    engine::Ref<ui::Button> Normal_Home_Games::*field;
};
// The order decides the place in the grid of three columns. A seventh entry would start a third
// row at y -310 and collide with the money buttons at -340.
constexpr GameTile kGames[] = {
    {"BTN_Whot", "WHOT", &ui::Theme::Games::whot, &Normal_Home_Games::BTN_Whot},
    {"BTN_Ludo", "LUDO", &ui::Theme::Games::ludo, &Normal_Home_Games::BTN_Ludo},
    {"BTN_Dice", "DICE", &ui::Theme::Games::dice, &Normal_Home_Games::BTN_Dice},
    {"BTN_Snooker", "SNOOKER", &ui::Theme::Games::snooker, &Normal_Home_Games::BTN_Snooker},
    {"BTN_Soccer", "SOCCER", &ui::Theme::Games::soccer, &Normal_Home_Games::BTN_Soccer},
    {"BTN_Draughts", "DRAUGHTS", &ui::Theme::Games::draughts, &Normal_Home_Games::BTN_Draughts},
};

// A themed button in another colour; a larger label for the main choices.
engine::Ref<ui::Button> PlainButton(engine::GameObject& parent, const char* name, const char* label, const ui::Box& box,
                                    ui::Color color, float fontScale = 1) {
    // Takes no action: the returned reference goes into a field of the page component, which has
    // to bind it.
    auto& button = ui::CreateButton(parent, name, box, label);
    button.GetComponent<ui::Image>()->color = color;
    // The label is reached as the button's first child, so nothing may be inserted before it. The
    // scale multiplies the theme's font size, so 1.75 keeps its proportion when the theme changes.
    button.GetChild(0)->GetComponent<ui::Text>()->fontSize *= fontScale;
    return button.GetComponent<ui::Button>();
}

// Returns the object it hides, so a panel can be created, hidden and bound to a reference or field
// in one expression.
engine::GameObject& Hidden(engine::GameObject& object) {
    object.SetActive(false);
    return object;
}

// The championship badge: grey until the page is shown, gold after.
template <class Page>
void Badge(engine::GameObject& parent, Page& page, const ui::Box& box) {
    // Both images fill the same panel and the gold one starts hidden, so the page swaps them by
    // toggling visibility. The text is added last and belongs to neither, so it stays in both
    // states.
    auto& badge = ui::MakePassThroughPanel(parent, "Badge_Season", box);
    page.OFF_Season = ui::CreateImage(badge, "OFF_Season", ui::Fill(), Look().switchOff);
    page.ON_Season = Hidden(ui::CreateImage(badge, "ON_Season", ui::Fill(), Look().button));
    Label(badge, "TXT_Season", "SEASON", ui::Fill(), Look().label.size).GetComponent<ui::Text>()->color = Look().buttonText;
}

// Shared by the mode page and the game picker, whose components each need their own pair of fields
// with these names. At x -200 and 200 and a width of 360 the two buttons are 40 apart.
template <class Page>
void MoneyButtons(engine::GameObject& parent, Page& page, float y) {
    page.BTN_BuyCoins = PlainButton(parent, "BTN_BuyCoins", "BUY COINS", ui::Centre(360, 100, -200, y), Look().money);
    page.BTN_Withdraw = PlainButton(parent, "BTN_Withdraw", "WITHDRAW", ui::Centre(360, 100, 200, y), Look().money);
}

// Builds the first page of normal mode and registers it with the manager itself, unlike the pages
// in BuildNormalHome that are returned and assigned there. It starts hidden.
void ModePage(engine::GameObject& canvas, Normal_Home_Manager& m) {
    auto& page = Hidden(ui::MakePassThroughPanel(canvas, "Panel_Mode"));
    m.Panel_Mode = page;
    auto& modes = page.AddComponent<Normal_Home_Modes>();
    Title(page, "Normal mode", 300, 60);
    modes.BTN_Games = PlainButton(page, "BTN_Games", "GAMES", ui::Centre(560, 200, 0, 110), Look().button, 1.75f);
    // A table for the three equal buttons. They are placed at x -400, 0 and 400, with 40 between
    // them, and a fourth would be off centre unless the starting x changes too.
    const struct {
        const char* name;
        const char* label;
        engine::Ref<ui::Button> Normal_Home_Modes::*field;
    } menu[] = {{"BTN_Profile", "PROFILE", &Normal_Home_Modes::BTN_Profile},
                {"BTN_Help", "HELP", &Normal_Home_Modes::BTN_Help},
                {"BTN_More", "MORE", &Normal_Home_Modes::BTN_More}};
    float x = -400;
    for (const auto& b : menu) {
        // The member access b.field binds tighter than the .* operator, so this reads the pointer
        // from the row first and then applies it to modes.
        modes.*b.field = PlainButton(page, b.name, b.label, ui::Centre(360, 100, x, -80), Look().actionButton);
        x += 400;
    }
    MoneyButtons(page, modes, -210);
    Badge(page, modes, ui::Centre(200, 80, 700, 300));
}

void GamesPage(engine::GameObject& canvas, Normal_Home_Manager& m) {
    auto& page = Hidden(ui::MakePassThroughPanel(canvas, "Panel_Games"));
    m.Panel_Games = page;
    auto& games = page.AddComponent<Normal_Home_Games>();
    Title(page, "Choose a game", 330, 56);
    for (std::size_t i = 0; i < std::size(kGames); ++i) {
        // Fills the grid from the left and downwards: i = 4 is column 1 of row 1, giving x 0 and y
        // -80.
        const float x = -440.0f + 440.0f * static_cast<float>(i % 3), y = 150.0f - 230.0f * static_cast<float>(i / 3);
        // One row of the table supplies both pointers to members: field picks where the button is
        // stored and color picks the tile's colour from the theme in use.
        games.*kGames[i].field = PlainButton(page, kGames[i].name, kGames[i].label, ui::Centre(400, 200, x, y), Look().games.*kGames[i].color, 1.4f);
    }
    MoneyButtons(page, games, -340);
    Badge(page, games, ui::Centre(200, 80, 700, 330));
}

// The notice of a newer version, whose button opens the update site.
engine::GameObject& UpdatePage(engine::GameObject& canvas, Normal_Home_Manager& m) {
    auto& page = Panel(canvas, "Panel_UpdateVersion", 1100, 560, false);
    auto& update = page.AddComponent<Normal_UpdateVersion>();
    Label(page, "TXT_Content", "A new version of the app is available.", ui::Centre(960, 120, 0, 100), 38);
    // UPDATE belongs to the notice's own component and LATER to the manager, which closes the
    // notice through its usual way back. Each lambda refers to its owner, so the owner has to
    // outlive the button.
    Button(page, "BTN_Update", "UPDATE", ui::Centre(300, 90, -180, -150), [&update] { update.Click_Update(); }, update);
    Button(page, "BTN_Close", "LATER", ui::Centre(300, 90, 180, -150), [&m] { m.Back_Page(); }, m);
    return page;
}

}  // namespace

// Fills the manager's panel fields, and must finish before the manager uses them to change pages.
// Settings, profile and money all return through the same Back_Page. The top and bottom bars are
// created last, so they follow the pages among the canvas's children.
void BuildNormalHome(engine::GameObject& canvas, Normal_Home_Manager& m, const AppConfig& config) {
    ModePage(canvas, m);
    GamesPage(canvas, m);
    m.Panel_Setting = BuildSettingsPage(canvas, config, [&m] { m.Back_Page(); }, m);
    m.Panel_Profile = BuildProfilePage(canvas, config, [&m] { m.Back_Page(); }, m);
    m.Panel_More = BuildMoneyPage(canvas, config.services, [&m] { m.Back_Page(); }, m, config.chatUrl);
    m.Panel_UpdateVersion = UpdatePage(canvas, m);
    m.Panel_Top = BuildTopBar(canvas);
    m.Panel_Bottom = BuildBottomBar(canvas);
}

}  // namespace app::scenes
