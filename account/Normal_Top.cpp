#include "account/Normal_Top.h"

#include <utility>

#include "account/Bind.h"
#include "core/Backend_Manager.h"
#include "core/Global.h"
#include "core/caches/DownloadTextureManager.h"
#include "match/home/Normal_Home_Manager.h"
#include "match/ingame/Game_ResultControllers.h"
#include "platform/engine/ui/TextFormat.h"
#include "platform/engine/ui/Theme.h"

namespace ui = engine::ui;

namespace account {
constexpr const char* kLobbyBalanceFormat = "###,###,##0";
std::string CashText(double cash) { return ui::MoneyText(cash, kLobbyBalanceFormat); }
std::string CoinText(double coins) { return ui::FormatNumber(coins, kLobbyBalanceFormat); }
}  // namespace account

namespace {
void SetText(const engine::Ref<ui::Text>& label, const std::string& text) {
    if (label) label->text = text;
}
}  // namespace

void Normal_Top::Start() {
    auto bind = [this](const engine::Ref<ui::Button>& button, void (Normal_Top::*action)()) { account::Bind(*this, button, action); };
    bind(BTN_Refresh, &Normal_Top::Click_Refresh);
    bind(BTN_Setting, &Normal_Top::Click_Setting);
    bind(BTN_User, &Normal_Top::Click_Profile);
}

void Normal_Top::Show() {
    SetText(TXT_Balance_Cash, account::CashText(Global::Real_Coins));
    SetText(TXT_Balance_Coin, account::CoinText(Global::KZ_Coins));
    tmpRealCoins = Global::Real_Coins;
    tmpKZCoins = Global::KZ_Coins;
    SetText(TXT_USERName, Global::UserName);
    if (IMG_USER && !Global::UserSprite.texture.empty()) IMG_USER->sprite = Global::UserSprite;
    // The page controller is still opening the page that shows the bar: switch on the bar's
    // first frame, or that page would win.
    profilePending_ = Global::UserName.empty();
}

void Normal_Top::Update() {
    if (std::exchange(profilePending_, false)) OpenProfileWithoutNickname();
    Show_Status();
    Show_Balance();
    Show_Image();
}

void Normal_Top::Show_Status() {
    const ui::Theme& theme = ui::Theme::Current();
    if (IMG_Status) IMG_Status->color = Global::IsOnline ? theme.switchOn : theme.switchOff;
}

void Normal_Top::Show_Balance() {
    if (const auto cash = ingame::CountUp(tmpRealCoins, Global::Real_Coins, 0.01)) SetText(TXT_Balance_Cash, account::CashText(*cash));
    if (const auto coins = ingame::CountUp(tmpKZCoins, Global::KZ_Coins, 0.001)) SetText(TXT_Balance_Coin, account::CoinText(*coins));
}

void Normal_Top::Show_Image() {
    DownloadTextureManager* avatars = DownloadTextureManager::Instance.get();
    if (!avatars) return;
    if (!avatars->IsAsked(Global::UserImgID)) return avatars->Insert_ImageID(Global::UserImgID);
    auto it = avatars->ImageDic.find(Global::UserImgID);
    if (it == avatars->ImageDic.end()) return;
    if (IMG_USER) IMG_USER->sprite = it->second;
    Global::UserSprite = it->second;
}

void Normal_Top::SetProperties() {
    if (!Backend_Manager::Instance) return;
    if (OBJ_RefreshSpin) OBJ_RefreshSpin->SetActive(true);
    Backend_Manager::Instance->LoadData_Player([self = engine::Ref<Normal_Top>(this)](bool ok) {
        Normal_Top* bar = self.get();
        if (!bar) return;
        if (bar->OBJ_RefreshSpin) bar->OBJ_RefreshSpin->SetActive(false);
        if (!ok) return;
        SetText(bar->TXT_USERName, Global::UserName);
        bar->OpenProfileWithoutNickname();
    });
}

void Normal_Top::Click_Setting() {
    if (auto* parent = gameObject().parent()) parent->SendMessage("Show_Setting");
}

void Normal_Top::Click_Profile() {
    if (auto* parent = gameObject().parent()) parent->SendMessage("Show_Profile");
}

// Only the home scene has the page where a nickname is set.
void Normal_Top::OpenProfileWithoutNickname() {
    if (Global::UserName.empty() && Normal_Home_Manager::Instance) Normal_Home_Manager::Instance->Show_Profile();
}
