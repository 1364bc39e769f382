/*
 * Builds the account screens in code: the money page, the top and bottom bars, and the funds,
 * camera, profile and settings pages. A builder makes a panel, hides it, adds the page's component
 * while the panel is inactive, then gives that component references to the controls as it makes
 * them, so they are in place before the caller activates the returned panel. Buttons made with
 * ButtonRef get no click handler here, apart from the one that opens the statistics; the component
 * holding the reference has to attach it. Siblings made later are drawn over earlier ones, so
 * dialogs come after the controls they must cover.
 */
#include "app/scenes/AccountPages.h"

#include "account/CaptureManager.h"
#include "account/Normal_Bottom.h"
#include "account/Normal_Challenge.h"
#include "account/Normal_Contacts.h"
#include "account/Normal_Profile.h"
#include "account/Normal_Settings.h"
#include "account/Normal_HowToBuyCoins.h"
#include "account/Normal_ManageFunds.h"
#include "account/Normal_More.h"
#include "account/Normal_Top.h"
#include "account/Normal_TransactionHistory.h"
#include "account/Normal_Transfer.h"
#include "account/Normal_Voucher.h"
#include "app/scenes/MatchPieces.h"
#include "app/scenes/SceneBuilders.h"
#include "core/ui/Rotator.h"
#include "platform/engine/ui/Column.h"
#include "platform/engine/ui/LayoutGroup.h"

namespace ui = engine::ui;

