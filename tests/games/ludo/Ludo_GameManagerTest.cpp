/*
 * Checks the starting values of the single shared Ludo state and what a reset leaves alone. Both
 * tests use the same instance and the second leaves its changes behind, so the initial values have
 * to be read first.
 */
#include <gtest/gtest.h>

#include "games/ludo/Ludo_GameManager.h"

namespace {

using LUDO::Ludo_GameManager;

TEST(Ludo_GameManagerTest, OneInstanceWithItsInitialValues) {
    Ludo_GameManager& state = Ludo_GameManager::Instance();
    EXPECT_EQ(&state, &Ludo_GameManager::Instance());
    EXPECT_EQ(state.requiredPlayers, 4);
    EXPECT_FLOAT_EQ(state.playerTime, 20);
    EXPECT_EQ(state.botDelays, (std::vector<float>{1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(state.payoutCoins, 15000000);
    EXPECT_EQ(state.readyPlayersCount, 1);
    EXPECT_FALSE(state.gameStarted);
}

TEST(Ludo_GameManagerTest, ResetClearsOnlyTheStartFlags) {
    Ludo_GameManager& state = Ludo_GameManager::Instance();
    // Everything is moved off its initial value first, so a field that resetAllData touches can be
    // told from one it keeps, such as playerTime staying 15 instead of returning to 20.
    state.gameStarted = state.stopTimer = state.gamePause = state.isMyTurn = state.diceShot = true;
    state.readyPlayersCount = 4;
    state.myPlayerIndex = 2;
    state.playerTime = 15;
    state.botDelays = {2};
    state.playerObjects.resize(3);
    state.resetAllData();
    EXPECT_FALSE(state.gameStarted);
    EXPECT_FALSE(state.stopTimer);
    EXPECT_FALSE(state.gamePause);
    EXPECT_EQ(state.readyPlayersCount, 1);
    EXPECT_TRUE(state.isMyTurn);
    EXPECT_TRUE(state.diceShot);
    EXPECT_EQ(state.myPlayerIndex, 2);
    EXPECT_FLOAT_EQ(state.playerTime, 15);
    EXPECT_EQ(state.botDelays, std::vector<float>{2});
    EXPECT_EQ(state.playerObjects.size(), 3u);
}

}  // namespace
