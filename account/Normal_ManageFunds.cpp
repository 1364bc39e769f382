/*
 * Shows two balances and keeps two site pages behind a password prompt. OnEnable closes the
 * sub-panels, reloads the player and fills the labels from Global. Deposit and withdraw taps go
 * through Guarded, which opens the page or raises that page's flag with the prompt;
 * click_lock_confirm reads the flags to learn what to open.
 */
#include "account/Normal_ManageFunds.h"

#include "account/Bind.h"

#include <utility>

#include "core/Backend_Manager.h"
#include "core/CommonCanvasManager.h"
#include "core/Global.h"
#include "core/ShellCalls.h"
#include "platform/engine/ui/TextFormat.h"

namespace ui = engine::ui;

void Normal_ManageFunds::Awake() {
    if (BTN_Transfer) BTN_Transfer->gameObject().SetActive(false);
}

void Normal_ManageFunds::Start() {
    auto bind = [this](const engine::Ref<ui::Button>& button, void (Normal_ManageFunds::*action)()) { account::Bind(*this, button, action); };
    bind(BTN_Deposit, &Normal_ManageFunds::click_deposit);
    bind(BTN_WithDraw, &Normal_ManageFunds::click_withdraw);
    bind(BTN_Lock_Confirm, &Normal_ManageFunds::click_lock_confirm);
    bind(BTN_Lock_Cancel, &Normal_ManageFunds::click_lock_cancel);
    const std::pair<const engine::Ref<ui::Button>*, const engine::Ref<engine::GameObject>*> panels[] = {
        {&BTN_LoadVoucher, &Panel_Voucher}, {&BTN_Transfer, &Panel_Transfer}, {&BTN_Transaction, &Panel_Transaction}};
    // The array holds the addresses of members, so the captured pointer still leads to this page's
    // panel once the array is gone.
    for (const auto& [button, panel] : panels)
        if (*button) (*button)->onClick.AddListener(ui::OwnedBy(*this), [panel] { shell::SetActive(*panel, true); });
}

void Normal_ManageFunds::OnEnable() {
    for (const auto* panel : {&Panel_Voucher, &Panel_Transfer, &Panel_Transaction, &Panel_Confirm}) shell::SetActive(*panel, false);
    if (!Backend_Manager::Instance) return;
    shell::ShowLoading("Loading");
    // The reply can come after the page has gone, so the callback tests a Ref before touching
    // members. The overlay is taken down ahead of that test, so it also goes when the load fails.
    Backend_Manager::Instance->LoadData_Player([self = engine::Ref<Normal_ManageFunds>(this)](bool ok) {
        shell::HideLoading();
        if (!self || !ok) return;
        if (self->TXT_CashBalance) self->TXT_CashBalance->text = ui::MoneyText(Global::Real_Coins);
        if (self->TXT_CoinBalance) self->TXT_CoinBalance->text = ui::NumberText(Global::KZ_Coins);
    });
}

void Normal_ManageFunds::OnDisable() {
    if (CommonCanvasManager::Instance) CommonCanvasManager::Instance->Rotate_By_Game();
}

// A flag marks an action waiting for the password; a second tap while it waits raises the
// prompt again and never opens the page without the password.
void Normal_ManageFunds::Guarded(bool& waiting, const char* page) {
    if (!Global::IsCashLocking) return shell::OpenSitePage(page);
    // No password typed earlier stays in the prompt.
    if (Panel_Confirm && !Panel_Confirm->activeSelf()) shell::Clear(Input_Lock_Pin);
    shell::SetActive(Panel_Confirm, true);
    waiting = true;
}

void Normal_ManageFunds::click_deposit() { Guarded(isConfirm_Deposit, "/deposit"); }
void Normal_ManageFunds::click_withdraw() { Guarded(isConfirm_Withdraw, "/withdraw"); }

void Normal_ManageFunds::click_lock_confirm() {
    // A wrong password only empties the input. The prompt and the flags stay, so the player can
    // type again at once.
    if (shell::TextOf(Input_Lock_Pin) != Global::UserPass) return shell::Clear(Input_Lock_Pin);
    shell::SetActive(Panel_Confirm, false);
    // Each flag is cleared as it is read, so one tap opens its page once. If both buttons were
    // tapped while the prompt was up, both pages open, deposit first.
    if (std::exchange(isConfirm_Deposit, false)) shell::OpenSitePage("/deposit");
    if (std::exchange(isConfirm_Withdraw, false)) shell::OpenSitePage("/withdraw");
}

void Normal_ManageFunds::click_lock_cancel() {
    // A flag left up here would open its page as well at the next correct password.
    isConfirm_Deposit = isConfirm_Withdraw = false;
    shell::SetActive(Panel_Confirm, false);
}
