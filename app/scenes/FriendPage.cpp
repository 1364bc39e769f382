// The friend page of the match screens: search, the list of rows, the stake and the
// challenge. Built once; each game's match scene puts it on its canvas.
#include "app/scenes/SceneBuilders.h"
#include "match/friends/Normal_Main_Friend.h"
#include "match/friends/Normal_Main_FriendItem.h"
#include "platform/engine/ui/LayoutGroup.h"

namespace ui = engine::ui;

namespace app::scenes {
namespace {

// Looks the theme up at each use, so pages and rows built after a theme change take the new
// colours.
const ui::Theme& Look() { return ui::Theme::Current(); }
constexpr float kRowHeight = 100;
constexpr float kListWidth = 1500;

// The row and page buttons: the secondary look unless told otherwise.
engine::Ref<ui::Button> SmallButton(engine::GameObject& parent, const char* name, const char* label, const ui::Box& box,
                                    ui::Color ui::Theme::*color = &ui::Theme::actionButton) {
    auto& button = ui::CreateButton(parent, name, box, label);
    // The colour is chosen by a pointer to a member of the theme and read here, so callers name a
    // theme entry instead of passing a fixed colour.
    button.GetComponent<ui::Image>()->color = Look().*color;
    // Relies on the button's label being its first child and carrying a Text.
    button.GetChild(0)->GetComponent<ui::Text>()->fontSize = Look().choiceLabel.size;
    return button.GetComponent<ui::Button>();
}

// Places a box by its left edge, x inside the parent's left edge and centred vertically.
ui::Box FromLeft(float x, float width, float height) { return {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {x, 0}, {width, height}}; }
// The mirror image: x is a positive distance inwards from the right edge. An x of 110 with a width
// of 180 covers 110 to 290 from the right, so the next box at 310 leaves a gap of 20.
ui::Box FromRight(float x, float width, float height) { return {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-x, 0}, {width, height}}; }

// Builds one friend row and fills its item component; it serves as the prefab's builder, so it
// runs for each row created.
void BuildRow(engine::GameObject& row) {
    ui::Place(row, {{0, 1}, {0, 1}, {0, 1}, {}, {kListWidth, kRowHeight}});
    row.AddComponent<ui::Image>().color = Look().background;
    auto& item = row.AddComponent<Normal_Main_FriendItem>();
    item.IMG_PIC = ui::CreateImage(row, "IMG_PIC", FromLeft(20, 80, 80), Look().placeholder).GetComponent<ui::Image>();
    item.IMG_Online = ui::CreateImage(row, "IMG_Online", FromLeft(115, 24, 24), Look().switchOn);
    // The offline mark lies exactly on the online one, so the row can show only one of them
    // clearly.
    item.IMG_Offline = ui::CreateImage(row, "IMG_Offline", FromLeft(115, 24, 24), Look().switchOff);
    auto& name = ui::CreateText(row, "TXT_NAME", FromLeft(160, 600, 70), "", Look().fieldLabel.size);
    item.TXT_NAME = name.GetComponent<ui::Text>();
    item.TXT_NAME->alignment = ui::TextAnchor::MiddleLeft;
    item.Toggle_Select = ui::CreateToggle(row, "Toggle_Select", FromRight(20, 70, 70)).GetComponent<ui::Toggle>();
    item.BTN_Buzz = SmallButton(row, "BTN_Buzz", "BUZZ", FromRight(110, 180, 70));
    item.BTN_Add = SmallButton(row, "BTN_Add", "ADD", FromRight(310, 200, 70));
    // REMOVE occupies the same box as ADD, so the two are alternatives and showing both would hide
    // one.
    item.BTN_Remove = SmallButton(row, "BTN_Remove", "REMOVE", FromRight(310, 200, 70));
}

}  // namespace

// Builds the page and hands its controls to the friend component. No click listeners are added
// here, so reacting to the buttons is left to that component. The page is not hidden either; that
// is up to the caller.
engine::GameObject& BuildFriendPage(engine::GameObject& parent) {
    auto& page = ui::MakeBlockingPanel(parent, "Panel_Friend", ui::Fill(), Look().dialog);
    auto& friends = page.AddComponent<Normal_Main_Friend>();
    Title(page, "Friends", 460, 52);

    friends.Input_SearchKey = Field(page, "Input_SearchKey", "Nickname", ui::Centre(900, 90, -160, 340), ui::ContentType::Standard)
                                  .GetComponent<ui::InputField>();
    friends.BTN_Search = SmallButton(page, "BTN_Search", "SEARCH", ui::Centre(280, 90, 460, 340));

    // Centred at 10 with a height of 560, the list ends at 290, just under the search field's
    // lower edge at 295. Rows of 100 with gaps of 10 fit five times, taking 540.
    auto& list = ui::MakePassThroughPanel(page, "Panel_Content_Search", ui::Centre(kListWidth, 560, 0, 10));
    auto& layout = list.AddComponent<ui::VerticalLayoutGroup>();
    layout.spacing = 10;
    layout.childForceExpandHeight = false;
    layout.childForceExpandWidth = false;
    friends.Panel_Content_Search = list;
    friends.Prefab_Friend = {"Friend", BuildRow};

    auto& stake = ui::MakePassThroughPanel(page, "PlaceBet", ui::Centre(620, 100, -420, -360));
    // The group sits on the parent of both stake buttons and the amount, so the three can be faded
    // or disabled together.
    friends.canvasGroup_PlaceBet = &stake.AddComponent<ui::CanvasGroup>();
    friends.BTN_DEC = SmallButton(stake, "BTN_DEC", "-", FromLeft(0, 100, 100));
    friends.TXT_PlaceBet = Label(stake, "TXT_PlaceBet", "", ui::Centre(400, 90), 40).GetComponent<ui::Text>();
    friends.BTN_INC = SmallButton(stake, "BTN_INC", "+", FromRight(0, 100, 100));
    Label(page, "TXT_PrizeTitle", "PRIZE", ui::Centre(200, 60, 80, -320), 28);
    friends.TXT_PRIZE = Label(page, "TXT_PRIZE", "", ui::Centre(300, 80, 80, -380), 44).GetComponent<ui::Text>();
    // The challenge is the page's main action, so it takes the theme's primary button colour and
    // not the secondary default.
    friends.BTN_Challenge = SmallButton(page, "BTN_Challenge", "CHALLENGE", ui::Centre(400, 110, 520, -360), &ui::Theme::button);
    return page;
}

}  // namespace app::scenes
