#pragma once

// One row of the friend page: the player's avatar and nickname from the caches, the online
// mark, add or remove, a buzz for an offline friend (locked for 120 seconds after one), and
// the toggle that chooses an online friend for the challenge.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"

class Normal_Main_FriendItem : public engine::Component {
public:
    // How long a buzz locks the button, in whole seconds.
    static constexpr std::int64_t kBuzzLockSeconds = 120;

    // Set by the row template.
    engine::Ref<engine::ui::Image> IMG_PIC;
    engine::Ref<engine::ui::Text> TXT_NAME;
    engine::Ref<engine::GameObject> IMG_Online;
    engine::Ref<engine::GameObject> IMG_Offline;
    engine::Ref<engine::ui::Button> BTN_Add;
    engine::Ref<engine::ui::Button> BTN_Remove;
    engine::Ref<engine::ui::Button> BTN_Buzz;
    engine::Ref<engine::ui::Toggle> Toggle_Select;

    std::string PLAYERID;
    bool IsOnline = false;

    void Start() override;
    void Update() override;

    void Set_Properties(const std::string& playerID, const std::string& nickName, bool playerOnline, bool isSelected);
    void Click_Add();
    void Click_Remove();
    void Click_Buzz();
};
