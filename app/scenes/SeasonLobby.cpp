// The championship home on the home scene: the lobby's pages, its bars, the boards with their
// podiums and countdowns, and the small season displays.
#include "app/scenes/AccountPages.h"
#include "app/scenes/SceneBuilders.h"
#include "app/scenes/MatchPieces.h"
#include "app/scenes/SeasonLobby.h"
#include "platform/engine/ui/Column.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "season/bars/Season_Bars.h"
#include "season/boards/Season_Boards.h"
#include "season/lobby/Season_Home_Manager.h"
#include "season/lobby/Season_Mode.h"
#include "season/lobby/Season_Pages.h"
#include "season/profile/Season_Profile.h"
#include "season/widgets/Season_Widgets.h"

namespace ui = engine::ui;

namespace app::scenes {
namespace {

// Assembles the championship lobby under one canvas and wires the resulting pages, bars and boards
// into Season_Home_Manager and the season components. BuildChampionship runs the page builders in
// turn; a page is made hidden, gets its component, and has its widgets assigned to that
// component's fields. The daily and weekly boards come from one template, and the rank row layout
// is shared by the lists and the player's own row. The bar, points and profile builders stand
// outside the unnamed namespace and work on whatever canvas or bar they are given.
const ui::Theme& Look() { return ui::Theme::Current(); }

engine::Ref<ui::Button> ButtonRef(engine::GameObject& button) { return button.GetComponent<ui::Button>(); }
engine::Ref<ui::Button> NewButton(engine::GameObject& parent, const char* name, const char* label, const ui::Box& box) {
    return ButtonRef(ui::CreateButton(parent, name, box, label));
}
// Size 30 is the default for body text here. Wrapping is set after the shared Label has made the
// object, so long strings break inside the box.
engine::Ref<ui::Text> NewText(engine::GameObject& parent, const char* name, const ui::Box& box, float size = 30,
                              const std::string& text = "") {
    auto* label = Label(parent, name, text, box, size).GetComponent<ui::Text>();
    label->wrap = true;
    return label;
}

// Hands back the object it deactivated, which lets a creation call be wrapped without a separate
// variable.
engine::GameObject& Hidden(engine::GameObject& object) {
    object.SetActive(false);
    return object;
}

// Pages fill the canvas and block input to what lies behind them. They start inactive, so pages
// built on the same canvas don't cover one another until one is activated. An empty title creates
// no heading, which leaves the caller free to place its own.
engine::GameObject& Page(engine::GameObject& canvas, const std::string& name, const std::string& title) {
    auto& page = Hidden(ui::MakeBlockingPanel(canvas, name, ui::Fill(), Look().dialog));
    if (!title.empty()) Title(page, title, 300, 56);
    return page;
}

// SeasonTopWidgets takes a Season_TopBar, so Season_Top has to remain usable as one. The season
// name is added here because the shared widgets don't include it.
void TopBar(engine::GameObject& canvas, Season_Home_Manager& lobby) {
    auto& bar = SeasonBarPanel(canvas, true);
    lobby.Panel_Top = bar;
    auto& top = bar.AddComponent<Season_Top>();
    SeasonTopWidgets(bar, top);
    top.TXT_SeasonName = NewText(bar, "TXT_SeasonName", ui::Centre(500, 60, -200, 0), 36);
}

// Positions are measured from the bar's centre, except for the three links, which are measured
// from the centre of Social_Box.
void BottomBar(engine::GameObject& canvas, Season_Home_Manager& lobby) {
    auto& bar = SeasonBarPanel(canvas, false);
    lobby.Panel_Bottom = bar;
    auto& bottom = bar.AddComponent<Season_Bottom>();
    bottom.BTN_Back = NewButton(bar, "BTN_Back", "BACK", ui::Centre(200, 90, -820, 0));
    bottom.TXT_SeasonName = NewText(bar, "TXT_SeasonName", ui::Centre(400, 60, -500, 0), 32);
    // Groups the three links so that one switch on Social_Box hides or shows them together.
    // BTN_Invite is a child of the bar instead, so it is not affected by that switch. The links
    // need 3 x 170 plus two gaps of 15, 540 in total, and fit the box's 560.
    auto& social = ui::MakePassThroughPanel(bar, "Social_Box", ui::Centre(560, 100, -380, 0));
    bottom.BTN_Invite = NewButton(bar, "BTN_Invite", "INVITE", ui::Centre(130, 90, -30, 0));
    bottom.Social_Box = social;
    const auto links = ui::RowCells(80, {170, 170, 170}, 15);
    bottom.BTN_Facebook = NewButton(social, "BTN_Facebook", "FACEBOOK", links[0]);
    bottom.BTN_Instagram = NewButton(social, "BTN_Instagram", "INSTAGRAM", links[1]);
    bottom.BTN_Twitter = NewButton(social, "BTN_Twitter", "TWITTER", links[2]);
    bottom.BTN_CustomerCare = NewButton(bar, "BTN_CustomerCare", "CUSTOMER CARE", ui::Centre(280, 90, 620, 0));
    bottom.BTN_Withdraw = NewButton(bar, "BTN_Withdraw", "WITHDRAW", ui::Centre(240, 90, 820, 0));
    bottom.Wuzo_Points = SeasonPointsBox(bar, "Wuzo_Points", ui::Centre(360, 110, 220, 0));
}

// The names, labels, field pointers and cell widths run in parallel: entry 2 makes BTN_Ranking,
// captions it RANKING, stores it in mode.BTN_Ranking and puts it in the third cell. A new button
// needs an entry at the same position in all four.
void ModePage(engine::GameObject& canvas, Season_Home_Manager& lobby) {
    auto& page = Page(canvas, "Panel_Mode", "Championship");
    lobby.Panel_Mode = page;
    auto& mode = page.AddComponent<Season_Mode>();
    const char* names[] = {"BTN_First", "BTN_Games", "BTN_Ranking", "BTN_Profile", "BTN_More", "BTN_BuyCoins", "BTN_Withdraw"};
    const char* labels[] = {"HELP", "GAMES", "RANKING", "PROFILE", "MORE", "BUY COINS", "WITHDRAW"};
    // Pointers to the component's fields, so the loop below can assign them by index.
    engine::Ref<ui::Button>* fields[] = {&mode.BTN_First, &mode.BTN_Games, &mode.BTN_Ranking, &mode.BTN_Profile,
                                         &mode.BTN_More, &mode.BTN_BuyCoins, &mode.BTN_Withdraw};
    // Seven widths of 240 and six gaps of 20 take up 1800 units. The loop is bounded by the number
    // of cells, so a width added without matching array entries would make it read past their
    // ends.
    const auto cells = ui::RowCells(90, {240, 240, 240, 240, 240, 240, 240}, 20);
    for (std::size_t i = 0; i < cells.size(); ++i) *fields[i] = NewButton(page, names[i], labels[i], cells[i]);
}

// TXT_Season gets no initial text and depends on later code to fill it, whereas the description is
// set here and can stand as it is.
void RegisterPage(engine::GameObject& canvas, Season_Home_Manager& lobby) {
    auto& page = Page(canvas, "Panel_Register", "Register for the season");
    lobby.Panel_Register = page;
    auto& reg = page.AddComponent<Season_Register>();
    reg.TXT_Season = NewText(page, "TXT_Season", ui::Centre(1200, 80, 0, 170), 48);
    reg.TXT_Description = NewText(page, "TXT_Description", ui::Centre(1200, 160, 0, 20), 30,
                                  "Register to play championship games, earn points and enter the daily and weekly draws.");
    reg.BTN_Enter = NewButton(page, "BTN_Enter", "REGISTER", ui::Centre(400, 110, 0, -170));
    reg.BTN_Back = NewButton(page, "BTN_Back", "BACK", ui::Centre(240, 90, -800, 430));
}

// Builds five tour pages inside one panel. The heading belongs to the panel, so it stays the same
// from page to page. The pages themselves start hidden, and activating Panel_Help alone brings up
// no page until one of Pages is activated too.
void HelpTour(engine::GameObject& canvas, Season_Home_Manager& lobby) {
    auto& panel = Page(canvas, "Panel_Help", "Welcome");
    lobby.Panel_Help = panel;
    auto& help = panel.AddComponent<Season_Help>();
    const char* pages[] = {"Panel_Welcome", "Panel_Withdraw", "Panel_Deposit", "Panel_DrawDaily", "Panel_HowTo"};
    const char* texts[] = {"Welcome to the championship: play, earn points and win the draws.",
                           "Withdraw your winnings to your bank account at any time.",
                           "Deposit coins to enter games with higher stakes.", "",
                           "Choose a game, pick your stake and play: every counted game brings points."};
    for (int i = 0; i < 5; ++i) {
        auto& page = Hidden(ui::MakePassThroughPanel(panel, pages[i]));
        help.Pages[static_cast<std::size_t>(i)] = page;
        // The daily draw page has two texts kept in the component instead of one fixed text, so
        // the entry at index 3 of texts is not read.
        if (i == 3) {
            help.TXT_DrawDaily_1 = NewText(page, "TXT_DrawDaily_1", ui::Centre(1400, 260, 0, 80), 28);
            help.TXT_DrawDaily_2 = NewText(page, "TXT_DrawDaily_2", ui::Centre(600, 160, 0, -130), 32);
        } else {
            NewText(page, "TXT_Page", ui::Centre(1400, 200, 0, 40), 34, texts[i]);
        }
        // The first page has no way back, so BTN_Prev is shifted by one: page 1 uses slot 0 and
        // page 4 uses slot 3. BTN_Next is not shifted: page 0 uses slot 0 under the name
        // BTN_Next_1, and page 3 uses slot 3 under the name BTN_Next_4. Both arrays therefore need
        // four slots.
        if (i > 0) help.BTN_Prev[static_cast<std::size_t>(i - 1)] = NewButton(page, "BTN_Prev", "BACK", ui::Centre(240, 90, -300, -330));
        if (i < 4) {
            help.BTN_Next[static_cast<std::size_t>(i)] =
                NewButton(page, ("BTN_Next_" + std::to_string(i + 1)).c_str(), "NEXT", ui::Centre(240, 90, 300, -330));
            // Pages 0 to 3 end here; what follows is built for the last page alone.
            continue;
        }
        help.BTN_Start = NewButton(page, "BTN_Start", "START", ui::Centre(300, 90, 300, -330));
        // The toggle, its caption and BTN_Done share a holder, so they can be shown or hidden as
        // one. Their positions count from the holder's centre: BTN_Done at x 200 in a holder at x
        // 200 lands at 400 on the page.
        auto& controls = ui::MakePassThroughPanel(page, "Panel_Control_Show", ui::Centre(800, 100, 200, -330));
        help.Panel_Control_Show = controls;
        help.Toggle_DontShow = ui::CreateToggle(controls, "Toggle_DontShow", ui::Centre(50, 50, -300, 0)).GetComponent<ui::Toggle>();
        NewText(controls, "TXT_DontShow", ui::Centre(300, 60, -100, 0), 26, "Don't show again");
        help.BTN_Done = NewButton(controls, "BTN_Done", "DONE", ui::Centre(240, 90, 200, 0));
    }
}

// Three rule pages lie on top of each other in one panel. The first is left active and the other
// two are hidden, so activating the panel opens it on page one.
void RulesPanel(engine::GameObject& canvas, Season_Home_Manager& lobby) {
    auto& panel = Hidden(ui::MakeBlockingPanel(canvas, "Panel_Rules", ui::Centre(1400, 800), Look().dialog));
    lobby.Panel_Rules = panel;
    auto& rules = panel.AddComponent<Season_Rules>();
    Title(panel, "Rules", 320, 56);
    // The return type is spelled out because a lambda without it would return the object by value
    // rather than by reference.
    auto page = [&](const char* name) -> engine::GameObject& { return ui::MakePassThroughPanel(panel, name); };
    auto& one = page("Panel_1");
    rules.Panel_1 = one;
    rules.TXT_MaxLimit = NewText(one, "TXT_MaxLimit", ui::Centre(1200, 200, 0, 60), 30);
    auto& two = Hidden(page("Panel_2"));
    rules.Panel_2 = two;
    rules.TXT_DailyPrize = NewText(two, "TXT_DailyPrize", ui::Centre(1200, 200, 0, 60), 30,
                                   "Players who reach the daily cap enter that day's draw for three cash prizes.");
    auto& three = Hidden(page("Panel_3"));
    rules.Panel_3 = three;
    NewText(three, "TXT_Final", ui::Centre(1200, 80, 0, 140), 30, "Weekly prizes for the players who reach the weekly cap:");
    rules.TXT_FinalPrize = NewText(three, "TXT_FinalPrize", ui::Centre(800, 200, 0, 0), 32);
    rules.BTN_1 = NewButton(one, "BTN_1", "NEXT", ui::Centre(240, 90, 0, -300));
    rules.BTN_2 = NewButton(two, "BTN_2", "NEXT", ui::Centre(240, 90, 0, -300));
    rules.BTN_3 = NewButton(three, "BTN_3", "AGAIN", ui::Centre(240, 90, -300, -300));
    // Panel_Finish is a child of the panel rather than of Panel_3, so hiding the third page does
    // not hide it. It starts hidden and has to be activated by itself.
    auto& finish = Hidden(ui::MakePassThroughPanel(panel, "Panel_Finish", ui::Centre(800, 100, 150, -300)));
    rules.Panel_Finish = finish;
    rules.Toggle_Again = ui::CreateToggle(finish, "Toggle_Again", ui::Centre(50, 50, -300, 0)).GetComponent<ui::Toggle>();
    NewText(finish, "TXT_Again", ui::Centre(300, 60, -100, 0), 26, "Don't show again");
    rules.BTN_Finish = NewButton(finish, "BTN_Finish", "OK", ui::Centre(240, 90, 200, 0));
}

// Four cells of 360 with three gaps of 40 make a row 1560 wide; the coins button sits centred
// below it.
void GamesPage(engine::GameObject& canvas, Season_Home_Manager& lobby) {
    auto& page = Page(canvas, "Panel_Games", "Championship games");
    lobby.Panel_Games = page;
    auto& games = page.AddComponent<Season_Games>();
    const auto cells = ui::RowCells(200, {360, 360, 360, 360}, 40, 0, 50);
    games.BTN_Whot = NewButton(page, "BTN_Whot", "WHOT", cells[0]);
    games.BTN_Ludo = NewButton(page, "BTN_Ludo", "LUDO", cells[1]);
    games.BTN_Dice = NewButton(page, "BTN_Dice", "DICE", cells[2]);
    games.BTN_Snooker = NewButton(page, "BTN_Snooker", "SNOOKER", cells[3]);
    games.BTN_BuyCoins = NewButton(page, "BTN_BuyCoins", "BUY COINS", ui::Centre(360, 100, 0, -220));
}

// The countdowns and games left of a board, beside its podium.
void Countdowns(engine::GameObject& parent, bool weekly, float y) {
    // The object name and the components depend on the weekly flag, while the row and its five
    // cells are the same for both boards.
    auto& row = ui::MakePassThroughPanel(parent, weekly ? "CountDown_Weekly" : "CountDown_Daily", ui::Centre(700, 100, 560, y));
    // The cells need 4 x 110 + 160 plus four gaps of 10, 640 in total, within the row's 700. The
    // daily version leaves cell 0 empty, so hours, minutes, seconds and the count stand in the
    // same places on both boards.
    const auto cells = ui::RowCells(90, {110, 110, 110, 110, 160}, 10);
    auto text = [&](const char* name, std::size_t cell) { return NewText(row, name, cells[cell], 26); };
    if (weekly) {
        auto& c = row.AddComponent<Season_CountDown_Weekly>();
        c.TXT_DAYS = text("TXT_DAYS", 0);
        c.TXT_HRS = text("TXT_HRS", 1);
        c.TXT_MIN = text("TXT_MIN", 2);
        c.TXT_SEC = text("TXT_SEC", 3);
        // The count of games left has a component of its own, on the same row object as the
        // countdown.
        row.AddComponent<Season_LimitCountDown_Weekly>().TXT_Count = text("TXT_Count", 4);
    } else {
        auto& c = row.AddComponent<Season_CountDown_Daily>();
        c.TXT_HRS = text("TXT_HRS", 1);
        c.TXT_MIN = text("TXT_MIN", 2);
        c.TXT_SEC = text("TXT_SEC", 3);
        row.AddComponent<Season_LimitCountDown_Daily>().TXT_Count = text("TXT_Count", 4);
    }
}

// Row size shared by the list, its row template and the player's own row. The list height and the
// own row's offset are computed from the height, so changing it moves them too; the cell widths in
// RankCells are fixed and must still fit the width.
constexpr float kRowWidth = 1000;
constexpr float kRowHeight = 56;

// Used for list rows and for the player's own row, so their columns line up. The cells add up to
// 910 and the four gaps of 15 to 60, which makes 970 of the 1000 available. Widening a column
// means taking the space from another.
void RankCells(engine::GameObject& row, Season_Rank_Item& item) {
    // The item gets the theme's medal colours, as its single medal image is created without one.
    item.Medal_Colors = Look().medals;
    const auto cells = ui::RowCells(kRowHeight, {90, 60, 420, 180, 160}, 15);
    item.TXT_Rank = NewText(row, "TXT_Rank", cells[0], 30);
    item.IMG_PIC = ui::CreateImage(row, "IMG_PIC", cells[1]).GetComponent<ui::Image>();
    item.TXT_Name = NewText(row, "TXT_Name", cells[2], 30);
    item.TXT_Score = NewText(row, "TXT_Score", cells[3], 30);
    item.TXT_MaxLimit = NewText(row, "TXT_MaxLimit", cells[4], 24);
    // The medal starts hidden. With a row width of 1000 its centre is at x -480, close to the
    // row's left edge.
    item.IMG_Medal = Hidden(ui::CreateImage(row, "IMG_Medal", ui::Centre(30, 30, -kRowWidth / 2 + 20, 0))).GetComponent<ui::Image>();
}

// The builder behind Prefab_Item: it turns an empty object into a complete row. The anchors and
// pivot are at the top left with a fixed size, as the layout group stacks rows from the top.
void RankRow(engine::GameObject& row) {
    ui::Place(row, {{0, 1}, {0, 1}, {0, 1}, {}, {kRowWidth, kRowHeight}});
    row.AddComponent<ui::Image>().color = Look().row;
    RankCells(row, row.AddComponent<Season_Rank_Item>());
}

// The board's list: rows made from the row template, stacked from the top.
template <class Board>
void RowList(engine::GameObject& page, Board& board, float y) {
    // The panel is as high as seven rows, 7 x 56 = 392, and covers x -880 to 120, which leaves the
    // right side of the page to the podium.
    auto& content = ui::MakePassThroughPanel(page, "Panel_Content", ui::Centre(kRowWidth, 7 * kRowHeight, -380, y));
    auto& layout = content.AddComponent<ui::VerticalLayoutGroup>();
    layout.spacing = 6;
    // With forced expansion off, rows keep their own size; otherwise a short list would be spread
    // over the full height of the panel.
    layout.childForceExpandHeight = false;
    layout.childForceExpandWidth = false;
    board.Panel_Content = content;
    // A row template is a name together with the function that builds the row, so no row exists
    // until the board asks for one. Board needs just Panel_Content and Prefab_Item here, which is
    // why Season_Final can use the list without an own row.
    board.Prefab_Item = {"Season_Rank_Item", RankRow};
}

// Adds the player's own row below the list, hidden and in the highlight colour. For y = 60 the
// list ends at 60 - 196 = -136, and the own row is centred at 60 - 235.2 - 20 = -195.2, so its top
// edge at -167.2 stays clear of the list.
template <class Board>
void RowsAndOwnRow(engine::GameObject& page, Board& board, float y) {
    RowList(page, board, y);
    auto& own = Hidden(ui::MakeBlockingPanel(page, "Player_Item", ui::Centre(kRowWidth, kRowHeight, -380, y - 4.2f * kRowHeight - 20), Look().highlight));
    auto& item = own.AddComponent<Season_Rank_Item>();
    RankCells(own, item);
    board.Player_Item = item;
}

// Index 0 is the first place. The seats are centred at y 200, 30 and -140; being 150 high, they
// leave 20 between them. Board must offer arrays of at least three for pictures, nicknames, prizes
// and ranks, and the theme at least three medal colours.
template <class Board>
void Podium(engine::GameObject& page, Board& board) {
    for (std::size_t place = 0; place < 3; ++place) {
        const float y = 200 - 170.0f * static_cast<float>(place);
        auto& seat = ui::MakeBlockingPanel(page, "Place_" + std::to_string(place + 1), ui::Centre(560, 150, 560, y), Look().row);
        board.IMG_PIC_Winners[place] = ui::CreateImage(seat, "IMG_PIC", ui::Centre(110, 110, -200, 0)).GetComponent<ui::Image>();
        // The medal's colour is fixed by the place, so the board keeps no reference to it.
        ui::CreateImage(seat, "IMG_Medal", ui::Centre(36, 36, -250, 50), Look().medals[place]);
        board.TXT_NickName_Winners[place] = NewText(seat, "TXT_NickName", ui::Centre(260, 120, 20, 0), 30);
        board.TXT_Prize_Winners[place] = NewText(seat, "TXT_Prize", ui::Centre(300, 80, 60, 0), 40);
        board.TXT_Rank_Winners[place] = NewText(seat, "TXT_Rank", ui::Centre(110, 110, 210, 0), 28);
    }
}

// One layout for the daily and weekly boards, so both classes must have the same field names. The
// weekly flag is separate from Board: it picks the toggle caption and the countdown components,
// and has to agree with the class given. The finished page is handed to the lobby through field.
template <class Board>
void PeriodBoard(engine::GameObject& canvas, Season_Home_Manager& lobby, const char* name, const char* title,
                 const char* current, const char* previous, bool weekly, engine::Ref<engine::GameObject>& field) {
    auto& page = Page(canvas, name, "");
    field = page;
    // Placed at 460, above the toggle row at 340 and the first podium seat, which reaches up to
    // 275. Page's own heading would be at 300, in the middle of that area.
    Title(page, title, 460, 50);
    auto& board = page.AddComponent<Board>();
    board.BTN_Back = NewButton(page, "BTN_Back", "BACK", ui::Centre(240, 90, -800, 430));
    board.BTN_Share = NewButton(page, "BTN_Share", "SHARE", ui::Centre(240, 90, 800, 430));
    // Created with true, in step with the panels below: Panel_Current is left active and
    // Panel_Previous hidden. They occupy the same box, so they are meant to be swapped rather than
    // shown together.
    auto& toggle = ui::CreateToggle(page, "Toggle_Today", ui::Centre(50, 50, -700, 340), true);
    board.Toggle_Today = toggle.GetComponent<ui::Toggle>();
    NewText(page, "TXT_Toggle", ui::Centre(360, 60, -480, 340), 28, weekly ? "This week" : "Today");
    board.Panel_Current = ui::MakePassThroughPanel(page, current, ui::Centre(700, 60, 560, 340));
    NewText(*board.Panel_Current, "TXT_Note", ui::Fill(), 28, "Prizes of the draw");
    board.Panel_Previous = Hidden(ui::MakePassThroughPanel(page, previous, ui::Centre(700, 60, 560, 340)));
    NewText(*board.Panel_Previous, "TXT_Note", ui::Fill(), 28, "Winners of the draw");
    RowsAndOwnRow(page, board, 60);
    Podium(page, board);
    // At y -340 the row's top edge is -290, below the last podium seat, which ends at -215.
    Countdowns(page, weekly, -340);
    (void)lobby;
}

// Made inside the ranking page instead of on the canvas, so it is visible only while that page is
// active. It returns nothing; RankingPage finds it as its last child.
void FinalBoard(engine::GameObject& ranking) {
    auto& panel = Hidden(ui::MakeBlockingPanel(ranking, "Panel_Final", ui::Fill(), Look().dialog));
    auto& board = panel.AddComponent<Season_Final>();
    Title(panel, "Season final", 460, 50);
    board.BTN_Back = NewButton(panel, "BTN_Back", "BACK", ui::Centre(240, 90, -800, 430));
    board.BTN_Share = NewButton(panel, "BTN_Share", "SHARE", ui::Centre(240, 90, 800, 430));
    RowList(panel, board, 60);
    // Covers the middle of the list's area with a notice for the time before there are results. It
    // starts hidden, and the board switches it through Panel_Off.
    auto& off = Hidden(ui::MakePassThroughPanel(panel, "Panel_Off", ui::Centre(kRowWidth, 300, -380, 60)));
    NewText(off, "TXT_Off", ui::Fill(), 34, "The final results show when the season's final opens.");
    board.Panel_Off = off;
    // Same seat positions as in Podium, but with starting texts for names and prizes, so the
    // places can be read before winners are known: place 1 gives "2nd place".
    for (std::size_t place = 0; place < 3; ++place) {
        auto& seat = ui::MakeBlockingPanel(panel, "Place_" + std::to_string(place + 1),
                                           ui::Centre(560, 150, 560, 200 - 170.0f * static_cast<float>(place)), Look().row);
        board.IMG_PIC[place] = ui::CreateImage(seat, "IMG_PIC", ui::Centre(110, 110, -200, 0)).GetComponent<ui::Image>();
        board.TXT_NickName[place] = NewText(seat, "TXT_NickName", ui::Centre(300, 100, 60, 0), 30,
                                            std::string(place == 0 ? "1st" : place == 1 ? "2nd" : "3rd") + " place");
        board.TXT_Prize[place] = NewText(seat, "TXT_Prize", ui::Centre(300, 100, 60, 0), 34, "Prize at the season's end");
    }
    board.TXT_Result_Description = NewText(panel, "TXT_Result_Description", ui::Centre(700, 80, 560, -330), 28,
                                           "The season's best three take the final prizes.");
}

// Holds the way to the three boards. The daily and weekly boards are separate pages of the lobby,
// while the final is a panel inside this one.
void RankingPage(engine::GameObject& canvas, Season_Home_Manager& lobby) {
    auto& page = Page(canvas, "Panel_Ranking", "Ranking");
    lobby.Panel_Ranking = page;
    auto& ranking = page.AddComponent<Season_Ranking>();
    const auto cells = ui::RowCells(160, {360, 360, 360}, 40, 0, 60);
    ranking.BTN_Daily = NewButton(page, "BTN_Daily", "DAILY", cells[0]);
    ranking.BTN_Weekly = NewButton(page, "BTN_Weekly", "WEEKLY", cells[1]);
    ranking.BTN_Final = NewButton(page, "BTN_Final", "FINAL", cells[2]);
    ranking.BTN_Rule = NewButton(page, "BTN_Rule", "RULES", ui::Centre(240, 90, 0, -160));
    FinalBoard(page);
    // Picks up the panel FinalBoard has just added. Nothing may be added to the page between these
    // two lines, or the last child would be a different object.
    ranking.Panel_Final = page.GetChild(page.childCount() - 1);
}

}  // namespace

// The anchors stretch the bar along the top or bottom edge, so its width follows the canvas and
// just the height is fixed, 110 at the top and 120 at the bottom. The bar is returned hidden, and
// whoever shows the lobby must activate it.
engine::GameObject& SeasonBarPanel(engine::GameObject& canvas, bool top) {
    if (top) return Hidden(ui::MakeBlockingPanel(canvas, "Panel_Top", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 110}}, Look().bar));
    return Hidden(ui::MakeBlockingPanel(canvas, "Panel_Bottom", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 120}}, Look().bar));
}

