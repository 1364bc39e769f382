#pragma once

// The funds panel: both balances fresh from the player record, and the deposit and withdraw
// pages behind the cash lock: while the lock is on, the login password must be typed first.

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Selectable.h"

class Normal_ManageFunds : public engine::Component {
public:
    // Set in the scene.
    engine::Ref<engine::ui::Text> TXT_CoinBalance, TXT_CashBalance;
    engine::Ref<engine::ui::Button> BTN_Deposit, BTN_WithDraw, BTN_LoadVoucher, BTN_Transfer, BTN_Transaction,
        BTN_Lock_Confirm, BTN_Lock_Cancel;
    engine::Ref<engine::GameObject> Panel_Voucher, Panel_Transfer, Panel_Transaction, Panel_Confirm;
    engine::Ref<engine::ui::InputField> Input_Lock_Pin;

    bool isConfirm_Deposit = false;
    bool isConfirm_Withdraw = false;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void click_deposit();
    void click_withdraw();
    void click_lock_confirm();
    void click_lock_cancel();

private:
    // Opens `page` at once while the lock is off, else raises the prompt for it.
    void Guarded(bool& waiting, const char* page);
};
