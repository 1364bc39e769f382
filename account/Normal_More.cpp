/*
 * Switches one page between two faces and sends its buttons to site pages or pop-up panels.
 * Show_More and Show_BuyCoins, which can also arrive as messages, go through ShowFace; it sets the
 * title, balances and optional buttons, and brings tmpRealCoins and tmpKZCoins level with Global.
 * From then on Update runs Show_Balance, which compares those two with Global through
 * ingame::CountUp and rewrites the labels on both faces.
 */
#include "account/Normal_More.h"

#include "account/Bind.h"

#include "account/Normal_HowToBuyCoins.h"
#include "account/Normal_Transfer.h"
#include "core/Global.h"
#include "core/ShellCalls.h"
#include "match/ingame/Game_ResultControllers.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/TextFormat.h"

namespace ui = engine::ui;

namespace {
constexpr const char* kCoinLabel = "Tarmolin Coin Balance: ";
constexpr const char* kCashLabel = "Tarmolin Wuzo Balance: ";

void ShowButton(const engine::Ref<ui::Button>& button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}
// Reads the button's own switch; a button not set in the scene counts as hidden.
bool Showing(const engine::Ref<ui::Button>& button) { return button && button->gameObject().activeSelf(); }

// Shows a pop-up panel and hands it the message its component answers, if any.
void Open(const engine::Ref<engine::GameObject>& panel, const char* message = nullptr) {
    // The panel is switched on before the message goes out, so its component is addressed on an
    // active object.
    if (!panel) return;
    panel->SetActive(true);
    if (message) panel->SendMessage(message);
}
}  // namespace

Normal_More::Normal_More() {
    RegisterMessage("Show_More", [this] { Show_More(); });
    RegisterMessage("Show_BuyCoins", [this] { Show_BuyCoins(); });
}

void Normal_More::Start() {
    auto bind = [this](const engine::Ref<ui::Button>& button, void (Normal_More::*action)()) { account::Bind(*this, button, action); };
    bind(BTN_More_BuyCoins, &Normal_More::Click_BuyCoins);
    bind(BTN_More_Withdraw, &Normal_More::Click_Withdraw);
    bind(BTN_More_LoadVoucher, &Normal_More::Click_LoadVoucher);
    bind(BTN_More_TransactionHistory, &Normal_More::Click_TransactionHistory);
    bind(BTN_More_MakeProfit, &Normal_More::Click_MakeProfit);
    // This button and the next share one action, because Show_BuyCoins shows just one of the two
    // at a time.
    bind(BTN_BuyCoins_Onine, &Normal_More::Click_BuyOnline);
    bind(BTN_BuyCoins_Online_1, &Normal_More::Click_BuyOnline);
    bind(BTN_BuyCoins_Manual, &Normal_More::Click_ManualVoucher);
    bind(BTN_BuyCoins_LoadVoucher, &Normal_More::Click_LoadVoucher);
    bind(BTN_BuyCoins_MTN, &Normal_More::Click_MTN);
    bind(BTN_BuyCoins_Transfer, &Normal_More::Click_Transfer);
    bind(BTN_BuyCoins_HowTo, &Normal_More::Click_HowToBuyCoins);
    // These three depend on the account status alone and are hidden once. The buttons that also
    // depend on a Global switch are set by ShowFace at each showing.
    if (Global::UserStatus == 6)
        for (const auto* button : {&BTN_More_BuyCoins, &BTN_More_Withdraw, &BTN_More_LoadVoucher}) ShowButton(*button, false);
}

void Normal_More::Show_More() { ShowFace(false); }

void Normal_More::Show_BuyCoins() {
    ShowFace(true);
    // Must follow ShowFace, which has just set the MTN button read here. If that button shows,
    // BTN_BuyCoins_Onine goes with it; otherwise BTN_BuyCoins_Online_1 takes its place.
    const bool mtn = Showing(BTN_BuyCoins_MTN);
    ShowButton(BTN_BuyCoins_Onine, mtn);
    ShowButton(BTN_BuyCoins_Online_1, !mtn);
}

