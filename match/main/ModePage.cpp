/*
 * Wires the mode menu's buttons and runs the rules panel. Most menu buttons forward to a page
 * method of Normal_Main_Controller, while the others open web pages. The rules panel reads its
 * saved choice when it starts and writes it when it closes.
 */
#include "match/main/ModePage.h"

#include "core/Global.h"
#include "core/ShellCalls.h"
#include "match/main/Normal_Main_Controller.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/webview/Browser.h"

namespace {

void Bind(const engine::Ref<engine::ui::Button>& button, const engine::Component& owner, std::function<void()> action) {
    if (button) button->onClick.AddListener(engine::ui::OwnedBy(owner), std::move(action));
}

// The controller is looked up at the click, not at binding, so a button does nothing while there
// is no instance.
void Controller(void (Normal_Main_Controller::*page)()) {
    if (Normal_Main_Controller::Instance) (Normal_Main_Controller::Instance.get()->*page)();
}

}  // namespace

void Normal_Main_Mode::Start() {
    using C = Normal_Main_Controller;
    Bind(BTN_Play, *this, [] { Controller(&C::Show_Players); });
    Bind(BTN_Practice, *this, [] { Controller(&C::Show_Practice); });
    Bind(BTN_Friend, *this, [] { Controller(&C::Show_Friends); });
    Bind(BTN_Rule, *this, [] { Controller(&C::Show_Rule); });
    Bind(BTN_Profile, *this, [] { Controller(&C::Show_Profile); });
    Bind(BTN_More, *this, [] { Controller(&C::Show_More); });
    Bind(BTN_BuyCoins, *this, [] { Controller(&C::Show_BuyCoins); });
    Bind(BTN_Withdraw, *this, [] { shell::OpenSitePage("/withdraw"); });
    Bind(BTN_FB, *this, [this] { Open_WebBrowser(Global::URL_Facebook); });
    Bind(BTN_INSTAGRAM, *this, [this] { Open_WebBrowser(Global::URL_Instagram); });
    Bind(BTN_TWITTER, *this, [this] { Open_WebBrowser(Global::URL_Twitter); });
    // Everything below applies to status 6 alone, so bindings meant for all players belong above
    // this line.
    if (Global::UserStatus != 6) return;
    for (auto* button : {&BTN_BuyCoins, &BTN_Withdraw}) if (*button) (*button)->gameObject().SetActive(false);
    // The social buttons share one row.
    if (BTN_FB && BTN_FB->transform().parent()) BTN_FB->transform().parent()->gameObject().SetActive(false);
}

void Normal_Main_Mode::Open_WebBrowser(const std::string& url) { webview::Browser::Open(url); }

void Normal_Main_Rule::Start() {
    if (BTN_Close) BTN_Close->onClick.AddListener(engine::ui::OwnedBy(*this), [this] { Click_Close(); });
    // A missing key counts as 1, so the panel shows until the player opts out. Ticking the toggle
    // stores 0, and the next start reads 0 and hides the panel.
    const bool show = engine::PlayerPrefs::GetInt(key_rule, 1) == 1;
    // Set without notifying, so that restoring the saved state does not run the toggle's listeners
    // as a click would.
    if (Toggle_Again) Toggle_Again->SetIsOnWithoutNotify(!show);
    if (!show) gameObject().SetActive(false);
}

void Normal_Main_Rule::Click_Close() {
    // Without a toggle in the scene this stores 1, and the panel keeps showing.
    engine::PlayerPrefs::SetInt(key_rule, Toggle_Again && Toggle_Again->isOn() ? 0 : 1);
    gameObject().SetActive(false);
}
