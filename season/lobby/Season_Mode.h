#pragma once

// The championship home's mode page: its buttons lead to the lobby's pages. A player with
// user status 6 has no help tour, buy-coins or withdraw button: the first button opens the
// more page instead.

#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"

class Season_Mode : public engine::Component {
public:
    // Set in the scene.
    std::array<engine::ui::Sprite, 2> Sprites_FirstBTN;
    engine::Ref<engine::ui::Button> BTN_First, BTN_Games, BTN_Ranking, BTN_Profile, BTN_More, BTN_BuyCoins, BTN_Withdraw;

    void Start() override;
};
