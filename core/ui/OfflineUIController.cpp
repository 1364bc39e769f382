/*
 * Reads the game mode on enabling only, so a later change shows at the next enabling.
 */
#include "core/ui/OfflineUIController.h"

#include "core/Global.h"

void OfflineUIController::OnEnable() {
    const bool championship = Global::GameMode == GAME_MODE::CHAMPIONSHIP;
    if (Panel_Normal) Panel_Normal->SetActive(!championship);
    if (Panel_Competition) Panel_Competition->SetActive(championship);
}
