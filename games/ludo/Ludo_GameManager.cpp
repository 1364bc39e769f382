/*
 * Creates the shared match state on first use and resets its start flags between games.
 */
#include "games/ludo/Ludo_GameManager.h"

namespace LUDO {

Ludo_GameManager& Ludo_GameManager::Instance() {
    static Ludo_GameManager instance;
    return instance;
}

void Ludo_GameManager::resetAllData() {
    stopTimer = false;
    gameStarted = false;
    readyPlayersCount = 1;
    gamePause = false;
}

}  // namespace LUDO
