/*
 * Turns a press, drag and release on a disc into calls on the running match: the press arms the
 * gesture, the drag moves the keeper or the aim, and the release tries the shot. Turn and phase
 * are asked again at each step, because either can change while the pointer is down.
 */
#include "games/soccer/game/playerController.h"

#include "games/soccer/game/Soccer_GameManager.h"
#include "games/soccer/game/Soccer_PitchView.h"

namespace SOCCER {

void playerController::OnPointerDown(engine::ui::PointerEventData&) { pressed_ = true; }

void playerController::OnDrag(engine::ui::PointerEventData& data) {
    Soccer_GameManager* match = Soccer_GameManager::_instance.get();
    if (!pressed_ || !match || !view) return;
    const Vec3 pointer = view->ToWorld(data.position);
    if (match->IsKeeping() && unitIndex == 1) return match->DragKeeper(pointer.y);
    if (match->IsMyTurn() && match->CanShoot()) match->Aim(unitIndex, pointer, true);
}

void playerController::OnPointerUp(engine::ui::PointerEventData& data) {
    Soccer_GameManager* match = Soccer_GameManager::_instance.get();
    if (!pressed_ || !match || !view) return;
    pressed_ = false;
    if (!match->IsMyTurn() || !match->CanShoot()) return;
    const Vec3 pointer = view->ToWorld(data.position);
    // A pull too short for a shot only takes the arrow away.
    if (!match->Shoot(unitIndex, pointer - match->MyDisc(unitIndex - 1))) match->ClearAim();
}

}  // namespace SOCCER