namespace app::scenes {
namespace {

// Colours set from the theme are copied into the controls while they are built, so a later change
// of the current theme does not reach panels that already exist.
const ui::Theme& Look() { return ui::Theme::Current(); }
constexpr float kBarHeight = 130;
constexpr float kRowWidth = 1400;
// Both kinds of list row use this height, and the lists are sized from it: 10 * 56 = 560 for the
// history and 8 * (56 + 8) = 512 for the numbers. A larger value makes both lists grow inside
// dialogs that stay 860 high.
constexpr float kRowHeight = 56;

// Returns the button component instead of its object, ready to be stored in a page's field. No
// click handler is attached. The default colour is evaluated at each call, so it follows the theme
// that is current at that moment.
engine::Ref<ui::Button> ButtonRef(engine::GameObject& parent, const char* name, const char* label, const ui::Box& box,
                                  ui::Color color = Look().money) {
    auto& button = ui::CreateButton(parent, name, box, label);
    button.GetComponent<ui::Image>()->color = color;
    return button.GetComponent<ui::Button>();
}

// The text starts empty and stays so until the holder of the reference writes to it, which is why
// fixed captions are made with Label instead.
engine::Ref<ui::Text> TextRef(engine::GameObject& parent, const char* name, const ui::Box& box, float size = 34) {
    return Label(parent, name, "", box, size).GetComponent<ui::Text>();
}

// A pop-up over the money page: a centred dialog with its title and a close button.
engine::GameObject& PopUp(engine::GameObject& page, const char* name, const char* title) {
    // The 1500 by 860 box is the space that callers lay their controls out in, measured from its
    // centre: x runs from -750 to 750 and y from -430 to 430. The dialog is returned hidden, and
    // the caller adds the content and the means to close it.
    auto& panel = ui::MakeBlockingPanel(page, name, ui::Centre(1500, 860), Look().row);
    Title(panel, title, 360, 48);
    panel.SetActive(false);
    return panel;
}

void CloseButton(engine::GameObject& panel, const engine::Object& owner, const char* name = "BTN_Close") {
    // panel is a reference, so the lambda refers to the object itself and not to this function's
    // parameter; it stays valid after the return for as long as the panel lives. The box ends at x
    // = 720 and y = -410, just inside the corner of the dialog.
    Button(panel, name, "CLOSE", ui::Centre(240, 80, 600, -370), [&panel] { panel.SetActive(false); }, owner);
}

// Called for the money page and for the funds panel. Each call makes its own dialog and component,
// so the two share no typed code or messages. The name differs between the callers because each
// page has its own name for this dialog.
engine::GameObject& VoucherPanel(engine::GameObject& page, const char* name, const account::ServiceSettings& services,
                                 const engine::Object& owner) {
    auto& panel = PopUp(page, name, "Load voucher");
    auto& voucher = panel.AddComponent<Normal_Voucher>();
    voucher.service = services;
    // The column gives out its places one after another, so the order of the Next calls is the
    // order on screen. Inserting a control moves down those requested after it, towards the close
    // button, which has a fixed place.
    ui::Column form(240, 900, 30);
    voucher.TXT_INFO = TextRef(panel, "TXT_INFO", form.Next(140), 40);
    voucher.TXT_INFO->wrap = true;
    voucher.INPUT_CODE = Field(panel, "INPUT_CODE", "Voucher code", form.Next(100), ui::ContentType::Standard).GetComponent<ui::InputField>();
    voucher.BTN_Confirm = ButtonRef(panel, "BTN_Confirm", "Recharge", form.Next(110, 420), Look().button);
    // Relies on the button's caption being its first child. Anything put into the button ahead of
    // the caption would make this pick up the wrong object.
    voucher.TXT_BTN = voucher.BTN_Confirm->gameObject().GetChild(0)->GetComponent<ui::Text>();
    // The success message has its own panel, so that the text can be shown and hidden as one. It
    // starts hidden.
    auto& success = ui::MakePassThroughPanel(panel, "Panel_Success", form.Next(120));
    Label(success, "TXT_Success", "Your balance has been recharged", ui::Fill(), 38).GetComponent<ui::Text>()->color = Look().highlight;
    success.SetActive(false);
    voucher.Panel_Success = success;
    CloseButton(panel, owner);
    return panel;
}

engine::GameObject& TransferPanel(engine::GameObject& page, const account::ServiceSettings& services) {
    auto& panel = PopUp(page, "Panel_Transfer", "Bank transfer");
    auto& transfer = panel.AddComponent<Normal_Transfer>();
    transfer.service = services;
    ui::Column rows(240, 1100, 24);
    // Each entry ties a caption and an object name to the field that receives the text, by pointer
    // to member, so a new line in the dialog needs just one more entry here.
    struct Line { const char* caption; const char* name; engine::Ref<ui::Text> Normal_Transfer::*field; };
    const Line lines[] = {{"Account name", "TXT_Name", &Normal_Transfer::TXT_Name},
                          {"Account number", "TXT_Number", &Normal_Transfer::TXT_Number},
                          {"Bank", "TXT_Bank", &Normal_Transfer::TXT_Bank}};
    for (const Line& line : lines) {
        const auto cells = rows.Next(90, {400, 680});
        Label(panel, std::string("Caption_") + line.name, line.caption, cells[0], 30).GetComponent<ui::Text>()->color = Look().quietText;
        // The member access binds tighter than .*, so this reads as transfer.*(line.field) and
        // assigns the field that the table entry points to.
        transfer.*line.field = TextRef(panel, line.name, cells[1], 40);
    }
    rows.Space(30);
    transfer.BTN_Copy = ButtonRef(panel, "BTN_Copy", "COPY NUMBER", rows.Next(110, 420), Look().button);
    // Takes the same place as CloseButton does in the other dialogs, but is kept as a reference,
    // so hiding the panel is left to the transfer component.
    transfer.BTN_Close = ButtonRef(panel, "BTN_Close", "CLOSE", ui::Centre(240, 80, 600, -370), Look().actionButton);
    return panel;
}

// Fills one row of the history list. It is not called directly but passed as the prefab's builder,
// so it may run many times and must depend on nothing but the row it is given.
void HistoryRow(engine::GameObject& row) {
    ui::Place(row, {{0, 1}, {0, 1}, {0, 1}, {}, {kRowWidth, kRowHeight}});
    // Alpha 0 keeps the background invisible, while the row still has an image to go with its
    // button.
    row.AddComponent<ui::Image>().color = ui::Color{1, 1, 1, 0};
    row.AddComponent<ui::Button>();
    // The widths add up to 1320, and four gaps of 20 bring the row to exactly 1400, which is
    // kRowWidth. When one column is widened, another has to give up the same amount. The list of
    // names below needs one entry for each width.
    const auto cells = ui::RowCells(kRowHeight, {200, 300, 220, 300, 300}, 20);
    const char* names[] = {"TXT_Kind", "TXT_Target", "TXT_Amount", "TXT_Time", "TXT_ID"};
    for (std::size_t i = 0; i < cells.size(); ++i) Label(row, names[i], "", cells[i], 28);
    // The amount's markers: money in, money out.
    auto* amount = row.GetChild(2);
    // The amount is child 2 because the labels were added in the order of the names, so reordering
    // the columns means changing that index too. Both markers sit on the same spot, x from -108 to
    // -92 at the left end of the 220 wide cell, so just one of them should be active in a row.
    ui::CreateImage(*amount, "IMG_In", ui::Centre(16, 16, -100, 0), Look().switchOn);
    ui::CreateImage(*amount, "IMG_Out", ui::Centre(16, 16, -100, 0), Look().warning);
}

engine::GameObject& HistoryPanel(engine::GameObject& page, const char* name, const engine::Object& owner) {
    auto& panel = PopUp(page, name, "Transaction history");
    auto& history = panel.AddComponent<Normal_TransactionHistory>();
    // Room for ten rows of 56 without spacing. Centred at y = 20, the list runs from 300 down to
    // -260, which leaves it clear of the paging buttons around -350.
    auto& content = ui::MakePassThroughPanel(panel, "Panel_Content", ui::Centre(kRowWidth, 10 * kRowHeight, 0, 20));
    auto& layout = content.AddComponent<ui::VerticalLayoutGroup>();
    // Without forced expansion the rows keep their own size and stay packed together, so a page
    // with three entries is not spread over the full 560.
    layout.childForceExpandHeight = false;
    layout.childForceExpandWidth = false;
    history.Panel_Content = content;
    // The prefab pairs a name with the function that fills a new row; no row is made at this
    // point.
    history.Prefab_TransactionItem = {"TransactionItem", HistoryRow};
    const auto paging = ui::RowCells(80, {220, 160, 220}, 30, 0, -350);
    history.BTN_Prev = ButtonRef(panel, "BTN_Prev", "PREV", paging[0], Look().actionButton);
    history.TXT_Page = TextRef(panel, "TXT_Page", paging[1], 40);
    history.BTN_Next = ButtonRef(panel, "BTN_Next", "NEXT", paging[2], Look().actionButton);
    CloseButton(panel, owner);
    return panel;
}

// Builds the guide as four steps that lie on top of each other in one dialog. All of them start
// hidden, and the guide component gets each step with its button, so that it can move from one to
// the next. The dialog has no separate close button.
void GuidePanel(engine::GameObject& page, Normal_More& more) {
    auto& panel = PopUp(page, "Panel_HowToBuyCoins", "How to buy coins");
    more.Panel_HowToBuyCoins = panel;
    auto& guide = panel.AddComponent<Normal_HowToBuyCoins>();
    struct Step { const char* name; const char* text; const char* button; engine::Ref<engine::GameObject> Normal_HowToBuyCoins::*page;
                  engine::Ref<ui::Button> Normal_HowToBuyCoins::*next; };
    const Step steps[] = {
        {"Panel_1", "Pay online with a card or bank transfer:\nBUY ONLINE opens the deposit page.", "BTN_Next_1", &Normal_HowToBuyCoins::Panel_1, &Normal_HowToBuyCoins::BTN_Next_1},
        {"Panel_2", "Or buy a voucher from a seller,\nthen LOAD VOUCHER and type its code.", "BTN_Next_2", &Normal_HowToBuyCoins::Panel_2, &Normal_HowToBuyCoins::BTN_Next_2},
        {"Panel_3", "Or send a bank transfer to your own\ndeposit account under TRANSFER.", "BTN_Next_3", &Normal_HowToBuyCoins::Panel_3, &Normal_HowToBuyCoins::BTN_Next_3},
        {"Panel_Finish", "Or top up with your MTN airtime\nunder MTN.", "BTN_Done", &Normal_HowToBuyCoins::Panel_Finish, &Normal_HowToBuyCoins::BTN_Done},
    };
    for (const Step& s : steps) {
        auto& step = ui::MakePassThroughPanel(panel, s.name);
        step.SetActive(false);
        guide.*s.page = step;
        Label(step, "TXT_Step", s.text, ui::Centre(1200, 300, 0, 60), 40).GetComponent<ui::Text>()->wrap = true;
        // The last step is recognised by comparing its field pointer, not by its place in the
        // table. A step added between the others therefore gets "Next" without further changes.
        guide.*s.next = ButtonRef(step, s.button, s.page == &Normal_HowToBuyCoins::Panel_Finish ? "Done" : "Next",
                                  ui::Centre(300, 100, 0, -280), Look().button);
    }
}

// Builder for one row of a number list, passed to the prefab in NumberPanel. Its width of 560
// matches the column made by NumberColumn, so the two have to be changed together.
void NumberRow(engine::GameObject& row) {
    ui::Place(row, {{0, 1}, {0, 1}, {0, 1}, {}, {560, kRowHeight}});
    row.AddComponent<ui::Image>().color = Look().actionButton;
    row.AddComponent<ui::Button>();
    Label(row, "TXT_Number", "", ui::Fill(), 32).GetComponent<ui::Text>()->color = Look().buttonText;
}

engine::Ref<engine::GameObject> NumberColumn(engine::GameObject& panel, const char* name, float x) {
    // Eight rows of 56 with seven gaps of 8 take 504, so the 512 high box holds them with 8 to
    // spare.
    auto& content = ui::MakePassThroughPanel(panel, name, ui::Centre(560, 8 * (kRowHeight + 8), x, 0));
    auto& layout = content.AddComponent<ui::VerticalLayoutGroup>();
    layout.spacing = 8;
    layout.childForceExpandHeight = false;
    layout.childForceExpandWidth = false;
    return content;
}

// A contact-number page: one column of numbers, or two on the reseller page.
template <class Page>
engine::GameObject& NumberPanel(engine::GameObject& parent, const char* name, const char* title, const std::string& chatUrl,
                                bool twoGroups, const engine::Object& owner) {
    // Page needs the fields chatUrl, Prefab_NumberItem and Panel_Content. It also needs
    // Panel_Content_2, even for a page with a single column, because the test of twoGroups below
    // is an ordinary if and its branch is compiled for every Page.
    auto& panel = PopUp(parent, name, title);
    auto& page = panel.AddComponent<Page>();
    page.chatUrl = chatUrl;
    page.Prefab_NumberItem = {"NumberItem", NumberRow};
    // With two groups the 560 wide columns are centred at -320 and 320. Their inner edges are then
    // at -40 and 40, which leaves a gap of 80 between them. A single column sits in the middle.
    page.Panel_Content = NumberColumn(panel, twoGroups ? "Panel_Content_1" : "Panel_Content", twoGroups ? -320.0f : 0.0f);
    if (twoGroups) page.Panel_Content_2 = NumberColumn(panel, "Panel_Content_2", 320);
    CloseButton(panel, owner);
    return panel;
}

struct FaceButton {
    const char* name;
    const char* label;
    engine::Ref<ui::Button> Normal_More::*field;
    int cell;  // two a row, from the top left
};

// Builds one face of the money page: a hidden panel with its own pair of balance texts and a grid
// of buttons. Each face has separate texts, so a change of balance has to be written to the texts
// of both faces, or to those of the face about to be shown.
void Face(engine::GameObject& page, Normal_More& more, const char* name, engine::Ref<engine::GameObject> Normal_More::*face,
          engine::Ref<ui::Text> Normal_More::*coin, engine::Ref<ui::Text> Normal_More::*cash, std::initializer_list<FaceButton> buttons) {
    auto& panel = ui::MakePassThroughPanel(page, name);
    panel.SetActive(false);
    more.*face = panel;
    more.*coin = TextRef(panel, "TXT_KZ_Coin", ui::Centre(1200, 60, 0, 300), 38);
    more.*cash = TextRef(panel, "TXT_KZ_Cash", ui::Centre(1200, 60, 0, 236), 38);
    for (const FaceButton& b : buttons) {
        // Two cells make a row, and the integer division finds it before the cast. Cell 3 gives
        // row 3 / 2 = 1, so y = 110 - 140 = -30, and column 3 % 2 = 1, the right one. Cell 4
        // starts the third row at y = -170 on the left.
        const auto row = ui::RowCells(110, {560, 560}, 50, 0, 110 - 140.0f * static_cast<float>(b.cell / 2));
        more.*b.field = ButtonRef(panel, b.name, b.label, row[static_cast<std::size_t>(b.cell % 2)]);
    }
}

}  // namespace

// The BACK button is registered with the caller's owner, since its action comes from the caller.
// The dialogs below use the page's own component as owner, because their handlers act on parts of
// this page.
engine::GameObject& BuildMoneyPage(engine::GameObject& canvas, const account::ServiceSettings& services,
                                   std::function<void()> back, const engine::Object& owner, const std::string& chatUrl) {
    auto& page = ui::MakeBlockingPanel(canvas, "Panel_More", ui::Fill(), Look().dialog);
    page.SetActive(false);
    auto& more = page.AddComponent<Normal_More>();
    more.TXT_Title = Title(page, "MORE", 430, 60).GetComponent<ui::Text>();
    Button(page, "BTN_Back", "BACK", ui::Centre(240, 90, -800, 430), std::move(back), owner);
    using M = Normal_More;
    // The page object and this face are both named "Panel_More", so a search by name could find
    // either; the references are unambiguous. Both faces start hidden, so an active page shows
    // just its title and BACK until one face is activated as well.
    Face(page, more, "Panel_More", &M::Panel_More, &M::TXT_More_KZ_Coin, &M::TXT_More_KZ_Cash,
         {{"BTN_More_BuyCoins", "BUY COINS", &M::BTN_More_BuyCoins, 0},
          {"BTN_More_Withdraw", "WITHDRAW", &M::BTN_More_Withdraw, 1},
          {"BTN_More_LoadVoucher", "LOAD VOUCHER", &M::BTN_More_LoadVoucher, 2},
          {"BTN_More_TransactionHistory", "HISTORY", &M::BTN_More_TransactionHistory, 3},
          {"BTN_More_MakeProfit", "MAKE PROFIT", &M::BTN_More_MakeProfit, 4}});
    // Two entries have cell 1 on purpose, so those two buttons overlap exactly and just one of
    // them should be active. The cell numbers are written out for this reason, instead of being
    // counted from the order of the entries.
    Face(page, more, "Panel_BuyCoins", &M::Panel_BuyCoins, &M::TXT_BuyCoins_KZ_Coin, &M::TXT_BuyCoins_KZ_Cash,
         {{"BTN_BuyCoins_Onine", "BUY ONLINE", &M::BTN_BuyCoins_Onine, 0},
          {"BTN_BuyCoins_MTN", "MTN", &M::BTN_BuyCoins_MTN, 1},
          {"BTN_BuyCoins_Manual", "VOUCHER SELLERS", &M::BTN_BuyCoins_Manual, 2},
          {"BTN_BuyCoins_LoadVoucher", "LOAD VOUCHER", &M::BTN_BuyCoins_LoadVoucher, 3},
          {"BTN_BuyCoins_Transfer", "BANK TRANSFER", &M::BTN_BuyCoins_Transfer, 4},
          {"BTN_BuyCoins_HowTo", "HOW TO BUY", &M::BTN_BuyCoins_HowTo, 5},
          // Without the operator's button the online deposit takes its place.
          {"BTN_BuyCoins_Online_1", "BUY ONLINE", &M::BTN_BuyCoins_Online_1, 1}});
    // From here on the dialogs are added after both faces, so that an open dialog covers the
    // buttons beneath it.
    more.Panel_LoadVoucher = VoucherPanel(page, "Panel_LoadVoucher", services, more);
    more.Panel_Transfer = TransferPanel(page, services);
    more.Panel_TransactionHistory = HistoryPanel(page, "Panel_TransactionHistory", more);
    GuidePanel(page, more);
    more.Panel_ManualVoucher = NumberPanel<Normal_BuyVoucher>(page, "Panel_ManualVoucher", "Voucher sellers", chatUrl, false, more);
    auto& resellers = NumberPanel<Normal_MakeProfit>(page, "Panel_MakeProfit", "Resellers", chatUrl, true, more);
    more.Panel_MakeProfit = resellers;
    Label(resellers, "TXT_Description", "Sell vouchers to other players and keep a share of every sale.",
          ui::Centre(1300, 60, 0, 300), 30);
    return page;
}

engine::GameObject& BuildTopBar(engine::GameObject& canvas) {
    // The anchors stretch the bar over the full width of the canvas at its top edge. The width of
    // 0 is therefore an addition to the canvas width, while the height is the fixed kBarHeight.
    auto& top = ui::MakeBlockingPanel(canvas, "Panel_Top", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kBarHeight}}, Look().dialog);
    top.SetActive(false);
    auto& bar = top.AddComponent<Normal_Top>();
    auto& avatar = ui::CreateButton(top, "BTN_User", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {30, 0}, {100, 100}});
    bar.BTN_User = avatar.GetComponent<ui::Button>();
    avatar.GetComponent<ui::Image>()->color = Look().row;
    auto& picture = ui::CreateImage(avatar, "IMG_USER", ui::Fill(6));
    // The default picture fills the frame until something sets another sprite through IMG_USER.
    picture.GetComponent<ui::Image>()->sprite = match::DefaultAvatar();
    bar.IMG_USER = picture.GetComponent<ui::Image>();
    bar.IMG_Status = ui::CreateImage(top, "IMG_Status", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {140, 30}, {26, 26}}).GetComponent<ui::Image>();
    auto& name = Label(top, "TXT_USERName", "", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {180, 0}, {420, 80}}, 38);
    name.GetComponent<ui::Text>()->alignment = ui::TextAnchor::MiddleLeft;
    bar.TXT_USERName = name.GetComponent<ui::Text>();
    bar.TXT_Balance_Cash = TextRef(top, "TXT_Balance_Cash", ui::Centre(320, 70, -160, 0), 40);
    bar.TXT_Balance_Cash->color = Look().highlight;
    bar.TXT_Balance_Coin = TextRef(top, "TXT_Balance_Coin", ui::Centre(320, 70, 170, 0), 40);
    auto& refresh = ui::CreateButton(top, "BTN_Refresh", ui::Centre(90, 90, 380, 0), "\xE2\x86\xBB");  // a circling arrow
    // The caption is still the first child here, and the spinning image added further down comes
    // after it.
    refresh.GetChild(0)->GetComponent<ui::Text>()->fontSize = 56;
    bar.BTN_Refresh = refresh.GetComponent<ui::Button>();
    refresh.GetComponent<ui::Image>()->color = Look().actionButton;
    // A long, flat image of 50 by 12 makes the turning visible. It is a child of the refresh
    // button and starts hidden, so it is seen once OBJ_RefreshSpin is activated.
    auto& spin = ui::CreateImage(refresh, "IMG_Spin", ui::Centre(50, 12), Look().button);
    spin.AddComponent<Rotator>().speed = 360;
    spin.SetActive(false);
    bar.OBJ_RefreshSpin = spin;
    bar.BTN_Setting = ButtonRef(top, "BTN_Setting", "SETTINGS", {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-30, 0}, {240, 90}}, Look().button);
    return top;
}