void Normal_More::ShowFace(bool buyCoins) {
    shell::SetActive(Panel_More, !buyCoins);
    shell::SetActive(Panel_BuyCoins, buyCoins);
    if (TXT_Title) TXT_Title->text = buyCoins ? "BUY COINS" : "MORE";
    // Starting level with the targets puts the true balance on screen at once; only a change that
    // comes while the page is open has a distance to cover.
    tmpRealCoins = Global::Real_Coins;
    tmpKZCoins = Global::KZ_Coins;
    SetBalances(ui::NumberText(Global::KZ_Coins), ui::NumberText(Global::Real_Coins));
    const bool moneyActions = Global::UserStatus != 6;
    ShowButton(BTN_BuyCoins_MTN, Global::IsEnableMTN && moneyActions);
    ShowButton(BTN_More_MakeProfit, Global::IsEnableReseller && moneyActions);
}

void Normal_More::Show_Balance() {
    // Both faces' labels move together, so switching faces never shows a stale balance.
    const auto cash = ingame::CountUp(tmpRealCoins, Global::Real_Coins, 0.01);
    const auto coins = ingame::CountUp(tmpKZCoins, Global::KZ_Coins, 0.001);
    // Labels are written only when CountUp returned a value. Cash and coins are tested apart, so a
    // change in one leaves the other's texts alone.
    if (cash) {
        for (const auto* label : {&TXT_More_KZ_Cash, &TXT_BuyCoins_KZ_Cash})
            if (*label) (*label)->text = kCashLabel + ui::NumberText(*cash);
    }
    if (coins) {
        for (const auto* label : {&TXT_More_KZ_Coin, &TXT_BuyCoins_KZ_Coin})
            if (*label) (*label)->text = kCoinLabel + ui::NumberText(*coins);
    }
}

// Takes coins first and cash second, both already formatted. Both are strings, so swapped
// arguments would still compile and put each amount behind the wrong label.
void Normal_More::SetBalances(const std::string& coins, const std::string& cash) {
    for (const auto* label : {&TXT_More_KZ_Coin, &TXT_BuyCoins_KZ_Coin})
        if (*label) (*label)->text = kCoinLabel + coins;
    for (const auto* label : {&TXT_More_KZ_Cash, &TXT_BuyCoins_KZ_Cash})
        if (*label) (*label)->text = kCashLabel + cash;
}

void Normal_More::Click_Withdraw() { shell::OpenSitePage("/withdraw"); }
void Normal_More::Click_BuyOnline() { shell::OpenSitePage("/deposit"); }
void Normal_More::Click_LoadVoucher() { Open(Panel_LoadVoucher); }
void Normal_More::Click_TransactionHistory() { Open(Panel_TransactionHistory); }
// The seller and reseller lists fill themselves from the project data's numbers.
void Normal_More::Click_MakeProfit() { Open(Panel_MakeProfit, "Show_Numbers"); }
// Show_WhatsApp in the header leads here too.
void Normal_More::Click_ManualVoucher() { Open(Panel_ManualVoucher, "Show_Numbers"); }

// A desktop has no dialler for the operator's top-up code.
void Normal_More::Click_MTN() { engine::Log::Info("Dial link tel:*696*3# needs a phone"); }

void Normal_More::Click_Transfer() {
    Open(Panel_Transfer);
    // A panel without a Normal_Transfer is still opened, just not told to show its content.
    if (auto* transfer = Panel_Transfer ? Panel_Transfer->GetComponent<Normal_Transfer>() : nullptr) transfer->Show();
}

void Normal_More::Click_HowToBuyCoins() {
    Open(Panel_HowToBuyCoins);
    // Show opens page 0, so the guide begins at its first page again wherever it was left.
    if (auto* guide = Panel_HowToBuyCoins ? Panel_HowToBuyCoins->GetComponent<Normal_HowToBuyCoins>() : nullptr) guide->Show();
}
