// The match scenes "WHOT_Main", "LUDO_Main", "DICE_Main" and "SNOOKER_Main": the scene manager,
// the normal-mode canvas with its page controller and pages, built once from the game's row,
// and the championship canvas, whose pages belong to the season.
#include "app/scenes/AccountPages.h"
#include "app/scenes/MatchPieces.h"
#include "app/scenes/SeasonMain.h"
#include "core/Global.h"
#include "match/main/LoadingPage.h"
#include "match/main/Main_Manager.h"
#include "match/main/ModePage.h"
#include "match/main/Normal_Main_Controller.h"
#include "match/main/PlayersPage.h"
#include "match/main/SearchPage.h"
#include "match/main/StakePage.h"

#include "platform/engine/ui/Theme.h"

namespace ui = engine::ui;
using namespace app::scenes::match;

namespace app::scenes {

// Shortcut for the builders here that create a button object but need its Button component to
// store in a page's field.
engine::Ref<ui::Button> ButtonOf(engine::GameObject& button) { return button.GetComponent<ui::Button>(); }

// A styled button whose action the page component binds.
engine::Ref<ui::Button> PageButton(engine::GameObject& parent, const std::string& name, const std::string& label,
                                   const ui::Box& box, const engine::Object& owner) {
    // The action passed on is an empty lambda, so a click does nothing until the page component
    // attaches its own handler through the returned reference. Forgetting to store that reference
    // in the matching BTN_ field leaves a button that looks normal but is dead.
    return ButtonOf(Button(parent, name, label, box, [] {}, owner));
}

// Lays out the stake page and fills the references of the given place component. Minus, plus and
// play are wired straight to its click methods, while BACK is made without an action and left for
// the component to bind. The lambdas hold the component by reference, so it has to live as long as
// the page's buttons.
void StakeControls(engine::GameObject& page, Main_Place& place, const engine::Object& owner) {
    place.BTN_Back = PageButton(page, "BTN_Back", "BACK", ui::Centre(220, 80, -820, 330), owner);
    Button(page, "BTN_Dec", "-", ui::Centre(110, 110, -300, 140), [&place] { place.click_dec(); }, owner);
    place.TXT_Place = Label(page, "TXT_Place", "", ui::Centre(400, 110, 0, 140), 64).GetComponent<ui::Text>();
    Button(page, "BTN_Inc", "+", ui::Centre(110, 110, 300, 140), [&place] { place.click_inc(); }, owner);
    place.TXT_Rule = Label(page, "TXT_Rule", "", ui::Centre(800, 180, -450, -150), 28).GetComponent<ui::Text>();
    // The blue and yellow panels take the same box, 600 by 260 at (420, -130), and neither is
    // hidden here. The component gets a reference to both so that it can show the one that fits.
    auto& blue = ui::CreateImage(page, "Panel_Blue", ui::Centre(600, 260, 420, -130), ui::Theme::Current().dialog);
    place.Panel_Blue = blue;
    for (int i = 0; i < 3; ++i) {
        // Lines go down in steps of 80 from the panel's centre: i = 0 gives y 80, i = 1 gives 0
        // and i = 2 gives -80. TXT_Prize_Blue is indexed from 0, while the object names count from
        // 1.
        auto& text = Label(blue, "TXT_Prize_" + std::to_string(i + 1) + "_Blue", "", ui::Centre(420, 70, 40, 80 - 80.0f * i), 40);
        // The marker is a child of the text, so it moves and hides together with its prize line.
        // Its centre at -250 lies just outside the text's left edge at -210.
        ui::CreateImage(text, "Marker", ui::Centre(44, 44, -250, 0), ui::Theme::Current().button);
        place.TXT_Prize_Blue[static_cast<std::size_t>(i)] = text.GetComponent<ui::Text>();
    }
    auto& yellow = ui::CreateImage(page, "Panel_Yellow", ui::Centre(600, 260, 420, -130), ui::Theme::Current().dialog);
    place.Panel_Yellow = yellow;
    // Two taller lines this time, at y 60 and -60, without markers.
    for (int i = 0; i < 2; ++i)
        place.TXT_Prize_Yellow[static_cast<std::size_t>(i)] =
            Label(yellow, "TXT_Prize_" + std::to_string(i + 1) + "_Yellow", "", ui::Centre(520, 110, 0, 60 - 120.0f * i), 36)
                .GetComponent<ui::Text>();
    Button(page, "BTN_Next", "PLAY", ui::Centre(360, 110, 0, -400), [&place] { place.click_next(); }, owner);
}

// Builds the search page in two variants on the same page: seat rows for a normal match and a grid
// of lights for a cup. Each variant has its own panel, prize text and search text, so switching is
// a matter of showing one panel and hiding the other. Both start active here.
void SearchLayout(engine::GameObject& page, const ::match_main::GameTraits& gameRow, Main_Search& search, const engine::Object& owner) {
    auto& normal = ui::MakePassThroughPanel(page, "Panel_Normal");
    search.Panel_Normal = normal;
    SeatRows(normal, gameRow, search.Seats);
    search.TXT_PRIZE_Normal = Label(normal, "TXT_PRIZE", "", ui::Centre(800, 110, 0, -350), 44).GetComponent<ui::Text>();
    search.TXT_Search_Normal = Label(normal, "TXT_Search", "", ui::Centre(600, 90, 0, 260), 30).GetComponent<ui::Text>();
    auto& cup = ui::MakePassThroughPanel(page, "Panel_Tournament");
    search.Panel_Tournament = cup;
    LightGrid(cup, gameRow, search.Lights);
    // Dice shows its two cup prizes side by side; the others one text of two lines.
    const bool sideBySide = gameRow.game == GAME_NAME::DICE;
    // With dice the loop runs twice and places the texts at x -360 and 360. For other games it
    // runs once at x 0, so the second entry of TXT_PRIZE_Tournament stays unset and has to be
    // checked before use.
    for (int i = 0; i < (sideBySide ? 2 : 1); ++i)
        search.TXT_PRIZE_Tournament[static_cast<std::size_t>(i)] =
            Label(cup, "TXT_PRIZE_" + std::to_string(i + 1), "", ui::Centre(700, 110, sideBySide ? -360 + 720.0f * i : 0, -340), 40)
                .GetComponent<ui::Text>();
    search.TXT_Search_Tournament = Label(cup, "TXT_Search", "", ui::Centre(600, 90, 0, -250), 30).GetComponent<ui::Text>();
    // The cancel button hangs on the page itself, outside both panels, so it stays available
    // whichever of them is shown.
    search.BTN_Cancel = PageButton(page, "BTN_Cancel", "CANCEL", ui::Centre(300, 90, 0, -450), owner);
    search.Clips_Search = {engine::audio::AudioClips::Get("match/search_loop", 0.6f), engine::audio::AudioClips::Get("match/found", 0.4f)};
}

namespace {

using C = Normal_Main_Controller;

// The lobby's header bar, with the match scene's back button beside the settings.
void TopBar(engine::GameObject& canvas, C& c) {
    auto& top = BuildTopBar(canvas);
    c.Panel_Top = top;
    // Anchored to the middle of the bar's right edge, so the button keeps its distance of 290 from
    // that edge when the bar's width changes.
    Button(top, "BTN_Back", "BACK", {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-290, 0}, {200, 90}}, [&c] { c.Back_Page(); }, c);
}

// Builds the main menu page and stores each button in the field of Normal_Main_Mode that binds it.
// The mode component is also the owner of the buttons, unlike on the stake and search pages, where
// the controller is.
void ModeMenu(engine::GameObject& canvas, C& c, const std::string& game) {
    auto& page = Page(canvas, "Panel_Mode", game);
    c.Panel_Mode = page;
    auto& mode = page.AddComponent<Normal_Main_Mode>();
    struct Entry { const char* name; const char* label; engine::Ref<ui::Button>* field; float x, y; };
    // Each row pairs a button with the address of the field that receives it, so adding a button
    // means one new row here plus a field in the component. The four smaller buttons at y -40 are
    // 330 apart, which leaves 30 between widths of 300.
    const Entry entries[] = {{"BTN_Play", "PLAY ONLINE", &mode.BTN_Play, -330, 120},
                             {"BTN_Practice", "PRACTICE", &mode.BTN_Practice, 330, 120},
                             {"BTN_Friend", "FRIENDS", &mode.BTN_Friend, -495, -40},
                             {"BTN_Rule", "RULES", &mode.BTN_Rule, -165, -40},
                             {"BTN_Profile", "PROFILE", &mode.BTN_Profile, 165, -40},
                             {"BTN_More", "MORE", &mode.BTN_More, 495, -40},
                             {"BTN_BuyCoins", "BUY COINS", &mode.BTN_BuyCoins, -165, -170},
                             {"BTN_Withdraw", "WITHDRAW", &mode.BTN_Withdraw, 165, -170}};
    for (const Entry& e : entries) {
        // The size follows from the row's height on the page: entries above the centre line get
        // 560 by 130, the rest 300 by 100. PLAY ONLINE at y 120 is big and FRIENDS at y -40 is
        // small, so moving an entry across zero also resizes it.
        const bool big = e.y > 0;
        *e.field = PageButton(page, e.name, e.label, ui::Centre(big ? 560 : 300, big ? 130 : 100, e.x, e.y), mode);
    }
    auto& social = ui::MakePassThroughPanel(page, "Panel_Social", ui::Centre(960, 90, 0, -320));
    mode.BTN_FB = PageButton(social, "BTN_FB", "FACEBOOK", ui::Centre(300, 80, -320, 0), mode);
    mode.BTN_INSTAGRAM = PageButton(social, "BTN_INSTAGRAM", "INSTAGRAM", ui::Centre(300, 80, 0, 0), mode);
    mode.BTN_TWITTER = PageButton(social, "BTN_TWITTER", "TWITTER", ui::Centre(300, 80, 320, 0), mode);
}

// Builds the rules popup around Normal_Main_Rule. The key differs per game and is handed to the
// component together with the "Don't show again" toggle; the toggle gets no listener here.
void RulePanel(engine::GameObject& canvas, C& c, const std::string& key, const std::string& rules) {
    auto& panel = Panel(canvas, "Panel_Rule", 1100, 640, false);
    c.Panel_Rule = panel;
    auto& rule = panel.AddComponent<Normal_Main_Rule>();
    rule.key_rule = key;
    Title(panel, "Rules", 240, 48);
    // Wrapping folds a sentence wider than the 960 box, in addition to the line breaks already in
    // the rules text.
    Label(panel, "TXT_Rules", rules, ui::Centre(960, 280, 0, 20), 30).GetComponent<ui::Text>()->wrap = true;
    auto& toggle = ui::CreateToggle(panel, "Toggle_Again", ui::Centre(50, 50, -250, -200));
    rule.Toggle_Again = toggle.GetComponent<ui::Toggle>();
    Label(panel, "TXT_Again", "Don't show again", ui::Centre(360, 50, -30, -200), 28);
    rule.BTN_Close = PageButton(panel, "BTN_Close", "OK", ui::Centre(220, 80, 330, -200), rule);
}

// Builds the page that asks for the number of players, with one button for each entry of the
// game's row. Players is the game's own page class and must offer BTN_Counts and BTN_Back.
template <class Players>
void CountPage(engine::GameObject& canvas, C& c, const ::match_main::GameTraits& gameRow) {
    auto& page = Page(canvas, "Panel_Play_Players", "How many players?");
    c.Panel_Play_Players = page;
    auto& players = page.AddComponent<Players>();
    // Centres the row of buttons on x 0. Three counts give first = -300 and positions -300, 0 and
    // 300; two counts give -150 and 150.
    const float pitch = 300, first = -pitch * static_cast<float>(gameRow.counts.size() - 1) / 2;
    for (std::size_t i = 0; i < gameRow.counts.size(); ++i) {
        const auto& count = gameRow.counts[i];
        // A count barred from practice is labelled as a cup: 4 players reads "4 PLAYERS" normally,
        // but "CUP 4" when notInPractice is set.
        const std::string label = count.notInPractice ? "CUP " + std::to_string(count.players) : std::to_string(count.players) + " PLAYERS";
        // Buttons are appended in the order of gameRow.counts, so index i means the same choice in
        // both lists. Skipping or reordering one here would break that match.
        players.BTN_Counts.push_back(PageButton(page, count.button, label, ui::Centre(260, 160, first + pitch * static_cast<float>(i), 40), players));
    }
    players.BTN_Back = PageButton(page, "BTN_Back", "BACK", ui::Centre(220, 80, -820, 330), players);
}

template <class Place>
void StakePage(engine::GameObject& canvas, C& c) {
    auto& page = Page(canvas, "Panel_Play_EntryFee", "Choose your stake");
    c.Panel_Play_EntryFee = page;
    // The new component is passed on as a Main_Place, so each game's Place class has to derive
    // from it. The buttons are owned by the controller, not by the place.
    StakeControls(page, page.AddComponent<Place>(), c);
}

template <class Search>
void SearchPage(engine::GameObject& canvas, C& c, const ::match_main::GameTraits& gameRow) {
    auto& page = Page(canvas, "Panel_Play_Searching", "Searching for players");
    c.Panel_Play_Searching = page;
    // Search likewise has to derive from Main_Search, whose fields SearchLayout fills.
    SearchLayout(page, gameRow, page.AddComponent<Search>(), c);
}

// Builds the page shown once opponents are found. It creates its own set of seats in
// loading.Seats, separate from those of the search page, so a name or picture put into one set
// does not appear in the other.
template <class Loading>
void VersusPage(engine::GameObject& canvas, C& c, const ::match_main::GameTraits& gameRow) {
    auto& page = Page(canvas, "Panel_Play_Loading", "Get ready");
    c.Panel_Play_Loading = page;
    auto& loading = page.AddComponent<Loading>();
    SeatRows(page, gameRow, loading.Seats);
    loading.TXT_PRIZE = Label(page, "TXT_PRIZE", "", ui::Centre(800, 110, 0, -350), 44).GetComponent<ui::Text>();
}

void Insufficient(engine::GameObject& canvas, C& c) {
    auto& panel = Panel(canvas, "Panel_Insuffient", 1000, 460, false);
    c.Panel_Insuffient = panel;
    Label(panel, "TXT_Content", "Not Enough Balance\nPlease Top Up", ui::Centre(900, 200, 0, 60), 40);
    // Closing this notice calls Show_Entry rather than Back_Page, unlike the other closing buttons
    // wired to the controller here.
    Button(panel, "BTN_Close", "OK", ui::Centre(260, 90, 0, -150), [&c] { c.Show_Entry(); }, c);
}

// Assembles a whole match scene for one game. The four type parameters are that game's page
// classes, and the traits row supplies its counts, seats and lights; they must belong to the same
// game, because the row also sets Global::GameName.
template <class Players, class Place, class Search, class Loading>
void BuildMatchMain(const AppConfig& config, const ::match_main::GameTraits& gameRow, const std::string& title,
                    const std::string& ruleKey, const std::string& rules) {
    // Comes before any page is built, because the seats made by SearchPage and VersusPage create
    // their sprites from these pictures by name.
    AddMatchPictures();
    // Opened as the first scene of a run, nothing has chosen the game or the mode yet.
    Global::GameName = gameRow.game;
    // A mode chosen earlier is kept; NORMAL only fills the gap. The game's name, by contrast, is
    // overwritten on every build.
    if (Global::GameMode == GAME_MODE::NONE) Global::GameMode = GAME_MODE::NORMAL;
    auto& manager = engine::GameObject::Create("Main_Manager").AddComponent<Main_Manager>();
    auto& normal = ScreenCanvas("Canvas_Normal");
    // Hidden before the controller and pages are added, so the canvas never shows half built. Both
    // canvases are still hidden when this function ends, and the manager holds the references
    // needed to show one.
    normal.SetActive(false);
    manager.Canvas_Normal = normal;
    auto& c = normal.AddComponent<C>();
    ModeMenu(normal, c, title);
    CountPage<Players>(normal, c, gameRow);
    StakePage<Place>(normal, c);
    SearchPage<Search>(normal, c, gameRow);
    VersusPage<Loading>(normal, c, gameRow);
    // BuildFriendPage takes no back action, so this page is hidden and given its BACK button here.
    // The profile, settings and money builders receive the same action as an argument instead.
    auto& friends = BuildFriendPage(normal);
    friends.SetActive(false);
    c.Panel_Friend = friends;
    Button(friends, "BTN_Back", "BACK", ui::Centre(220, 80, -820, 420), [&c] { c.Back_Page(); }, c);
    c.Panel_Profile = BuildProfilePage(normal, config, [&c] { c.Back_Page(); }, c);
    c.Panel_Setting = BuildSettingsPage(normal, config, [&c] { c.Back_Page(); }, c);
    c.Panel_More = BuildMoneyPage(normal, config.services, [&c] { c.Back_Page(); }, c, config.chatUrl);
    // The bar and the two popups are created after the pages, so they come later among the
    // canvas's children. Keep that order where later siblings are drawn over earlier ones.
    TopBar(normal, c);
    Insufficient(normal, c);
    RulePanel(normal, c, ruleKey, rules);
    auto& competition = ScreenCanvas("Canvas_Competition");
    competition.SetActive(false);
    BuildSeasonMain(competition, config, title);
    manager.Canvas_Competition = competition;
}

}  // namespace