// Takes the common Season_TopBar rather than Season_Top, so another bar whose component derives
// from it can have the same widgets.
void SeasonTopWidgets(engine::GameObject& bar, Season_TopBar& top) {
    top.IMG_USER = ui::CreateImage(bar, "IMG_USER", ui::Centre(80, 80, -900, 0)).GetComponent<ui::Image>();
    top.IMG_Status = ui::CreateImage(bar, "IMG_Status", ui::Centre(20, 20, -850, -30)).GetComponent<ui::Image>();
    top.TXT_NickName = NewText(bar, "TXT_NickName", ui::Centre(300, 60, -680, 0));
    top.TXT_Coins = NewText(bar, "TXT_Coins", ui::Centre(260, 60, 250, 0));
    top.TXT_Cash = NewText(bar, "TXT_Cash", ui::Centre(260, 60, 520, 0));
    top.BTN_Refresh = NewButton(bar, "BTN_Refresh", "REFRESH", ui::Centre(180, 80, 720, 0));
    // The spinner goes under the refresh button's first child, so the button must be made before
    // it, and CreateButton has to give it at least one child. It starts hidden.
    top.OBJ_RefreshSpin = Hidden(ui::CreateImage(*top.BTN_Refresh->gameObject().GetChild(0), "OBJ_RefreshSpin",
                                                 ui::Centre(24, 24, 70, 0), Look().highlight));
    top.BTN_Setting = NewButton(bar, "BTN_Setting", "SETTINGS", ui::Centre(180, 80, 880, 0));
}

