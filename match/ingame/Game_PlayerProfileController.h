#pragma once

// The profile a tap on a player's avatar opens over the table: the picture and nickname as
// the table shows them, the player's total winnings from the backend, and a button to add
// the player as a friend, disabled when already a friend and in practice. The profile is
// refilled by each Set_Properties; a reply that arrives after a refill still applies.

#include <string>

#include "platform/backend/Client.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"

class Game_PlayerProfileController : public engine::Component {
public:
    std::string PLAYER_ID;

    // Set in the scene.
    engine::Ref<engine::ui::Image> IMG_PIC;
    engine::Ref<engine::ui::Text> TXT_Name;
    engine::Ref<engine::ui::Text> TXT_TotalWinning;
    engine::Ref<engine::ui::Button> BTN_AddFriend;
    engine::Ref<engine::ui::Button> BTN_Report;
    engine::Ref<engine::GameObject> Panel_Report;

    void Awake() override;

    void Set_Properties(const engine::ui::Sprite& sprite, const std::string& nickName, const std::string& playerID);
    void getPlayerData(const std::string& playerid);
    void getFriends();
    void Add_Friend();
    void Report();

private:
    void OnPlayerData(const backend::Reply& reply);
    void OnFriends(const backend::Reply& reply);
};
