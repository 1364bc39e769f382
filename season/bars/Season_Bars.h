#pragma once

// The championship home's bars. The top bar shows the nickname, avatar, online dot and both
// balances (gliding to a changed balance) and reloads the season player data on refresh; the
// bottom bar fits the page: the back button, the season name, the social links, customer care
// and withdraw, by level (0 mode page, 1 ranking page, 2 games page).

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"

class Season_Top : public engine::Component {
public:
    engine::Ref<engine::ui::Text> TXT_NickName, TXT_Coins, TXT_Cash, TXT_SeasonName;
    engine::Ref<engine::ui::Image> IMG_USER, IMG_Status;
    engine::Ref<engine::ui::Button> BTN_Setting, BTN_Refresh;
    engine::Ref<engine::GameObject> OBJ_RefreshSpin;  // the refresh button's spinning mark
    double tmpRealCoins = 0;
    double tmpKZCoins = 0;

    void Start() override;
    void Update() override;
    void Show_Other(bool isAll);
    void Click_Refresh();
};

class Season_Bottom : public engine::Component {
public:
    engine::Ref<engine::ui::Button> BTN_Back, BTN_Facebook, BTN_Instagram, BTN_Twitter, BTN_Invite, BTN_CustomerCare,
        BTN_Withdraw;
    engine::Ref<engine::ui::Text> TXT_SeasonName;
    engine::Ref<engine::GameObject> Wuzo_Points, Social_Box;

    void Start() override;
    void Show_Other(int index_level);
};