// The player's counters for today and this week.
engine::GameObject& SeasonPointsBox(engine::GameObject& bar, const char* name, const ui::Box& box) {
    // Two texts of 170 centred at -90 and 90 reach from -175 to 175 and need a box about 350 wide;
    // the bottom bar passes 360.
    auto& points = ui::MakePassThroughPanel(bar, name, box);
    auto& counters = points.AddComponent<Season_WuzoPoints>();
    counters.TXT_WP_Daily = NewText(points, "TXT_WP_Daily", ui::Centre(170, 100, -90, 0), 24);
    counters.TXT_WP_Total = NewText(points, "TXT_WP_Total", ui::Centre(170, 100, 90, 0), 24);
    return points;
}

// Returns the hidden page instead of storing it, so that callers other than the lobby can use it
// with their own way back. The back function runs when BTN_Back is clicked; the remaining widgets
// are left to Season_Profile.
engine::GameObject& BuildSeasonProfilePage(engine::GameObject& canvas, const AppConfig& config, std::function<void()> back,
                                           const engine::Object& owner) {
    auto& page = Page(canvas, "Panel_Profile", "Profile");
    auto& profile = page.AddComponent<Season_Profile>();
    profile.gallery = config.gallery;
    Button(page, "BTN_Back", "BACK", ui::Centre(240, 90, -800, 430), std::move(back), owner);
    auto& frame = ui::CreateImage(page, "Frame_USER", ui::Centre(320, 320, -500, 120), Look().row);
    profile.IMG_USER = ui::CreateImage(frame, "IMG_USER", ui::Fill(10)).GetComponent<ui::Image>();
    // A default picture keeps the frame from being empty until the player's own one is set.
    profile.IMG_USER->sprite = match::DefaultAvatar();
    profile.BTN_IMG = NewButton(page, "BTN_IMG", "CHANGE PICTURE", ui::Centre(420, 90, -500, -160));
    profile.TXT_NickName = NewText(page, "TXT_NickName", ui::Centre(760, 80, 300, 230), 46);
    profile.Input_NickName = Field(page, "Input_NickName", "Nickname", ui::Centre(520, 80, 220, 130), ui::ContentType::Standard)
                                 .GetComponent<ui::InputField>();
    profile.BTN_Nick = NewButton(page, "BTN_Nick", "SAVE", ui::Centre(200, 80, 600, 130));
    // Pairs an object name with the member it fills, so the four counters share one loop. They go
    // down in steps of 80: y is 30, -50, -130 and -210.
    struct Line { const char* name; engine::Ref<ui::Text> Season_Profile::*field; };
    const Line lines[] = {{"TXT_Cash", &Season_Profile::TXT_Cash}, {"TXT_Coin", &Season_Profile::TXT_Coin},
                          {"TXT_WP_Daily", &Season_Profile::TXT_WP_Daily}, {"TXT_WP_Total", &Season_Profile::TXT_WP_Total}};
    float y = 30;
    for (const Line& line : lines) {
        profile.*line.field = NewText(page, line.name, ui::Centre(760, 64, 300, y), 38);
        (profile.*line.field)->alignment = ui::TextAnchor::MiddleLeft;
        y -= 80;
    }
    return page;
}