engine::GameObject& BuildBottomBar(engine::GameObject& canvas) {
    auto& bottom = ui::MakeBlockingPanel(canvas, "Panel_Bottom", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kBarHeight}}, Look().dialog);
    bottom.SetActive(false);
    auto& bar = bottom.AddComponent<Normal_Bottom>();
    bar.BTN_Back = ButtonRef(bottom, "BTN_Back", "BACK", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {30, 0}, {240, 90}}, Look().button);
    // The social buttons sit straight on the bar's right; the group only lets them hide together.
    auto& social = ui::MakePassThroughPanel(bottom, "OBJ_Social");
    bar.OBJ_Social = social;
    const struct {
        const char* name;
        const char* label;
        engine::Ref<ui::Button> Normal_Bottom::*field;
    } links[] = {{"BTN_Facebook", "FACEBOOK", &Normal_Bottom::BTN_Facebook},
                 {"BTN_Instagram", "INSTAGRAM", &Normal_Bottom::BTN_Instagram},
                 {"BTN_Twitter", "TWITTER", &Normal_Bottom::BTN_Twitter}};
    // The buttons are placed from right to left, each by its right edge: -30, then -320, then
    // -610. A step of 290 with a width of 260 leaves gaps of 30. The first entry of the table
    // therefore ends up at the far right.
    float x = -30;
    for (const auto& l : links) {
        bar.*l.field = ButtonRef(social, l.name, l.label, {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {x, 0}, {260, 90}}, Look().button);
        x -= 290;
    }
    return bottom;
}

