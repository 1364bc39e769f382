/*
 * Turns a press of the roll button or a shake of the device into one roll. Online, Roll_Dices only
 * sends a request, and the dice move later when the server's reply calls Roll. In practice it
 * draws both dice itself, calls Roll and then gives the same faces to the match. Either way the
 * button is hidden afterwards.
 */
#include "games/dice/Dice_GameDiceController.h"

#include <random>

#include "core/Global.h"
#include "games/dice/DeterministicDiceRoller.h"
#include "games/dice/Dice_GameController.h"
#include "games/dice/Dice_GameRealTimeManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/input/Input.h"

namespace DICE {

void Dice_GameDiceController::Roll_Dices() {
    Dice_GameController* match = Dice_GameController::Instance.get();
    if (!match || !match->isActive_Roll) return;
    // A hidden button refuses the roll, so a shake that lasts several frames rolls once.
    if (!match->BTN_ROLL || !match->BTN_ROLL->gameObject().activeInHierarchy()) return;
    if (Global::IsMultiMode) {
        if (Dice_GameRealTimeManager::Instance) Dice_GameRealTimeManager::Instance->Send_Roll();
    } else {
        static std::mt19937 random{std::random_device{}()};
        // Both bounds are included, so 0 to 5 plus one gives faces 1 to 6.
        std::uniform_int_distribution<int> die(0, 5);
        const int a = die(random), b = die(random);
        Roll(a + 1, b + 1);
        match->PracticeUserRoll({a + 1, b + 1});
    }
    match->BTN_ROLL->gameObject().SetActive(false);
    match->IsSoundOn = true;
}

void Dice_GameDiceController::Roll(int val_1, int val_2) {
    Dice_GameController* match = Dice_GameController::Instance.get();
    if (!match) return;
    if (DeterministicDiceRoller* roller = match->deterministicDiceRoller) {
        if (roller->wantedRoll.size() < 2) roller->wantedRoll.resize(2, 1);
        roller->wantedRoll[0] = val_1;
        roller->wantedRoll[1] = val_2;
        roller->rollDice = true;
    }
    match->Roll_Player(Global::UserId);
}

void Dice_GameShakeDetector::Update() {
    const engine::Vector3 a = engine::Input::acceleration();
    // Squared lengths are compared, so 5 means about 2.24 g; a device at rest reads about 1.
    if (a.x * a.x + a.y * a.y + a.z * a.z < kShakeThreshold) return;
    if (Dice_GameDiceController::Instance) Dice_GameDiceController::Instance->Roll_Dices();
}

}  // namespace DICE
