/*
 * Connects the bar's buttons to their handlers and opens web addresses. The social handlers pick
 * their address by index from Global at the moment of the tap, so a value set after Start is still
 * used.
 */
#include "account/Normal_Bottom.h"

#include "account/Bind.h"
#include "core/CommonCanvasManager.h"
#include "core/Global.h"
#include "match/home/Normal_Home_Manager.h"
#include "platform/engine/Device.h"
#include "platform/webview/Browser.h"

namespace ui = engine::ui;

void Normal_Bottom::Start() {
    auto bind = [this](const engine::Ref<ui::Button>& button, void (Normal_Bottom::*action)()) { account::Bind(*this, button, action); };
    bind(BTN_Back, &Normal_Bottom::Click_Back);
    bind(BTN_Facebook, &Normal_Bottom::Click_Facebook);
    bind(BTN_Instagram, &Normal_Bottom::Click_Instagram);
    bind(BTN_Twitter, &Normal_Bottom::Click_Twitter);
    if (Global::UserStatus == 6 && OBJ_Social) OBJ_Social->SetActive(false);
}

void Normal_Bottom::Click_Back() {
    if (Normal_Home_Manager::Instance) Normal_Home_Manager::Instance->Back_Page();
}

void Normal_Bottom::Open_WebBrowser(const std::string& url) { webview::Browser::Open(url); }

void Normal_Bottom::Open_WebView(const std::string& url) {
    if (url.empty()) return;
    // A phone on which CommonCanvasManager has no instance uses the system browser too.
    if ((engine::Device::IsAndroid() || engine::Device::IsIPhone()) && CommonCanvasManager::Instance)
        CommonCanvasManager::Instance->CreateWebView(url);
    else
        webview::Browser::Open(url);
}

// The index must be 0, 1 or 2, as the three callers pass. The table holds pointers to the globals,
// so the returned reference stays good after the table is gone.
const std::string& Normal_Bottom::Global_URL(int which) {
    const std::string* urls[] = {&Global::URL_Facebook, &Global::URL_Instagram, &Global::URL_Twitter};
    return *urls[which];
}