// The panel's name comes from the caller, unlike the fixed names of the other full pages. BACK
// runs the caller's action, while the dialogs are owned by the funds component made here.
engine::GameObject& BuildFundsPanel(engine::GameObject& canvas, const std::string& name, const account::ServiceSettings& services,
                                    std::function<void()> back, const engine::Object& owner) {
    auto& panel = ui::MakeBlockingPanel(canvas, name, ui::Fill(), Look().dialog);
    panel.SetActive(false);
    auto& funds = panel.AddComponent<Normal_ManageFunds>();
    Title(panel, "Manage funds", 430, 60);
    Button(panel, "BTN_Back", "BACK", ui::Centre(240, 90, -800, 430), std::move(back), owner);
    funds.TXT_CashBalance = TextRef(panel, "TXT_CashBalance", ui::Centre(500, 70, -300, 280), 44);
    funds.TXT_CashBalance->color = Look().highlight;
    funds.TXT_CoinBalance = TextRef(panel, "TXT_CoinBalance", ui::Centre(500, 70, 300, 280), 44);
    const struct {
        const char* name;
        const char* label;
        engine::Ref<ui::Button> Normal_ManageFunds::*field;
    } actions[] = {{"BTN_Deposit", "DEPOSIT", &Normal_ManageFunds::BTN_Deposit},
                   {"BTN_WithDraw", "WITHDRAW", &Normal_ManageFunds::BTN_WithDraw},
                   {"BTN_LoadVoucher", "LOAD VOUCHER", &Normal_ManageFunds::BTN_LoadVoucher},
                   {"BTN_Transfer", "BANK TRANSFER", &Normal_ManageFunds::BTN_Transfer},
                   {"BTN_Transaction", "HISTORY", &Normal_ManageFunds::BTN_Transaction}};
    for (std::size_t i = 0; i < std::size(actions); ++i) {
        // The same grid as on the faces of the money page, but the cell is the place in the table.
        // Entry 4, the history, is alone on the left of the third row at y = -170, so the order of
        // the entries decides the layout.
        const auto row = ui::RowCells(110, {560, 560}, 50, 0, 110 - 140.0f * static_cast<float>(i / 2));
        funds.*actions[i].field = ButtonRef(panel, actions[i].name, actions[i].label, row[i % 2]);
    }
    funds.Panel_Voucher = VoucherPanel(panel, "Panel_Voucher", services, funds);
    funds.Panel_Transfer = TransferPanel(panel, services);
    funds.Panel_Transaction = HistoryPanel(panel, "Panel_Transaction", funds);
    // The password prompt of the cash lock.
    auto& confirm = PopUp(panel, "Panel_Confirm", "Cash lock");
    // Both buttons of this prompt are kept as references without a handler, so funds has to react
    // to them, including hiding the prompt again. The settings page builds a similar prompt but
    // attaches its handlers directly.
    funds.Panel_Confirm = confirm;
    ui::Column form(200, 800, 30);
    Label(confirm, "TXT_Prompt", "Type your login password", form.Next(70), 36);
    funds.Input_Lock_Pin = Field(confirm, "Input_Lock_Pin", "Password", form.Next(100), ui::ContentType::Password).GetComponent<ui::InputField>();
    const auto buttons = form.Next(100, {360, 360});
    funds.BTN_Lock_Confirm = ButtonRef(confirm, "BTN_Lock_Confirm", "CONFIRM", buttons[0], Look().button);
    funds.BTN_Lock_Cancel = ButtonRef(confirm, "BTN_Lock_Cancel", "CANCEL", buttons[1], Look().actionButton);
    return panel;
}

