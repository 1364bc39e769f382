#pragma once

// The championship bars. The top bars show the nickname, avatar, online dot and both balances
// (gliding to a changed balance): the lobby's reloads the season player data on refresh, the
// main scene's the player record. The lobby's bottom bar fits the page: the back button, the
// season name, the social links, customer care and withdraw, by level (0 mode page, 1 ranking
// page, 2 games page); the main scene's has back and withdraw only.

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"

// What both championship top bars share: their widgets, the shown balances and the frame work.
class Season_TopBar : public engine::Component {
public:
    engine::Ref<engine::ui::Text> TXT_NickName, TXT_Coins, TXT_Cash;
    engine::Ref<engine::ui::Image> IMG_USER, IMG_Status;
    engine::Ref<engine::ui::Button> BTN_Setting, BTN_Refresh;
    engine::Ref<engine::GameObject> OBJ_RefreshSpin;  // the refresh button's spinning mark
    double tmpRealCoins = 0;
    double tmpKZCoins = 0;

    void Update() override;

protected:
    // The labels, shown balances and avatar as the bar first shows them.
    void Fill();
};

class Season_Top : public Season_TopBar {
public:
    engine::Ref<engine::ui::Text> TXT_SeasonName;

    void Start() override;
    void Show_Other(bool isAll);
    void Click_Refresh();
};

class MG_SessonTop : public Season_TopBar {
public:
    // A new bar comes with every load of the main scene, so its Start reports the scene.
    void Start() override;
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

class MG_SeasonBottom : public engine::Component {
public:
    engine::Ref<engine::GameObject> WP;
    engine::Ref<engine::ui::Button> BTN_Back, BTN_Withdraw;

    void Start() override;
};
