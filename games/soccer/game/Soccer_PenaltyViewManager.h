#pragma once

// The penalty panel of the shoot-out: who attacks and who keeps, the keeper's confirm button,
// and a row of kick marks for each side (three kicks, then only the latest round's kick in
// sudden death). The stopping rule itself is the rules module's.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"

namespace SOCCER {

class Soccer_PenaltyViewManager : public engine::Component {
public:
    // The owner's row and the other side's: item 0 holds the side's goals, items 1 to 3 the marks.
    std::vector<engine::GameObject*> ResultItemList_A, ResultItemList_B;
    engine::GameObject* Panel_GoalKeeper = nullptr;
    engine::ui::Button* BTN_Confirm_A = nullptr;
    engine::ui::Button* BTN_Confirm_B = nullptr;
    engine::GameObject* TXT_Attacker = nullptr;

    std::vector<engine::GameObject*> ResultItemList_My, ResultItemList_Opponent;
    engine::ui::Button* BTN_Confirm_My = nullptr;
    engine::ui::Button* BTN_Confirm_Opponent = nullptr;

    void Format_Components();
    void Set_Turn();
    void Set_GoalKeeper_Pos();
    void Get_GoalKepper_Pos();
    void show_Result();
};

}  // namespace SOCCER