namespace {

// Builds the statistics dialog of the profile page. The results lie in a panel of their own that
// starts hidden, so the input fields and CHECK can be seen before there are any numbers to show.
engine::GameObject& StatisticsPanel(engine::GameObject& page, const engine::Object& owner) {
    auto& panel = PopUp(page, "Panel_Challenge", "Weekly statistics");
    auto& stats = panel.AddComponent<Normal_Challenge>();
    stats.TXT_Week = TextRef(panel, "TXT_Week", ui::Centre(400, 60, -450, 280), 38);
    const auto fields = ui::RowCells(80, {260, 300, 300}, 30, 150, 280);
    stats.Input_Min_Entry = Field(panel, "Input_Min_Entry", "Entry", fields[0], ui::ContentType::IntegerNumber).GetComponent<ui::InputField>();
    stats.Input_Start_Date_Time = Field(panel, "Input_Start_Date_Time", "Start", fields[1], ui::ContentType::Standard).GetComponent<ui::InputField>();
    stats.Input_End_Date_Time = Field(panel, "Input_End_Date_Time", "End", fields[2], ui::ContentType::Standard).GetComponent<ui::InputField>();
    auto& plays = ui::MakePassThroughPanel(panel, "Panel_GamePlays", ui::Centre(1400, 420, 0, -20));
    plays.SetActive(false);
    stats.Panel_GamePlays = plays;
    // The loop runs over the length of ListTXT_Games and uses the same index for ListTXT_Plays,
    // which must be at least as long.
    for (std::size_t i = 0; i < stats.ListTXT_Games.size(); ++i) {
        // Indexes 0 to 3 give -525, -175, 175 and 525, so four columns of 350 fill the 1400 wide
        // panel evenly. More entries would run out of it on the right and need a new start and
        // step.
        const float x = -525.0f + 350.0f * static_cast<float>(i);
        // The joined string lives until the end of this statement, so the pointer from c_str() is
        // valid during the call and must not be kept after it.
        stats.ListTXT_Games[i] = TextRef(plays, ("TXT_Game_" + std::to_string(i)).c_str(), ui::Centre(320, 60, x, 150), 34);
        stats.ListTXT_Plays[i] = TextRef(plays, ("TXT_Plays_" + std::to_string(i)).c_str(), ui::Centre(320, 120, x, 50), 34);
    }
    Label(plays, "Caption_Total_Plays", "Games", ui::Centre(300, 50, -300, -80), 30);
    stats.TXT_Total_Plays = TextRef(plays, "TXT_Total_Plays", ui::Centre(300, 60, -300, -140), 40);
    Label(plays, "Caption_Total_Tournaments", "Cup games", ui::Centre(300, 50, 300, -80), 30);
    stats.TXT_Total_Tournaments = TextRef(plays, "TXT_Total_Tournaments", ui::Centre(300, 60, 300, -140), 40);
    stats.BTN_Check = ButtonRef(panel, "BTN_Check", "CHECK", ui::Centre(300, 90, -200, -370), Look().button);
    CloseButton(panel, owner);
    return panel;
}

}  // namespace

