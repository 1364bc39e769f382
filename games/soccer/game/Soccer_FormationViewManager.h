#pragma once

// The formation picker: one item per kick-off formation, the chosen one ticked. Saving stores
// the choice for the next kick-off placement and, during an online match, tells the other
// player.

#include <vector>

#include "games/soccer/rules/SoccerTypes.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace SOCCER {

class Soccer_FormationViewManager : public engine::Component {
public:
    std::vector<engine::GameObject*> FormationOBJList;
    std::vector<GAME_FORMATION> FormationList;
    int formation_index = 0;

    void OnEnable() override;
    void Click_Formation(int index);
    void Click_Save();
};

}  // namespace SOCCER
