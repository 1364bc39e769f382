#include "season/bars/Season_Bars.h"

#include "account/Normal_Bottom.h"
#include "account/Normal_Top.h"
#include "core/Global.h"
#include "core/ShellCalls.h"
#include "core/caches/DownloadTextureManager.h"
#include "match/ingame/Game_ResultControllers.h"
#include "match/season/SeasonData.h"
#include "platform/engine/ui/Theme.h"
#include "season/lobby/Season_Home_Manager.h"

namespace ui = engine::ui;

namespace {

void SetText(const engine::Ref<ui::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

template <class Widget>
void SetShown(const engine::Ref<Widget>& widget, bool shown) {
    if (widget) widget->gameObject().SetActive(shown);
}

void Bind(const engine::Component& owner, const engine::Ref<ui::Button>& button, std::function<void()> action) {
    if (button) button->onClick.AddListener(ui::OwnedBy(owner), std::move(action));
}

void Lobby(void (Season_Home_Manager::*page)()) {
    if (Season_Home_Manager::Instance) (Season_Home_Manager::Instance.get()->*page)();
}

}  // namespace

void Season_Top::Start() {
    SetText(TXT_Cash, std::string(ui::kNaira) + ui::FormatNumber(Global::Real_Coins, "#,##0"));
    SetText(TXT_Coins, ui::FormatNumber(Global::KZ_Coins, "#,##0"));
    tmpRealCoins = Global::Real_Coins;
    tmpKZCoins = Global::KZ_Coins;
    SetText(TXT_NickName, Global::UserName);
    if (IMG_USER && Global::UserSprite.IsSet()) IMG_USER->sprite = Global::UserSprite;
    Bind(*this, BTN_Setting, [] { Lobby(&Season_Home_Manager::Show_Setting); });
    Bind(*this, BTN_Refresh, [this] { Click_Refresh(); });
}

void Season_Top::Update() {
    const ui::Theme& theme = ui::Theme::Current();
    if (IMG_Status) IMG_Status->color = Global::IsOnline ? theme.switchOn : theme.switchOff;
    if (const auto cash = ingame::CountUp(tmpRealCoins, Global::Real_Coins, 0.01)) SetText(TXT_Cash, account::CashText(*cash));
    if (const auto coins = ingame::CountUp(tmpKZCoins, Global::KZ_Coins, 0.001)) SetText(TXT_Coins, account::CoinText(*coins));
    DownloadTextureManager* avatars = DownloadTextureManager::Instance.get();
    if (!avatars || Global::UserImgID.empty()) return;
    if (!avatars->IsAsked(Global::UserImgID)) return avatars->Insert_ImageID(Global::UserImgID);
    auto it = avatars->ImageDic.find(Global::UserImgID);
    if (it == avatars->ImageDic.end()) return;
    if (IMG_USER) IMG_USER->sprite = it->second;
    Global::UserSprite = it->second;
}

void Season_Top::Show_Other(bool isAll) {
    SetText(TXT_SeasonName, Global::SeasonName);
    SetShown(TXT_SeasonName, isAll);
}

void Season_Top::Click_Refresh() {
    if (OBJ_RefreshSpin) OBJ_RefreshSpin->SetActive(true);
    season::Load_SeasonPlayerData(*this, [spin = OBJ_RefreshSpin] {
        if (spin) spin->SetActive(false);
    });
}

void Season_Bottom::Start() {
    Bind(*this, BTN_Back, [] { Lobby(&Season_Home_Manager::Back_Page); });
    Bind(*this, BTN_Withdraw, [] { shell::OpenSitePage("/withdraw"); });
    Bind(*this, BTN_Facebook, [] { Normal_Bottom::Open_WebBrowser(Global::URL_Facebook); });
    Bind(*this, BTN_Instagram, [] { Normal_Bottom::Open_WebBrowser(Global::URL_Instagram); });
    Bind(*this, BTN_Twitter, [] { Normal_Bottom::Open_WebBrowser(Global::URL_Twitter); });
    Bind(*this, BTN_CustomerCare, [] { Lobby(&Season_Home_Manager::Show_CustomSupport); });
    if (Global::UserStatus == 6) {
        SetShown(BTN_Withdraw, false);
        if (Social_Box) Social_Box->SetActive(false);
    }
}

void Season_Bottom::Show_Other(int index_level) {
    SetText(TXT_SeasonName, Global::SeasonName);
    const int level = index_level <= 0 ? 0 : index_level >= 2 ? 2 : 1;
    // Every level keeps the back button: on the mode page it is the way out to the mode chooser
    // (while the season opens normal mode; the lobby ignores it otherwise).
    SetShown(BTN_Back, true);
    SetShown(TXT_SeasonName, level == 2);
    if (Social_Box) Social_Box->SetActive(level != 2);
    SetShown(BTN_Withdraw, level == 2);
    SetShown(BTN_CustomerCare, level != 2);
    if (Global::UserStatus == 6) {
        if (Social_Box) Social_Box->SetActive(false);
        SetShown(BTN_Withdraw, false);
    }
}
