#pragma once

// One player's badge on the Soccer bar: picture, name ("CPU" for the computer), the turn-clock
// fill, the goals, the connection line and the chat bubble. A badge marked Disconnected stays
// so: a player who has left never pauses the match again.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Graphic.h"

class Game_ChatItem;

namespace SOCCER {

class Soccer_PlayerAvartarController : public engine::Component {
public:
    engine::ui::Image* IMG_Avatar = nullptr;
    engine::ui::Image* IMG_Timer = nullptr;
    engine::ui::Text* TXT_Name = nullptr;
    engine::ui::Text* TXT_Status = nullptr;
    engine::GameObject* IMG_Status_Load = nullptr;
    engine::ui::Text* TXT_Score = nullptr;
    Game_ChatItem* ChatItem = nullptr;
    bool IsActive = true;
    std::string ID;

    void Update() override;
    void Connected();
    void Reconnecting();
    void Disconnected();
    void Show_Message(const std::string& text);
};

}  // namespace SOCCER
