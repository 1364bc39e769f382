/*
 * Keeps a lobby header bar in step with Global. Enabling the bar writes all values at once, and
 * each frame afterwards moves the balances, the online dot and the avatar toward what Global then
 * holds. A refresh therefore only has to reload the record, and the new balances glide in by
 * themselves. The shared functions in namespace account take their widgets as parameters and skip
 * those that are null.
 */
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
// Digits are grouped in threes without decimals, and the closing 0 keeps an empty balance visible:
// 1234567 reads 1,234,567 and zero reads 0.
constexpr const char* kLobbyBalanceFormat = "###,###,##0";
std::string CashText(double cash) { return ui::MoneyText(cash, kLobbyBalanceFormat); }
std::string CoinText(double coins) { return ui::FormatNumber(coins, kLobbyBalanceFormat); }

void ShowOnlineDot(const engine::Ref<ui::Image>& dot) {
    const ui::Theme& theme = ui::Theme::Current();
    if (dot) dot->color = Global::IsOnline ? theme.switchOn : theme.switchOff;
}

void GlideBalances(double& shownCash, double& shownCoins, const engine::Ref<ui::Text>& cash, const engine::Ref<ui::Text>& coins) {
    // CountUp is called even when the label is missing. When it gives no value, the text stays as
    // it is.
    if (const auto value = ingame::CountUp(shownCash, Global::Real_Coins, 0.01); value && cash) cash->text = CashText(*value);
    if (const auto value = ingame::CountUp(shownCoins, Global::KZ_Coins, 0.001); value && coins) coins->text = CoinText(*value);
}

void ShowOwnAvatar(const engine::Ref<ui::Image>& avatar) {
    DownloadTextureManager* avatars = DownloadTextureManager::Instance.get();
    if (!avatars) return;
    // Called every frame: the first call for an ID asks the cache for it, and later calls wait
    // until ImageDic holds the picture. A changed UserImgID starts a new request in the same way,
    // with the old picture shown until then.
    if (!avatars->IsAsked(Global::UserImgID)) return avatars->Insert_ImageID(Global::UserImgID);
    auto it = avatars->ImageDic.find(Global::UserImgID);
    if (it == avatars->ImageDic.end()) return;
    if (avatar) avatar->sprite = it->second;
    Global::UserSprite = it->second;
}

void ReloadPlayerRecord(engine::Component& bar, engine::Ref<engine::GameObject> spin, std::function<void(bool)> then) {
    // This test comes before the mark is switched on, because without a manager no reply would
    // come to stop it. `then` is not called in that case.
    if (!Backend_Manager::Instance) return;
    if (spin) spin->SetActive(true);
    Backend_Manager::Instance->LoadData_Player([self = engine::Ref<engine::Component>(&bar), spin, then = std::move(then)](bool ok) {
        if (!self) return;
        if (spin) spin->SetActive(false);
        if (then) then(ok);
    });
}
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
    // The glide must start from the numbers just written. Otherwise the next Update would count
    // from the values kept earlier, zero on a new bar, and overwrite the text.
    tmpRealCoins = Global::Real_Coins;
    tmpKZCoins = Global::KZ_Coins;
    SetText(TXT_USERName, Global::UserName);
    if (IMG_USER && !Global::UserSprite.texture.empty()) IMG_USER->sprite = Global::UserSprite;
    // The page controller is still opening the page that shows the bar: switch on the bar's
    // first frame, or that page would win.
    profilePending_ = Global::UserName.empty();
}

void Normal_Top::Update() {
    // The flag is cleared as it is read, so the profile opens at most once for each Show.
    if (std::exchange(profilePending_, false)) OpenProfileWithoutNickname();
    Show_Status();
    Show_Balance();
    Show_Image();
}

void Normal_Top::Show_Status() { account::ShowOnlineDot(IMG_Status); }
void Normal_Top::Show_Balance() { account::GlideBalances(tmpRealCoins, tmpKZCoins, TXT_Balance_Cash, TXT_Balance_Coin); }
void Normal_Top::Show_Image() { account::ShowOwnAvatar(IMG_USER); }

void Normal_Top::SetProperties() {
    account::ReloadPlayerRecord(*this, OBJ_RefreshSpin, [this](bool ok) {
        // After a failed reload the name stays. The balances need no step here, since Update
        // glides them to the reloaded values.
        if (!ok) return;
        SetText(TXT_USERName, Global::UserName);
        OpenProfileWithoutNickname();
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
    // The name is tested here as well because SetProperties calls this without a test, and a name
    // may have arrived since Show set the flag.
    if (Global::UserName.empty() && Normal_Home_Manager::Instance) Normal_Home_Manager::Instance->Show_Profile();
}
