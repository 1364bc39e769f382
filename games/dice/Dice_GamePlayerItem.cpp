/*
 * Keeps one tile's score, rolling mark, crown and connection marks in step with the match. Scores
 * all pass through PlayerSetScore, at once or after a delay, and it reports each one back to the
 * table. A SCORE of 0 stands for no score yet.
 */
#include "games/dice/Dice_GamePlayerItem.h"

#include "games/dice/Dice_GameController.h"
#include "games/dice/rules/DiceRolls.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"


namespace DICE {
namespace {

void Show(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

// With false only the round's score is cleared; true also clears the crown and the connection
// marks for a new match.
void Dice_GamePlayerItem::format_item(bool isBegin) {
    IsRoll = false;
    SCORE = 0;
    if (TXT_SCORE) TXT_SCORE->text = "0";
    if (!isBegin) return;
    Active = true;
    crownPlace = -1;
    if (IMG_Crown) IMG_Crown->gameObject().SetActive(false);
    Show(OBJ_Reconnect, false);
    Show(OBJ_Disconnect, false);
}

void Dice_GamePlayerItem::PlayerRoll() {
    IsRoll = true;
    // A score already on the tile keeps the rolling mark from covering it.
    if (SCORE == 0) Show(OBJ_Roll, true);
}

void Dice_GamePlayerItem::PlayerSetScore(int score) {
    // Both 0 and -1 mean no score and put the tile back to waiting.
    if (score != 0 && score != -1) {
        SCORE = score;
        IsRoll = true;
        Show(OBJ_Roll, false);
    } else {
        SCORE = 0;
        IsRoll = false;
    }
    if (TXT_SCORE) TXT_SCORE->text = std::to_string(SCORE);
    if (Dice_GameController::Instance) Dice_GameController::Instance->ScoreShown(ID, SCORE);
}

engine::Routine Dice_GamePlayerItem::PlayerSetOnlineScore(float delay, int score) {
    co_await engine::WaitForSeconds{delay};
    PlayerSetScore(score);
}

engine::Routine Dice_GamePlayerItem::PlayerSetOfflineScore(float delay, int score) {
    // A player who already holds a place takes no further part, so the tile is left as it is.
    if (Dice_GameController::Instance && Dice_GameController::Instance->IsPlaced(ID)) co_return;
    SCORE = 0;
    if (TXT_SCORE) TXT_SCORE->text = "0";
    IsRoll = false;
    // Only bots are scored from here; a person's tile stays at 0 until the roll.
    if (!IsBot(ID)) co_return;
    co_await engine::WaitForSeconds{delay};
    PlayerSetScore(score);
}

void Dice_GamePlayerItem::PlayerSetWinner(int place) {
    crownPlace = place;
    if (IMG_Crown) IMG_Crown->gameObject().SetActive(place >= 0 && place < 3);
}

void Dice_GamePlayerItem::PlayerDisconnected() {
    Active = false;
    transform().localScale = {0.8f, 0.8f, 0.8f};
    Show(OBJ_Reconnect, false);
    Show(OBJ_Disconnect, true);
    if (auto* group = GetComponent<engine::ui::CanvasGroup>()) group->alpha = 0.5f;
}

void Dice_GamePlayerItem::PlayerConnected() {
    // After PlayerDisconnected the tile ignores reconnects until format_item(true) sets Active
    // again.
    if (!Active) return;
    Show(OBJ_Reconnect, false);
    Show(OBJ_Disconnect, false);
}

}  // namespace DICE