// parent is where the panel is placed, while host is handed to the capture component as its
// ParentObj. They are separate parameters, though the profile page passes itself for both.
engine::GameObject& BuildCapturePage(engine::GameObject& parent, const std::string& name, const AppConfig& config,
                                     engine::GameObject& host, const engine::Object& owner) {
    auto& panel = ui::MakeBlockingPanel(parent, name, ui::Fill(), Look().dialog);
    panel.SetActive(false);
    auto& capture = panel.AddComponent<CaptureManager>();
    capture.cameras = config.cameras;
    capture.ParentObj = host;
    capture.rawImage = ui::CreateImage(panel, "rawImage", ui::Centre(960, 720, 0, 40), Look().image).GetComponent<ui::Image>();
    // Has the same centre as the camera image and is made after it, so the status text appears on
    // top of the picture.
    capture.TXT_Status = TextRef(panel, "TXT_Status", ui::Centre(1000, 80, 0, 40), 36);
    capture.BTN_Capture = ButtonRef(panel, "BTN_Capture", "CAPTURE", ui::Centre(300, 90, 0, -400), Look().button);
    // Cancelling just deactivates the panel and calls nothing on the capture component, so
    // whatever has to end with it depends on the panel becoming inactive.
    Button(panel, "BTN_Close", "CANCEL", ui::Centre(240, 90, 600, -400), [&panel] { panel.SetActive(false); }, owner);
    return panel;
}

