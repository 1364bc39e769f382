// The Soccer match scene "SOCCER_Main": its own controller with the live header, the mode page,
// the count and type page, the stake and search pages, the side pages and the rules panel.
#include "app/scenes/AccountPages.h"
#include "app/scenes/MatchPieces.h"
#include "games/soccer/game/Soccer_FormationViewManager.h"
#include "match/main/ModePage.h"
#include "match/main/SoccerLobby.h"
#include "match/main/StakePage.h"

#include "platform/engine/ui/Theme.h"

namespace ui = engine::ui;
using namespace app::scenes::match;

namespace app::scenes {

// Builds the Soccer lobby as one canvas holding a stack of pages, with Soccer_TopViewManager as
// the hub that keeps a reference to each page and handles the main navigation. BuildSoccerMain
// creates that hub first, then lets each builder fill in its fields and add the page's own
// manager. Pages with steps of their own, such as the player count, formation and rules, hand
// their buttons to that local manager, while the side pages return to the mode page through
// GoToMode. The header and rules panel are made after the pages so that they are drawn over them.
engine::Ref<ui::Button> PageButton(engine::GameObject& parent, const std::string& name, const std::string& label,
                                   const ui::Box& box, const engine::Object& owner);
// These declarations stay outside the unnamed namespace. Moved inside it, they would name new
// functions private to this source, and the calls below would have no definition to link to.
void StakeControls(engine::GameObject& page, Main_Place& place, const engine::Object& owner);
void SearchLayout(engine::GameObject& page, const ::match_main::GameTraits& gameRow, Main_Search& search, const engine::Object& owner);

namespace {

using T = Soccer_TopViewManager;

void Header(engine::GameObject& canvas, T& top) {
    auto& bar = ui::CreateImage(canvas, "Panel_Top", ui::Box{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 110}}, ui::Theme::Current().dialog);
    bar.AddComponent<ui::CanvasGroup>();
    // The hub's fields are filled as the objects are made, so its handlers should not run before
    // the whole scene is built.
    top.Panel_Top = bar;
    auto& pic = ui::CreateImage(bar, "IMG_USER", ui::Centre(90, 90, -880, 0));
    pic.GetComponent<ui::Image>()->sprite = DefaultAvatar();
    top.IMG_USER = pic.GetComponent<ui::Image>();
    top.TXT_USERName = Label(bar, "TXT_USERName", "", ui::Centre(400, 60, -620, 0), 32).GetComponent<ui::Text>();
    top.IMG_Status = ui::CreateImage(bar, "IMG_Status", ui::Centre(30, 30, -380, 0)).GetComponent<ui::Image>();
    top.TXT_Balance_Real = Label(bar, "TXT_Balance_Real", "", ui::Centre(300, 60, 240, 0), 32).GetComponent<ui::Text>();
    top.TXT_Balance_KZ = Label(bar, "TXT_Balance_KZ", "", ui::Centre(300, 60, 560, 0), 32).GetComponent<ui::Text>();
    Button(bar, "BTN_RefreshBalance", "REFRESH", ui::Centre(200, 80, 820, 0), [&top] { top.Click_Refresh(); }, top);
    // Despite its name, BTN_Refresh is the waiting text and takes no clicks. The button that
    // starts a refresh is BTN_RefreshBalance, and this one starts hidden.
    auto& spinner = Label(bar, "BTN_Refresh", "...", ui::Centre(80, 60, 680, 0), 32);
    spinner.SetActive(false);
    top.BTN_Refresh = spinner;
}

void ModePage(engine::GameObject& canvas, T& top) {
    auto& page = Page(canvas, "Panel_Mode", "SOCCER");
    top.Panel_Mode = page;
    struct Entry { const char* name; const char* label; void (T::*action)(); float x, y; };
    // Each row holds a member function pointer, so adding a button means adding one row with a
    // void handler of the hub that takes no arguments.
    const Entry entries[] = {{"BTN_Play", "PLAY ONLINE", &T::Click_PlayOnline, -330, 120},
                             {"BTN_Practice", "PRACTICE", &T::Click_Practice, 330, 120},
                             {"BTN_Friend", "FRIENDS", &T::Click_Friends, -495, -40},
                             {"BTN_Rule", "RULES", &T::Click_Rule, -165, -40},
                             {"BTN_Format", "FORMATION", &T::Click_Format, 165, -40},
                             {"BTN_Profile", "PROFILE", &T::Click_Profile, 495, -40},
                             {"BTN_Setting", "SETTINGS", &T::Click_Setting, -330, -170},
                             {"BTN_ManageFunds", "FUNDS", &T::Click_ManageFunds, 0, -170},
                             {"BTN_Home", "HOME", &T::GoToHome, 330, -170}};
    for (const Entry& e : entries) {
        // The row's height on the page also picks the button size. Only the two entries at y 120
        // are positive and become 560 by 130; the rest are 300 by 100. Moving a small button above
        // the centre line would enlarge it.
        const bool big = e.y > 0;
        // Copied out of the row because the table is local: the click handler outlives it, and a
        // captured reference to the row would dangle.
        auto action = e.action;
        Button(page, e.name, e.label, ui::Centre(big ? 560 : 300, big ? 130 : 100, e.x, e.y), [&top, action] { (top.*action)(); }, top);
    }
    // The mode page is the one page this scene switches on explicitly, which makes it the starting
    // page.
    page.SetActive(true);
}

void CountAndType(engine::GameObject& canvas, T& top) {
    // The page's own title is left blank because each of the two steps inside it carries its own
    // heading.
    auto& page = Page(canvas, "Panel_Play_Mode", "");
    top.Panel_Play_Mode = page;
    auto& players = page.AddComponent<Soccer_PlayersManager>();
    auto& counts = ui::MakePassThroughPanel(page, "Panel_Players");
    Title(counts, "1 ON 1 or CUP?", 330, 52);
    players.Panel_Players = counts;
    // The order is the meaning of the index: 0 is the single match and 1 the cup, matching the 2
    // and 8 in the button names.
    players.BTN_Counts = {PageButton(counts, "BTN_2", "1 ON 1", ui::Centre(360, 160, -220, 40), players),
                          PageButton(counts, "BTN_8", "CUP", ui::Centre(360, 160, 220, 40), players)};
    auto& types = ui::MakePassThroughPanel(page, "Panel_Type");
    types.AddComponent<Soccer_PlayTypeManager>();
    players.Panel_Type = types;
    // Created empty and handed to the players manager, which can then word the heading to suit the
    // count that was picked.
    players.TXT_Title = Title(types, "", 330, 52).GetComponent<ui::Text>();
    players.BTN_KickOff = PageButton(types, "BTN_KickOff", "KICK OFF", ui::Centre(360, 160, -220, 40), players);
    players.BTN_Penalty = PageButton(types, "BTN_Penalty", "PENALTY", ui::Centre(360, 160, 220, 40), players);
    // Back belongs to the page, not to either step, so hiding one step's panel does not take it
    // away.
    players.BTN_Back = PageButton(page, "BTN_Back", "BACK", ui::Centre(220, 80, -820, 330), players);
}

// One item per kick-off formation: a tick (the item's first child's first child) and its name.
void FormationPicker(engine::GameObject& page) {
    auto& picker = page.AddComponent<SOCCER::Soccer_FormationViewManager>();
    struct Item { const char* label; SOCCER::GAME_FORMATION formation; };
    const Item items[] = {{"1-3-1", SOCCER::GAME_FORMATION::FORMATION_131}, {"1-1-2-1", SOCCER::GAME_FORMATION::FORMATION_1121},
                          {"1-2-2", SOCCER::GAME_FORMATION::FORMATION_122}, {"1-4", SOCCER::GAME_FORMATION::FORMATION_14},
                          {"1-1-1-1-1", SOCCER::GAME_FORMATION::FORMATION_11111}};
    // Five items 320 wide at steps of 360 leave gaps of 40 and centre the row: item 0 is at -720,
    // item 2 at 0 and item 4 at 720.
    for (std::size_t i = 0; i < std::size(items); ++i) {
        const float x = -720 + 360.0f * static_cast<float>(i);
        auto& item = ui::CreateImage(page, "Item_" + std::to_string(i), ui::Centre(320, 300, x, 40), ui::Theme::Current().dialog);
        // The frame has to be created before the name label, since the tick is looked up through
        // the item's first child.
        auto& frame = ui::CreateImage(item, "Frame", ui::Centre(90, 90, 0, 70), ui::Theme::Current().button);
        auto& tick = ui::CreateToggle(frame, "Toggle", ui::Fill(10));
        const int index = static_cast<int>(i);
        // The new on or off value is ignored and only the index is passed on, so unticking an item
        // reaches Click_Formation just as ticking does.
        tick.GetComponent<ui::Toggle>()->onValueChanged.AddListener(ui::OwnedBy(picker), [&picker, index](bool) { picker.Click_Formation(index); });
        Label(item, "TXT_Name", items[i].label, ui::Centre(300, 70, 0, -60), 40);
        // The two lists run in parallel: position i in both, and the index given to
        // Click_Formation, must mean the same formation. Append to both together.
        picker.FormationOBJList.push_back(&item);
        picker.FormationList.push_back(items[i].formation);
    }
    Button(page, "BTN_Save", "SAVE", ui::Centre(300, 100, 0, -300), [&picker] { picker.Click_Save(); }, picker);
}

void RulePanel(engine::GameObject& canvas, T& top) {
    auto& panel = Panel(canvas, "Panel_Rule", 1100, 640, false);
    top.Panel_Rule = panel;
    auto& rule = panel.AddComponent<Soccer_RuleManager>();
    Title(panel, "Rules", 240, 48);
    Label(panel, "TXT_Rules", "Flick your discs to shoot.\nScore more goals than your opponent.", ui::Centre(960, 280, 0, 20), 30);
    // The toggle ends at -225 and its caption starts at -210, so the two read as one line. The
    // caption is a separate label and not part of the toggle.
    rule.Toggle_Again = ui::CreateToggle(panel, "Toggle_Again", ui::Centre(50, 50, -250, -200)).GetComponent<ui::Toggle>();
    Label(panel, "TXT_Again", "Don't show again", ui::Centre(360, 50, -30, -200), 28);
    rule.BTN_Close = PageButton(panel, "BTN_Close", "OK", ui::Centre(220, 80, 330, -200), rule);
}

}  // namespace

