#pragma once

// The bottom bar of the normal home: the back button, the home's only way back, and the links to
// the app's social pages, which a bot account does not see.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Selectable.h"

class Normal_Bottom : public engine::Component {
public:
    // Set in the scene; the three social buttons sit under OBJ_Social.
    engine::Ref<engine::ui::Button> BTN_Back;
    engine::Ref<engine::ui::Button> BTN_Facebook;
    engine::Ref<engine::ui::Button> BTN_Instagram;
    engine::Ref<engine::ui::Button> BTN_Twitter;
    engine::Ref<engine::GameObject> OBJ_Social;

    void Start() override;

    void Click_Back();
    void Click_Facebook() { Open_WebBrowser(Global_URL(0)); }
    void Click_Instagram() { Open_WebBrowser(Global_URL(1)); }
    void Click_Twitter() { Open_WebBrowser(Global_URL(2)); }
    static void Open_WebBrowser(const std::string& url);
    // In the shared web view on a phone, in the system browser elsewhere; nothing for "".
    static void Open_WebView(const std::string& url);

private:
    static const std::string& Global_URL(int which);
};