// The page classes, traits row, title and rule key have to change together when this is copied for
// another game; a key shared by two games would tie their rule panels to the same setting.
void BuildWhotMain(const AppConfig& config) {
    BuildMatchMain<Whot_Main_Players, Whot_Main_Place, Whot_Main_Search, Whot_Main_Loading>(
        config, ::match_main::kWhotTraits, "WHOT", "WHOT_RULE",
        "Match the shape or number of the card on the table.\nThe first to empty the hand wins.");
}

void BuildLudoMain(const AppConfig& config) {
    BuildMatchMain<Ludo_Main_Players, Ludo_Main_Place, Ludo_Main_Search, Ludo_Main_Loading>(
        config, ::match_main::kLudoTraits, "LUDO", "LUDO_RULE", "Roll the dice and race your seeds home.\nLand on an opponent to send it back.");
}

void BuildDiceMain(const AppConfig& config) {
    BuildMatchMain<Dice_Main_Players, Dice_Main_Place, Dice_Main_Search, Dice_Main_Loading>(
        config, ::match_main::kDiceTraits, "DICE", "DICE_RULE", "Everyone rolls each round.\nThe best totals take the paid places.");
}

void BuildSnookerMain(const AppConfig& config) {
    BuildMatchMain<Snooker_Main_Players, Snooker_Main_Place, Snooker_Main_Search, Snooker_Main_Loading>(
        config, ::match_main::kSnookerTraits, "SNOOKER", "SNOOKER_RULE", "Pot your group, then the black.\nCall the pocket on the black ball.");
}

}  // namespace app::scenes
