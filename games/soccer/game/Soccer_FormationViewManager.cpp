/*
 * Ticks the stored formation when the picker is enabled, moves the tick on a click and stores the
 * choice in Click_Save. formation_index carries the pick between the two handlers and indexes both
 * lists, so entry i of FormationList must belong to item i of FormationOBJList. A pick that isn't
 * saved leaves Global_Soccer::GameFormation as it was.
 */
#include "games/soccer/game/Soccer_FormationViewManager.h"

#include "core/Global.h"
#include "games/soccer/game/Soccer_GameRealTimeManager.h"
#include "match/contexts/Global_Soccer.h"
#include "platform/engine/ui/Selectable.h"

namespace SOCCER {
namespace {

// An item's toggle is the first child of its first child.
engine::ui::Toggle* ToggleOf(engine::GameObject* item) {
    engine::GameObject* frame = item ? item->GetChild(0) : nullptr;
    engine::GameObject* toggle = frame ? frame->GetChild(0) : nullptr;
    return toggle ? toggle->GetComponent<engine::ui::Toggle>() : nullptr;
}

}  // namespace

void Soccer_FormationViewManager::OnEnable() {
    for (std::size_t i = 0; i < FormationList.size() && i < FormationOBJList.size(); ++i) {
        if (FormationList[i] == Global_Soccer::GameFormation) return Click_Formation(static_cast<int>(i));
    }
}

void Soccer_FormationViewManager::Click_Formation(int index) {
    if (index < 0 || index >= static_cast<int>(FormationOBJList.size())) return;
    // Clearing the items before ticking one leaves at most one tick, and the WithoutNotify setter
    // keeps the toggles' change handlers from running.
    for (engine::GameObject* item : FormationOBJList)
        if (auto* toggle = ToggleOf(item)) toggle->SetIsOnWithoutNotify(false);
    if (auto* toggle = ToggleOf(FormationOBJList[static_cast<std::size_t>(index)])) toggle->SetIsOnWithoutNotify(true);
    formation_index = index;
}

void Soccer_FormationViewManager::Click_Save() {
    if (formation_index < 0 || formation_index >= static_cast<int>(FormationList.size())) return;
    Global_Soccer::GameFormation = FormationList[static_cast<std::size_t>(formation_index)];
    if (Soccer_GameRealTimeManager::Instance && Global::IsMultiMode) Soccer_GameRealTimeManager::Instance->Send_Formation();
}

}  // namespace SOCCER
