#pragma once

// One player's tile at the Dice table: the round's score, the rolling mark, the crown of a
// place won and the connection marks. A tile belongs to the player at its index of
// Global.PlayerIdList.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/Graphic.h"

namespace DICE {

class Dice_GamePlayerItem : public engine::Component {
public:
    std::string ID;
    int SCORE = 0;
    bool IsRoll = false;
    bool Active = true;

    engine::ui::Text* TXT_SCORE = nullptr;
    engine::GameObject* OBJ_Roll = nullptr;
    engine::ui::Image* IMG_Crown = nullptr;
    engine::GameObject* OBJ_Reconnect = nullptr;
    engine::GameObject* OBJ_Disconnect = nullptr;
    engine::GameObject* ChatBubble = nullptr;
    engine::ui::Image* Background = nullptr;
    // The place whose crown the tile shows (0 = 1st), -1 for none.
    int crownPlace = -1;

    void format_item(bool isBegin);
    void PlayerRoll();
    void PlayerSetScore(int score);
    engine::Routine PlayerSetOnlineScore(float delay, int score);
    engine::Routine PlayerSetOfflineScore(float delay, int score);
    void PlayerSetWinner(int place);
    void PlayerDisconnected();
    void PlayerConnected();
};

}  // namespace DICE
