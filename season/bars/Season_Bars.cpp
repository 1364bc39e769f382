/*
 * Fills the championship bars and wires their buttons to pages, links and refreshes. Each Start
 * sets the labels and binds the listeners once, and the top bars' Update then moves the shown
 * balances every frame. Page buttons go through two helpers that look up the scene's manager at
 * the moment of the press and do nothing when it is absent.
 */
#include "season/bars/Season_Bars.h"

#include "account/Normal_Bottom.h"
#include "account/Normal_Top.h"
#include "core/Backend_Manager.h"
#include "core/Global.h"
#include "core/ShellCalls.h"
#include "match/season/SeasonData.h"
#include "platform/engine/ui/TextFormat.h"
#include "season/SeasonUi.h"
#include "season/lobby/Season_Home_Manager.h"
#include "season/main/Main_Season.h"

namespace ui = engine::ui;

namespace {

using season::view::Bind;
using season::view::Put;
using season::view::SetShown;

void Lobby(void (Season_Home_Manager::*page)()) {
    if (Season_Home_Manager::Instance) (Season_Home_Manager::Instance.get()->*page)();
}

void MainScene(void (Main_SeasonController::*page)()) {
    if (Main_SeasonController::Instance) (Main_SeasonController::Instance.get()->*page)();
}

// A player with status 6 is never offered a withdrawal.
void BindWithdraw(const engine::Component& bar, const engine::Ref<ui::Button>& button) {
    Bind(bar, button, [] { shell::OpenSitePage("/withdraw"); });
    // Tested once, when the bar starts; a bar that shows the button again later has to repeat the
    // test, as Season_Bottom::Show_Other does.
    if (Global::UserStatus == 6) SetShown(button, false);
}

}  // namespace

void Season_TopBar::Fill() {
    Put(TXT_Cash, std::string(ui::kNaira) + ui::FormatNumber(Global::Real_Coins, "#,##0"));
    Put(TXT_Coins, ui::FormatNumber(Global::KZ_Coins, "#,##0"));
    // The shown balances start equal to the labels just written, so the glide in Update has no
    // distance to cover until a balance changes; left at 0 they would run up from zero.
    tmpRealCoins = Global::Real_Coins;
    tmpKZCoins = Global::KZ_Coins;
    Put(TXT_NickName, Global::UserName);
    if (IMG_USER && Global::UserSprite.IsSet()) IMG_USER->sprite = Global::UserSprite;
}

void Season_TopBar::Update() {
    account::ShowOnlineDot(IMG_Status);
    account::GlideBalances(tmpRealCoins, tmpKZCoins, TXT_Cash, TXT_Coins);
    account::ShowOwnAvatar(IMG_USER);
}

void Season_Top::Start() {
    Fill();
    Bind(*this, BTN_Setting, [] { Lobby(&Season_Home_Manager::Show_Setting); });
    Bind(*this, BTN_Refresh, [this] { Click_Refresh(); });
}

void Season_Top::Show_Other(bool isAll) {
    Put(TXT_SeasonName, Global::SeasonName);
    SetShown(TXT_SeasonName, isAll);
}

void Season_Top::Click_Refresh() {
    if (OBJ_RefreshSpin) OBJ_RefreshSpin->SetActive(true);
    // The callback carries its own copy of the spinner reference and tests it again when the load
    // ends, rather than reaching through the bar.
    season::Load_SeasonPlayerData(*this, [spin = OBJ_RefreshSpin] {
        if (spin) spin->SetActive(false);
    });
}

void MG_SessonTop::Start() {
    Fill();
    Bind(*this, BTN_Setting, [] { MainScene(&Main_SeasonController::Show_Setting); });
    Bind(*this, BTN_Refresh, [this] { Click_Refresh(); });
    // Reports the main scene first, then drops the real-time session; both need the backend
    // manager, while the loading cover comes down either way.
    if (Backend_Manager::Instance) {
        Backend_Manager::Instance->UpdatePlayerStatus(std::string(ToString(SCENE_MODE::MAIN)), "");
        Backend_Manager::Instance->RealTimeSession().Disconnect();
    }
    shell::HideLoading();
}

void MG_SessonTop::Click_Refresh() { account::ReloadPlayerRecord(*this, OBJ_RefreshSpin); }

void Season_Bottom::Start() {
    Bind(*this, BTN_Back, [] { Lobby(&Season_Home_Manager::Back_Page); });
    BindWithdraw(*this, BTN_Withdraw);
    Bind(*this, BTN_Facebook, [] { Normal_Bottom::Open_WebBrowser(Global::URL_Facebook); });
    Bind(*this, BTN_Instagram, [] { Normal_Bottom::Open_WebBrowser(Global::URL_Instagram); });
    Bind(*this, BTN_Twitter, [] { Normal_Bottom::Open_WebBrowser(Global::URL_Twitter); });
    Bind(*this, BTN_CustomerCare, [] { Lobby(&Season_Home_Manager::Show_CustomSupport); });
    Bind(*this, BTN_Invite, [this] { season::view::ShareInvite(*this); });
    if (Global::UserStatus == 6 && Social_Box) Social_Box->SetActive(false);
}

void Season_Bottom::Show_Other(int index_level) {
    Put(TXT_SeasonName, Global::SeasonName);
    // Clamps the page index to 0..2: -1 gives 0, 1 stays 1 and 5 gives 2. The widgets below differ
    // only between level 2 and the rest.
    const int level = index_level <= 0 ? 0 : index_level >= 2 ? 2 : 1;
    // Every level keeps the back button: on the mode page it is the way out to the mode chooser
    // (while the season opens normal mode; the lobby ignores it otherwise).
    SetShown(BTN_Back, true);
    SetShown(TXT_SeasonName, level == 2);
    if (Social_Box) Social_Box->SetActive(level != 2);
    SetShown(BTN_Withdraw, level == 2);
    SetShown(BTN_CustomerCare, level != 2);
    // Must stay last, because the level rules above may just have shown these: at level 0 the
    // social box goes on and then off again, at level 2 the withdraw button does.
    if (Global::UserStatus == 6) {
        if (Social_Box) Social_Box->SetActive(false);
        SetShown(BTN_Withdraw, false);
    }
}

void MG_SeasonBottom::Start() {
    Bind(*this, BTN_Back, [] { MainScene(&Main_SeasonController::GoToHome); });
    BindWithdraw(*this, BTN_Withdraw);
}
