#pragma once

// The two button pages of the normal home: the mode page's menu (Normal_Home_Modes) and the
// game picker (Normal_Home_Games). Both carry the buy-coins and withdraw buttons, hidden for a
// bot account (status 6), and the championship badge's two looks.

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Selectable.h"

// What both pages share.
class Normal_Home_Page : public engine::Component {
public:
    // Set in the scene.
    engine::Ref<engine::ui::Button> BTN_BuyCoins;
    engine::Ref<engine::ui::Button> BTN_Withdraw;
    engine::Ref<engine::GameObject> OFF_Season;
    engine::Ref<engine::GameObject> ON_Season;

    void Show();
    void Click_BuyCoins();
    // The withdraw page of the product site.
    void Click_Withdraw();

protected:
    template <class Page>
    void Bind(const engine::Ref<engine::ui::Button>& button, void (Page::*action)()) {
        if (button) button->onClick.AddListener(engine::ui::OwnedBy(*this), [this, action] { (static_cast<Page*>(this)->*action)(); });
    }
    void BindMoneyButtons();
};

class Normal_Home_Modes final : public Normal_Home_Page {
public:
    engine::Ref<engine::ui::Button> BTN_Games;
    engine::Ref<engine::ui::Button> BTN_Profile;
    engine::Ref<engine::ui::Button> BTN_Help;
    engine::Ref<engine::ui::Button> BTN_More;

    void Start() override;

    void Click_Games();
    void Click_Profile();
    // The help entries live on the settings page.
    void Click_Help();
    void Click_More();
};

class Normal_Home_Games final : public Normal_Home_Page {
public:
    engine::Ref<engine::ui::Button> BTN_Whot;
    engine::Ref<engine::ui::Button> BTN_Ludo;
    engine::Ref<engine::ui::Button> BTN_Dice;
    engine::Ref<engine::ui::Button> BTN_Snooker;
    engine::Ref<engine::ui::Button> BTN_Soccer;
    engine::Ref<engine::ui::Button> BTN_Draughts;

    void Start() override;

    void Click_WHOT();
    void Click_LUDO();
    void Click_Dice();
    void Click_SNOOKER();
    void Click_SOCCER();
    // No Draughts game exists: the button does nothing.
    void Click_DRAUGHTS() {}
};