engine::GameObject& BuildProfilePage(engine::GameObject& canvas, const AppConfig& config, std::function<void()> back,
                                     const engine::Object& owner) {
    auto& page = ui::MakeBlockingPanel(canvas, "Panel_Profile", ui::Fill(), Look().dialog);
    page.SetActive(false);
    auto& profile = page.AddComponent<Normal_Profile>();
    profile.gallery = config.gallery;
    Title(page, "Profile", 430, 60);
    Button(page, "BTN_Back", "BACK", ui::Centre(240, 90, -800, 430), std::move(back), owner);
    auto& frame = ui::CreateImage(page, "Frame_PIC", ui::Centre(320, 320, -500, 120), Look().row);
    auto& picture = ui::CreateImage(frame, "IMG_PIC", ui::Fill(10));
    picture.GetComponent<ui::Image>()->sprite = match::DefaultAvatar();
    profile.IMG_PIC = picture.GetComponent<ui::Image>();
    // The two picture sources stay hidden until CHANGE PICTURE activates their panel. Nothing here
    // hides them again, so that is left to the profile component.
    auto& sources = ui::MakePassThroughPanel(page, "Panel_Buttons", ui::Centre(700, 100, -500, -270));
    sources.SetActive(false);
    profile.Panel_Buttons = sources;
    Button(sources, "BTN_Gallery", "GALLERY", ui::Centre(320, 90, -170, 0), [&profile] { profile.Click_From_Gallery(1024); }, profile);
    Button(sources, "BTN_Camera", "CAMERA", ui::Centre(320, 90, 170, 0), [&profile] { profile.Click_From_Camera(); }, profile);
    Button(page, "BTN_Picture", "CHANGE PICTURE", ui::Centre(420, 90, -500, -160), [&sources] { sources.SetActive(true); }, profile);

    ui::Column info(300, 800, 26, 300);
    const auto nick = info.Next(80, {560, 200});
    profile.TXT_NickName = TextRef(page, "TXT_NickName", nick[0], 46);
    profile.TXT_NickName->alignment = ui::TextAnchor::MiddleLeft;
    profile.BTN_EDIT = ButtonRef(page, "BTN_EDIT", "EDIT", nick[1], Look().button);
    // Editing has a row of its own below the nickname, so the input and its two buttons do not
    // cover the name. The row keeps its space while they are hidden, and the lines below do not
    // move.
    const auto input = info.Next(80, {400, 170, 170});
    profile.Input_NickName = Field(page, "Input_NickName", "Nickname", input[0], ui::ContentType::Standard).GetComponent<ui::InputField>();
    profile.BTN_SAVE = ButtonRef(page, "BTN_SAVE", "SAVE", input[1], Look().button);
    profile.BTN_CANCEL = ButtonRef(page, "BTN_CANCEL", "CANCEL", input[2], Look().actionButton);
    // EDIT is hidden along with the editing controls, so nothing for changing the name is visible
    // until the profile component activates it.
    for (engine::GameObject* hidden : {&profile.Input_NickName->gameObject(), &profile.BTN_SAVE->gameObject(),
                                       &profile.BTN_CANCEL->gameObject(), &profile.BTN_EDIT->gameObject()})
        hidden->SetActive(false);
    struct Line { const char* caption; const char* name; engine::Ref<ui::Text> Normal_Profile::*field; };
    const Line lines[] = {{"Phone", "TXT_PhoneNum", &Normal_Profile::TXT_PhoneNum},
                          {"Cash", "TXT_CashBalance", &Normal_Profile::TXT_CashBalance},
                          {"Coins", "TXT_CoinBalance", &Normal_Profile::TXT_CoinBalance}};
    for (const Line& line : lines) {
        const auto cells = info.Next(70, {220, 560});
        Label(page, std::string("Caption_") + line.name, line.caption, cells[0], 30).GetComponent<ui::Text>()->color = Look().quietText;
        // The next statement needs its parentheses, because -> binds tighter than .* and would
        // otherwise be applied to the field pointer.
        profile.*line.field = TextRef(page, line.name, cells[1], 40);
        (profile.*line.field)->alignment = ui::TextAnchor::MiddleLeft;
    }
    // Has to come after the loop, which is what sets this reference.
    profile.TXT_CashBalance->color = Look().highlight;
    profile.TXT_TotalWinCoins = TextRef(page, "TXT_TotalWinCoins", info.Next(110), 38);
    const auto open = ButtonRef(page, "BTN_Statistics", "WEEKLY STATISTICS", info.Next(90, 460), Look().button);
    // Made after the page's own controls, so that it covers them.
    auto& stats = StatisticsPanel(page, profile);
    // The handler is added here and not where the button is made, because it needs the statistics
    // dialog, and that has to be created after the page's other controls.
    open->onClick.AddListener(ui::OwnedBy(profile), [&stats] { stats.SetActive(true); });
    // Made last, so the camera panel covers the whole page, the statistics dialog included.
    profile.Panel_Camera = BuildCapturePage(page, "Panel_Camera", config, page, profile);
    return page;
}

