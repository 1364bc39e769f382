#pragma once

// The money pages: one page object with two faces, MORE and BUY COINS, each showing both
// balances (gliding toward a changed balance while the page is open) and every way of moving
// money: the product site's deposit and withdraw pages, vouchers, voucher sellers and
// resellers, the transfer account, the history, the operator's top-up code and a buying guide.
// A bot account (status 6) sees no money actions.

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"

class Normal_More : public engine::Component {
public:
    // Set in the scene.
    engine::Ref<engine::GameObject> Panel_More, Panel_BuyCoins;
    engine::Ref<engine::GameObject> Panel_LoadVoucher, Panel_ManualVoucher, Panel_TransactionHistory, Panel_MakeProfit,
        Panel_Transfer, Panel_HowToBuyCoins;
    engine::Ref<engine::ui::Text> TXT_Title;
    engine::Ref<engine::ui::Text> TXT_More_KZ_Coin, TXT_More_KZ_Cash, TXT_BuyCoins_KZ_Coin, TXT_BuyCoins_KZ_Cash;
    engine::Ref<engine::ui::Button> BTN_More_BuyCoins, BTN_More_Withdraw, BTN_More_LoadVoucher, BTN_More_TransactionHistory,
        BTN_More_MakeProfit;
    engine::Ref<engine::ui::Button> BTN_BuyCoins_Onine, BTN_BuyCoins_Online_1, BTN_BuyCoins_Manual, BTN_BuyCoins_LoadVoucher,
        BTN_BuyCoins_MTN, BTN_BuyCoins_Transfer, BTN_BuyCoins_HowTo;

    double tmpRealCoins = 0;
    double tmpKZCoins = 0;

    Normal_More();
    void Start() override;
    void Update() override { Show_Balance(); }

    void Show_More();
    void Show_BuyCoins();
    void Show_Balance();

    void Click_BuyCoins() { Show_BuyCoins(); }
    void Click_Withdraw();
    void Click_BuyOnline();
    void Click_LoadVoucher();
    void Click_TransactionHistory();
    void Click_MakeProfit();
    void Click_ManualVoucher();
    void Show_WhatsApp() { Click_ManualVoucher(); }
    void Click_MTN();
    void Click_Transfer();
    void Click_HowToBuyCoins();

private:
    void ShowFace(bool buyCoins);
    void SetBalances(const std::string& coins, const std::string& cash);
};
