// The cup scenes "<GAME>_Tournament": the cup bar, the prize pair, the bracket (round 1 on the
// left, the final on the right; Dice's round 1 as four group tiles), the back button, the
// winner screens, and the cup manager and lobby session that drive them. One builder serves the
// four cups; their differences come from the cup's row.
#include "app/scenes/MatchPieces.h"
#include "app/scenes/SceneBuilders.h"
#include "core/caches/Player_Item.h"
#include "platform/engine/ui/Theme.h"
#include "tournament/TournamentManager.h"
#include "tournament/Tournament_RTManager.h"
#include "tournament/Tournament_WinnerManager.h"

namespace ui = engine::ui;
using engine::GameObject;

namespace app::scenes {
namespace {

// Builds the knockout cup screen for four games from one template. Each public function at the end
// supplies its game's manager, seat, lobby, bar and winner types plus a cup row, and BuildCup uses
// the row's flags to choose between the layout variants. The manager is created before the bracket
// because every group, label and panel is stored in its fields as it is made, and those fields are
// how it later updates the screen. Groups are built from seats, and a seat shares its picture and
// name with a Player_Item on the same object.
constexpr float kColumnX[] = {0, -620, -40, 560};  // by round
// The four round 1 rows come out at 300, 95, -110 and -315. The column table above has a filler at
// index 0 so that rounds 1 to 3 can index it directly.
constexpr float kRound1Top = 300, kRound1Step = 205;

// An alpha of 170 out of 255 keeps the eliminated player's picture visible through the red.
const ui::Color kKill = ui::Color::Rgba8(200, 40, 40, 170);

// The default colour is evaluated at each call, so it follows the theme that is current at that
// moment.
ui::Text& Text(GameObject& parent, const std::string& name, const ui::Box& box, const std::string& text, float size,
               ui::Color color = ui::Theme::Current().text) {
    auto* t = ui::CreateText(parent, name, box, text, size).GetComponent<ui::Text>();
    t->color = color;
    return *t;
}

// A seat: the user's mark behind it, the avatar with its eliminated cross, the nickname and WON.
template <class Item>
Item& Slot(GameObject& parent, const std::string& name, const ui::Box& box, int round, bool avatarOnly) {
    const ui::Theme& theme = ui::Theme::Current();
    auto& slot = ui::CreateImage(parent, name, box, theme.row);
    slot.AddComponent<ui::CanvasGroup>();
    auto& item = slot.AddComponent<Item>();
    item.Round = round;
    item.IMG_FRAME = slot.GetComponent<ui::Image>();
    item.DefaultSprite = match::DefaultAvatar();
    // The picture is a square 12 smaller than the seat's height. A normal bracket seat is 450 by
    // 64, giving a side of 52 and a centre at -225 + 26 + 6 = -193. With avatarOnly the picture
    // sits in the middle.
    const float side = box.size.y - 12;
    const float picX = avatarOnly ? 0 : -box.size.x / 2 + side / 2 + 6;
    // The mark is 6 larger than the picture and created before it, so it shows as a rim 3 wide
    // around the avatar. Created later, it would cover the picture.
    auto& mask = ui::CreateImage(slot, "IMG_MASK", ui::Centre(side + 6, side + 6, picX, 0), theme.quietText);
    item.IMG_MASK = mask.GetComponent<ui::Image>();
    auto& pic = ui::CreateImage(slot, "IMG_PIC", ui::Centre(side, side, picX, 0));
    pic.GetComponent<ui::Image>()->sprite = item.DefaultSprite;
    item.IMG_PIC = pic.GetComponent<ui::Image>();
    auto& kill = ui::CreateImage(slot, "IMG_KILL", ui::Centre(side, side, picX, 0), kKill);
    Text(kill, "TXT_X", ui::Fill(), "X", side * 0.7f).bold = true;
    // The cross is hidden by deactivating its object, which takes the X text inside it along.
    kill.SetActive(false);
    item.IMG_KILL = kill.GetComponent<ui::Image>();
    // Offsets so far are measured from the seat's centre, while the name box is anchored to its
    // left edge, hence the added half width. For a 450 wide seat the text starts at -155 from the
    // centre, or 70 from the left.
    const float textX = picX + side / 2 + 12;
    const float textWidth = box.size.x / 2 - textX - 8 + box.size.x / 2;
    item.TXT_NAME = Text(slot, "TXT_NAME", ui::Box{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {textX + box.size.x / 2, 0}, {textWidth - 90, side}}, "",
                         26, theme.text);
    item.TXT_WIN = Text(slot, "TXT_WIN", ui::Centre(90, side, box.size.x / 2 - 50, 0), "", 24, theme.highlight);
    item.TXT_WIN->bold = true;
    // This label lies exactly over TXT_WIN, so a seat should show text in only one of them. Both
    // start empty.
    item.TXT_1ST_2ND = Text(slot, "TXT_1ST_2ND", ui::Centre(90, side, box.size.x / 2 - 50, 0), "", 26);
    // The texts are still created for an avatar-only seat and only switched off, so the item and
    // its Player_Item hold valid references whichever layout is used.
    if (avatarOnly) {
        item.TXT_NAME->gameObject().SetActive(false);
        item.TXT_WIN->gameObject().SetActive(false);
    }
    auto& badge = slot.AddComponent<Player_Item>();
    // The badge points at the same image and text as the item, so a change made through either one
    // is seen by both.
    badge.IMG_Pic = item.IMG_PIC;
    badge.TXT_Name = item.TXT_NAME;
    badge.DefaultSprite = item.DefaultSprite;
    item.badge = badge;
    return item;
}

// A group's frame with its title, and the slots of its seats stacked (or, for Ludo's round 1,
// side by side).
template <class Item>
TournamentManager::Slots Group(GameObject& parent, int round, int group, int seats, float x, float y, bool avatarsInRow) {
    const ui::Theme& theme = ui::Theme::Current();
    const float width = 470, rowHeight = avatarsInRow ? 96 : 70;
    // The 44 is the strip for the title. Two stacked seats give 140 + 44 = 184, which fits the row
    // step of 205 with 21 to spare. A row of avatars takes 96 + 44 = 140 whatever the seat count.
    const float height = (avatarsInRow ? rowHeight : rowHeight * static_cast<float>(seats)) + 44;
    const std::string name = "Group_" + std::to_string(round) + "_" + std::to_string(group);
    auto& frame = ui::CreateImage(parent, name, ui::Centre(width, height, x, y), theme.dialog);
    // The frame is only a backdrop, so it is kept out of pointer hits.
    frame.GetComponent<ui::Image>()->raycastTarget = false;
    const char* titles[] = {"", "GROUP ", "SEMI FINAL ", "FINAL"};
    // Object names count groups from 0 but titles from 1, so Group_1_0 is headed GROUP 1. The
    // final is a single group and gets no number.
    const std::string title = round == 3 ? "FINAL" : titles[round] + std::to_string(group + 1);
    Text(frame, "TXT_Title", ui::Box{{0, 1}, {1, 1}, {0.5f, 1}, {0, -4}, {-20, 36}}, title, 24, theme.quietText);
    TournamentManager::Slots slots;
    for (int k = 0; k < seats; ++k) {
        const std::string slotName = "Slot_" + std::to_string(k);
        // The y of the line just under the title strip, from which seats are stacked downwards.
        // With two seats it is 92 - 44 = 48, putting the seat centres at 13 and -57. Avatars in a
        // row are centred at -165, -55, 55 and 165.
        const float top = height / 2 - 44;
        ui::Box box = avatarsInRow ? ui::Centre(rowHeight, rowHeight, -width / 2 + 70 + 110.0f * static_cast<float>(k), top - rowHeight / 2)
                                   : ui::Centre(width - 20, rowHeight - 6, 0, top - rowHeight * (static_cast<float>(k) + 0.5f));
        // The position in the list is the seat number, so seats must be added in order.
        slots.push_back(Slot<Item>(frame, slotName, box, round, avatarsInRow));
    }
    return slots;
}

DICE::Dice_Tournament_Group_Item& Tile(GameObject& parent, int group, float x, float y) {
    const ui::Theme& theme = ui::Theme::Current();
    // The tile has the width and the naming of an ordinary round 1 group, so it takes that group's
    // place in the column. It shows a player count where a group would show individual seats.
    auto& tile = ui::CreateImage(parent, "Group_1_" + std::to_string(group), ui::Centre(470, 170, x, y), theme.dialog);
    auto& item = tile.AddComponent<DICE::Dice_Tournament_Group_Item>();
    Text(tile, "TXT_Title", ui::Box{{0, 1}, {1, 1}, {0.5f, 1}, {0, -4}, {-20, 36}}, "GROUP " + std::to_string(group + 1), 24, theme.quietText);
    item.TXT_PlayerCount = Text(tile, "TXT_PlayerCount", ui::Centre(200, 70, -100, -20), "", 44);
    item.TXT_YouLocation = Text(tile, "TXT_YouLocation", ui::Centre(160, 60, 130, -20), "YOU", 34, theme.highlight);
    item.TXT_YouLocation->bold = true;
    auto& won = ui::CreateImage(tile, "IMG_WON", ui::Centre(90, 90, -170, -20));
    won.GetComponent<ui::Image>()->sprite = match::DefaultAvatar();
    item.IMG_WON = won.GetComponent<ui::Image>();
    item.TXT_WON = Text(tile, "TXT_WON", ui::Centre(300, 70, 60, -20), "", 32, theme.highlight);
    // The winner's text starts switched off. Its object has to be activated as well as given a
    // text before it shows.
    item.TXT_WON->gameObject().SetActive(false);
    return item;
}

// Takes the base bar type, so the same code fills the bar of all four games. The component itself
// lives on the canvas, while the visible panel is a child of it.
void TopBar(GameObject& canvas, TournamentTopViewManager& bar) {
    const ui::Theme& theme = ui::Theme::Current();
    auto& panel = ui::MakeBlockingPanel(canvas, "Panel_Top", ui::Box{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 110}}, theme.dialog);
    auto& pic = ui::CreateImage(panel, "IMG_USER", ui::Centre(90, 90, -880, 0));
    pic.GetComponent<ui::Image>()->sprite = match::DefaultAvatar();
    bar.IMG_USER = pic.GetComponent<ui::Image>();
    bar.TXT_USERName = Label(panel, "TXT_USERName", "", ui::Centre(400, 60, -620, 0), 32).GetComponent<ui::Text>();
    bar.IMG_Status = ui::CreateImage(panel, "IMG_Status", ui::Centre(30, 30, -380, 0)).GetComponent<ui::Image>();
    bar.TXT_Balance_Real = Label(panel, "TXT_Balance_Real", "", ui::Centre(300, 60, 240, 0), 32).GetComponent<ui::Text>();
    bar.TXT_Balance_KZ = Label(panel, "TXT_Balance_KZ", "", ui::Centre(300, 60, 560, 0), 32).GetComponent<ui::Text>();
    // As in the match lobby, BTN_Refresh is a waiting text that starts hidden, not a button.
    auto& spinner = Label(panel, "BTN_Refresh", "...", ui::Centre(80, 60, 700, 0), 32);
    spinner.SetActive(false);
    bar.BTN_Refresh = spinner;
    Button(panel, "BTN_Home", "HOME", ui::Centre(180, 80, 850, 0), [&bar] { bar.GoToHome(); }, bar);
}

// A winner or runner-up screen over everything, hidden until the final is decided.
template <class Screen>
GameObject& WinnerPanel(GameObject& canvas, const std::string& name, const std::string& title) {
    const ui::Theme& theme = ui::Theme::Current();
    auto& panel = ui::MakeBlockingPanel(canvas, name, ui::Fill(), theme.dialog);
    auto& screen = panel.AddComponent<Screen>();
    Text(panel, "TXT_Title", ui::Centre(1000, 120, 0, 300), title, 80, theme.highlight).bold = true;
    // The prize and both amounts are left empty here and exposed through pointers. The screen's
    // own code fills them, and the captions below are fixed.
    screen.TXT_PRIZE = &Text(panel, "TXT_PRIZE", ui::Centre(800, 110, 0, 140), "", 72, theme.highlight);
    Text(panel, "TXT_CashCaption", ui::Centre(300, 50, -220, 10), "CASH", 28, theme.quietText);
    Text(panel, "TXT_CoinCaption", ui::Centre(300, 50, 220, 10), "COINS", 28, theme.quietText);
    screen.TXT_CASHS = &Text(panel, "TXT_CASHS", ui::Centre(400, 70, -220, -50), "", 44);
    screen.TXT_COINS = &Text(panel, "TXT_COINS", ui::Centre(400, 70, 220, -50), "", 44);
    screen.BTN_HOME = Button(panel, "BTN_HOME", "HOME", ui::Centre(320, 100, 0, -250), [&screen] { screen.Click_Home(); }, screen);
    // Deactivated last, when its component and all its texts are in place.
    panel.SetActive(false);
    return panel;
}

template <class Manager, class Item, class Lobby, class Bar, class First, class Second>
void BuildCup(const tournament::CupRow& cupRow) {
    const ui::Theme& theme = ui::Theme::Current();
    auto& canvas = ui::CreateCanvas("Canvas_Tournament", ui::kLandscape, 0);
    ui::CreateImage(canvas, "IMG_Background", ui::Fill(), theme.background).GetComponent<ui::Image>()->raycastTarget = false;
    auto& manager = GameObject::Create("TournamentManager").AddComponent<Manager>();
    GameObject::Create("RT_Manager").AddComponent<Lobby>();
    TopBar(canvas, canvas.AddComponent<Bar>());

    auto& bracket = ui::MakePassThroughPanel(canvas, "Panel_Bracket", ui::Box{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -50}, {0, -110}});
    const bool tiles = cupRow.groupTiles;
    // Ludo starts with four seats to a group, 16 in all, and the others with two, 8 in all. Later
    // rounds are pairs in every cup. Where round 1 uses tiles the number is not used.
    const int round1Seats = cupRow.game == GAME_NAME::LUDO ? 4 : 2;
    // Lets the loop reach the manager's four separate round 1 fields by group number.
    TournamentManager::Slots* round1[] = {&manager.ITEMS_1_0, &manager.ITEMS_1_1, &manager.ITEMS_1_2, &manager.ITEMS_1_3};
    for (int g = 0; g < 4; ++g) {
        const float y = kRound1Top - kRound1Step * static_cast<float>(g);
        // A cup fills either the tile list or the round 1 slot lists, never both. Code that walks
        // ITEMS_1_0 to ITEMS_1_3 finds them untouched by this builder in a tile cup.
        if (tiles) manager.ITEM_QUARTER_GROUP_LIST.push_back(Tile(bracket, g, kColumnX[1], y));
        else *round1[g] = Group<Item>(bracket, 1, g, round1Seats, kColumnX[1], y, cupRow.ludoSlots);
        if (cupRow.ludoSlots)
            manager.TXT_QUARTER_WIN[static_cast<std::size_t>(g)] =
                &Text(bracket, "TXT_QUARTER_WIN_" + std::to_string(g + 1), ui::Centre(200, 80, kColumnX[1] + 330, y), "", 24, theme.highlight);
    }
    // Each semi-final is centred between the two groups that feed it: 197.5 lies halfway between
    // 300 and 95, and -212.5 between -110 and -315. The final is the mean of the two, -7.5.
    const float semiY[] = {kRound1Top - kRound1Step / 2, kRound1Top - kRound1Step * 2.5f};
    manager.ITEMS_2_0 = Group<Item>(bracket, 2, 0, 2, kColumnX[2], semiY[0], false);
    manager.ITEMS_2_1 = Group<Item>(bracket, 2, 1, 2, kColumnX[2], semiY[1], false);
    const float finalY = (semiY[0] + semiY[1]) / 2;
    manager.ITEMS_3_0 = Group<Item>(bracket, 3, 0, 2, kColumnX[3], finalY, false);
    if (cupRow.finalLabels) {
        // The offsets 13 and -57 are the seat centres that Group works out for a pair, so each
        // label lines up with its finalist. They must change if the row or title height does.
        manager.TXT_FINAL_WIN_1 = &Text(bracket, "TXT_FINAL_WIN_1", ui::Centre(120, 60, kColumnX[3] + 310, finalY + 13), "", 34);
        manager.TXT_FINAL_WIN_2 = &Text(bracket, "TXT_FINAL_WIN_2", ui::Centre(120, 60, kColumnX[3] + 310, finalY - 57), "", 34);
    }