engine::GameObject& BuildSettingsPage(engine::GameObject& canvas, const AppConfig& config, std::function<void()> back,
                                      const engine::Object& owner) {
    auto& page = ui::MakeBlockingPanel(canvas, "Panel_Setting", ui::Fill(), Look().dialog);
    page.SetActive(false);
    auto& settings = page.AddComponent<Normal_Settings>();
    Title(page, "Settings", 430, 60);
    Button(page, "BTN_Back", "BACK", ui::Centre(240, 90, -800, 430), std::move(back), owner);
    using S = Normal_Settings;
    // Ties each switch to the settings method that handles its click and to the two fields for its
    // ON and OFF images, so all four switches are built by one loop.
    struct Switch { const char* name; const char* label; void (S::*click)(); engine::Ref<engine::GameObject> S::*on, S::*off; };
    const Switch switches[] = {{"BTN_SoundEffect", "Sound effects", &S::Click_SoundEffect, &S::IMG_On_SoundEffect, &S::IMG_Off_SoundEffect},
                               {"BTN_Music", "Music", &S::Click_Music, &S::IMG_On_Music, &S::IMG_Off_Music},
                               {"BTN_Vibrating", "Vibration", &S::Click_Vibrating, &S::IMG_On_Vibrating, &S::IMG_Off_Vibrating},
                               {"BTN_CashLocking", "Cash lock", &S::Click_CashLocking, &S::IMG_On_CashLocking, &S::IMG_Off_CashLocking}};
    ui::Column rows(290, 700, 24, -350);
    for (const Switch& s : switches) {
        const auto cells = rows.Next(90, {420, 220});
        Label(page, std::string("Caption_") + s.name, s.label, cells[0], 38).GetComponent<ui::Text>()->alignment = ui::TextAnchor::MiddleLeft;
        // The method pointer is copied into the lambda, because s refers to an array that is gone
        // once this function returns. settings can be captured by reference, since it is the
        // component on the page and not a local object.
        auto& button = Button(page, s.name, "", cells[1], [&settings, click = s.click] { (settings.*click)(); }, settings);
        button.GetComponent<ui::Image>()->color = Look().row;
        // The two images fill the same box, each with its own label as a child, so activating one
        // image and hiding the other changes colour and word together. Both are left active here,
        // so OFF, made second, covers ON until the settings component sets the real state.
        settings.*s.on = ui::CreateImage(button, "IMG_On", ui::Fill(8), Look().switchOn);
        Label(*(settings.*s.on), "TXT_On", "ON", ui::Fill(), 34);
        settings.*s.off = ui::CreateImage(button, "IMG_Off", ui::Fill(8), Look().switchOff);
        Label(*(settings.*s.off), "TXT_Off", "OFF", ui::Fill(), 34);
    }
    struct Link { const char* name; const char* label; void (S::*click)(); };
    const Link links[] = {{"BTN_MoreGames", "MORE GAMES", &S::Click_MoreGames},
                          {"BTN_TermsConditions", "TERMS", &S::Click_TermsConditions},
                          {"BTN_PrivacyPolicy", "PRIVACY", &S::Click_PrivacyPolicy},
                          {"BTN_HelpSupport", "HELP", &S::Click_HelpSupport},
                          {"BTN_LogOut", "LOG OUT", &S::Click_LogOut}};
    ui::Column side(290, 460, 24, 450);
    // As with the switches, the method pointer is copied into the handler because the table is
    // local.
    for (const Link& l : links)
        Button(page, l.name, l.label, side.Next(90), [&settings, click = l.click] { (settings.*click)(); }, settings)
            .GetComponent<ui::Image>()->color = Look().actionButton;
    settings.administrators = config.adminPhones;
    // The button has its handler from the start but is hidden. The settings component holds it
    // through BTN_Admin and has to activate it before it can be used.
    auto& admin = Button(page, "BTN_Admin", "BOT ACCOUNTS", ui::Centre(420, 90, -350, -400), [&settings] { settings.Click_Admin(); }, settings);
    admin.SetActive(false);
    settings.BTN_Admin = admin;
    // Made after the switches and links, so the prompt covers them while it is open. It gets no
    // CloseButton, so it is left through CONFIRM or CANCEL, and hiding it is up to those two
    // settings methods.
    auto& lock = PopUp(page, "Panel_Locking", "Cash lock");
    settings.Panel_Locking = lock;
    ui::Column form(200, 800, 30);
    Label(lock, "TXT_Prompt", "Type your login password", form.Next(70), 36);
    settings.Input_Pin = Field(lock, "Input_Pin", "Password", form.Next(100), ui::ContentType::Password).GetComponent<ui::InputField>();
    const auto buttons = form.Next(100, {360, 360});
    Button(lock, "BTN_Okay", "CONFIRM", buttons[0], [&settings] { settings.Click_CashLocking_Okay(); }, settings);
    Button(lock, "BTN_Cancel", "CANCEL", buttons[1], [&settings] { settings.Click_CashLocking_Cancel(); }, settings);
    settings.Panel_Support = NumberPanel<Normal_HelpSupport>(page, "Panel_Support", "Help and support", config.chatUrl, false, settings);
    return page;
}

}  // namespace app::scenes