void BuildSoccerMain(const AppConfig& config) {
    AddMatchPictures();
    auto& canvas = ScreenCanvas("Canvas_Soccer");
    // The hub sits on the canvas itself, so hiding any page leaves it active. It is also the owner
    // passed for most of the handlers below.
    auto& top = canvas.AddComponent<T>();
    ModePage(canvas, top);
    CountAndType(canvas, top);
    auto& stake = Page(canvas, "Panel_Play_EntryFee", "Choose your stake");
    top.Panel_Play_EntryFee = stake;
    // The stake manager is added to its own page while the hub is passed as the owner, and the
    // search page below follows the same pattern with the Soccer traits row.
    StakeControls(stake, stake.AddComponent<Soccer_PlaceManager>(), top);
    auto& search = Page(canvas, "Panel_Play_Searching", "Searching for players");
    top.Panel_Play_Searching = search;
    SearchLayout(search, ::match_main::kSoccerTraits, search.AddComponent<Soccer_SearchManager>(), top);
    // SidePage writes the new page into the hub's field, which is why FormationPicker can
    // dereference it straight after. Swapping the two calls would dereference an empty reference.
    SidePage(canvas, "Panel_Formation", "Formation", top.Panel_Formation, [&top] { top.GoToMode(); }, top);
    FormationPicker(*top.Panel_Formation);
    SidePage(canvas, "Panel_Friend", "Friends", top.Panel_Friend, [&top] { top.GoToMode(); }, top);
    top.Panel_Profile = BuildProfilePage(canvas, config, [&top] { top.GoToMode(); }, top);
    top.Panel_Setting = BuildSettingsPage(canvas, config, [&top] { top.GoToMode(); }, top);
    top.Panel_ManageFunds = BuildFundsPanel(canvas, "Panel_ManageFunds", config.services, [&top] { top.GoToMode(); }, top);
    Header(canvas, top);
    RulePanel(canvas, top);
    auto& bottom = ui::MakePassThroughPanel(canvas, "Panel_Bottom", ui::Box{{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 70}});
    bottom.AddComponent<Soccer_BottomViewManager>().TXT_Status =
        Label(bottom, "TXT_Status", "", ui::Centre(400, 50, 0, 0), 28).GetComponent<ui::Text>();
}

}  // namespace app::scenes