    auto& prizes = ui::MakePassThroughPanel(canvas, "Panel_Prize", ui::Box{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {560, -130}, {520, 170}});
    manager.TXT_PRIZE_1st = &Text(prizes, "TXT_PRIZE_1st", ui::Centre(520, 70, 0, 40), "", 44, theme.highlight);
    manager.TXT_PRIZE_2nd = &Text(prizes, "TXT_PRIZE_2nd", ui::Centre(520, 70, 0, -35), "", 36);
    if (cupRow.gameTypeIcons) {
        // Both captions occupy the same place, one for each type of cup, so the manager has to
        // leave only one visible.
        manager.IMG_KickOff = Label(canvas, "IMG_KickOff", "KICK-OFF CUP", ui::Centre(400, 60, 560, -380), 32);
        manager.IMG_Penalty = Label(canvas, "IMG_Penalty", "PENALTY CUP", ui::Centre(400, 60, 560, -380), 32);
    }
    auto& back = Button(canvas, "BTN_BACK", "BACK", ui::Centre(260, 100, 560, -460), [&manager] { manager.Click_Back(); }, manager);
    // Back starts hidden, and leaving through it waits until something activates the object.
    back.SetActive(false);
    manager.BTN_BACK = back;
    // The winner screens come last so that they cover the bracket, prizes and back button.
    manager.Panel_FirstWinner = WinnerPanel<First>(canvas, "Panel_FirstWinner", "CHAMPION");
    manager.Panel_SecondWinner = WinnerPanel<Second>(canvas, "Panel_SecondWinner", "RUNNER-UP");
}

}  // namespace

