#pragma once

// The header bar of the normal-mode lobby pages: nickname, avatar, online dot and the two
// balances, which glide toward a changed balance. It reaches the page controller of its scene
// only by method name on its parent ("Show_Setting", "Show_Profile"), so one bar serves the
// home scene and every match scene.

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"

class Normal_Top : public engine::Component {
public:
    // Set in the scene.
    engine::Ref<engine::ui::Image> IMG_USER;
    engine::Ref<engine::ui::Text> TXT_USERName;
    engine::Ref<engine::ui::Image> IMG_Status;
    engine::Ref<engine::ui::Button> BTN_User;
    engine::Ref<engine::ui::Button> BTN_Setting;
    engine::Ref<engine::ui::Button> BTN_Refresh;
    engine::Ref<engine::GameObject> OBJ_RefreshSpin;  // the refresh button's spinning mark
    engine::Ref<engine::ui::Text> TXT_Balance_Cash;
    engine::Ref<engine::ui::Text> TXT_Balance_Coin;

    double tmpRealCoins = 0;
    double tmpKZCoins = 0;

    void Start() override;
    void OnEnable() override { Show(); }
    void Update() override;

    void Show();
    void Show_Status();
    void Show_Balance();
    void Show_Image();
    void Click_Refresh() { SetProperties(); }
    void SetProperties();
    void Click_Setting();
    void Click_Profile();

private:
    void OpenProfileWithoutNickname();

    bool profilePending_ = false;
};

namespace account {
// The lobby bars' balance texts: "###,###,##0", cash with "₦" in front.
std::string CashText(double cash);
std::string CoinText(double coins);
}  // namespace account