// Children are added in the order of these calls: pages first, then the bars, then the help and
// rules panels. Changing the order changes their place among the canvas's children. The back
// function holds the lobby by reference, so the lobby must live as long as the buttons that call
// it.
void BuildChampionship(engine::GameObject& canvas, Season_Home_Manager& lobby, const AppConfig& config) {
    ModePage(canvas, lobby);
    RegisterPage(canvas, lobby);
    GamesPage(canvas, lobby);
    RankingPage(canvas, lobby);
    // Class, names and flag belong together: Season_Daily goes with false and Season_Weekly with
    // true, otherwise a board would get the other period's countdown.
    PeriodBoard<Season_Daily>(canvas, lobby, "Panel_DailyRanking", "Daily board", "Panel_Today", "Panel_Yesterday", false,
                              lobby.Panel_DailyRanking);
    PeriodBoard<Season_Weekly>(canvas, lobby, "Panel_WeeklyRanking", "Weekly board", "Panel_This", "Panel_Last", true,
                               lobby.Panel_WeeklyRanking);
    // The pages shown without the bottom bar carry their own way back.
    auto back = [&lobby] { lobby.Back_Page(); };
    // These three builders return their page, so the lobby's field is set here rather than inside
    // them.
    lobby.Panel_Profile = BuildSeasonProfilePage(canvas, config, back, lobby);
    lobby.Panel_Setting = BuildSettingsPage(canvas, config, back, lobby);
    lobby.Panel_More = BuildMoneyPage(canvas, config.services, back, lobby, config.chatUrl);
    TopBar(canvas, lobby);
    BottomBar(canvas, lobby);
    HelpTour(canvas, lobby);
    RulesPanel(canvas, lobby);
}

}  // namespace app::scenes