void BuildSnookerTournament(const AppConfig&) {
    using namespace SNOOKER;
    // The type arguments go by position, and the cup row must belong to the same game, because the
    // row decides which of the manager's fields get filled.
    BuildCup<Snooker_TournamentManager, Snooker_Tournament_Item, Snooker_Tournament_RTManager, Snooker_TournamentTopViewManager,
             Snooker_WinnerFirstManager, Snooker_WinnerSecondManager>(tournament::kSnookerCup);
}
void BuildSoccerTournament(const AppConfig&) {
    using namespace SOCCER;
    BuildCup<Soccer_TournamentManager, Soccer_Tournament_Item, Soccer_Tournament_RTManager, Soccer_TournamentTopViewManager,
             Soccer_WinnerFirstManager, Soccer_WinnerSecondManager>(tournament::kSoccerCup);
}
void BuildDiceTournament(const AppConfig&) {
    using namespace DICE;
    // The seat type is still needed although round 1 is drawn as tiles, since the semi-finals and
    // final use ordinary seats.
    BuildCup<Dice_TournamentManager, Dice_Tournament_Item, Dice_Tournament_RTManager, Dice_TournamentTopViewManager,
             Dice_WinnerFirstManager, Dice_WinnerSecondManager>(tournament::kDiceCup);
}
void BuildLudoTournament(const AppConfig&) {
    using namespace LUDO;
    BuildCup<Ludo_TournamentManager, Ludo_Tournament_Item, Ludo_Tournament_RTManager, Ludo_TournamentTopViewManager,
             Ludo_WinnerFirstManager, Ludo_WinnerSecondManager>(tournament::kLudoCup);
}

}  // namespace app::scenes
