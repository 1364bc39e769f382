#pragma once

// The two chat panels of the sliders layer: template lines and free text, and emoji. Both
// hand the chosen line to the game being played (InGameFrame::Send_Message), whose
// real-time manager shows it in the user's bubble, closes the panels and sends it.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/InputField.h"

class Game_ChatNormalController : public engine::Component {
public:
    // Set in the scene. The template's first child is the line's label.
    engine::Ref<engine::GameObject> Panel_Content_Templete;
    engine::Prefab Prefab_ChatItem_Templete;
    engine::Ref<engine::ui::InputField> TXT_Input_Message;

    // One button per line of Global.TempleteChatItems as the list is now; not rebuilt later.
    void Start() override;

    void Click_Send();
    void Click_TempleteItem(const std::string& itemstr);
    void Send_Message(const std::string& message);
};

class Game_ChatEmojiController : public engine::Component {
public:
    // Set in the scene: the button at position i sends emoji i.
    engine::Ref<engine::GameObject> Panel_Content_Emoji;

    void Start() override;

    void Click_Emoji(int index);
    void Send_Message(const std::string& message);
};
