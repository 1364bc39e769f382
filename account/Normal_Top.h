#pragma once

// The header bar of the normal-mode lobby pages: nickname, avatar, online dot and the two
// balances, which glide toward a changed balance. It reaches the page controller of its scene
// only by method name on its parent ("Show_Setting", "Show_Profile"), so one bar serves the
// home scene and every match scene.

#include <functional>
#include <string>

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

// What every lobby top bar does each frame, on whichever of its widgets the scene gave it.
void ShowOnlineDot(const engine::Ref<engine::ui::Image>& dot);
void GlideBalances(double& shownCash, double& shownCoins, const engine::Ref<engine::ui::Text>& cash,
                   const engine::Ref<engine::ui::Text>& coins);
// The player's own avatar once the avatar cache holds it (asking the cache for it first); it
// becomes Global::UserSprite too.
void ShowOwnAvatar(const engine::Ref<engine::ui::Image>& avatar);

// Reloads the player record with the refresh mark spinning until the reply; then(ok) runs after
// the mark stops, while the bar lives. A blocked account leaves the scene without a reply.
void ReloadPlayerRecord(engine::Component& bar, engine::Ref<engine::GameObject> spin, std::function<void(bool)> then = {});
}  // namespace account
