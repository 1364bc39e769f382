#pragma once

// The one Ludo match state of the run: players, turn flags and tuning values that the
// pre-game screens, the table, the turn flow, the bots and the real-time client share. A plain
// object made on first use; main thread only.

#include <cstdint>
#include <memory>
#include <vector>

namespace LUDO {

class Ludo_PlayerObject;  // the table's player record

class Ludo_GameManager {
public:
    static Ludo_GameManager& Instance();

    std::vector<std::shared_ptr<Ludo_PlayerObject>> playerObjects;
    std::shared_ptr<Ludo_PlayerObject> currentPlayer;
    std::int32_t myPlayerIndex = 0;
    std::int32_t firstPlayerInGame = 0;
    std::int32_t requiredPlayers = 4;
    float playerTime = 20;
    std::vector<float> botDelays{1, 1, 1, 1, 1, 1};
    bool gameStarted = false;
    bool isMyTurn = false;
    bool isMyAuto = false;
    bool diceShot = false;
    bool gamePause = false;
    bool stopTimer = false;
    std::int32_t payoutCoins = 15'000'000;
    std::int32_t readyPlayersCount = 1;

    // Before each game: only the start flags; players, seat index and tuning stay.
    void resetAllData();

private:
    Ludo_GameManager() = default;
};

}  // namespace LUDO
