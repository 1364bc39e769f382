/*
 * Shows how the match ended for the user. Show_Win and Show_Lose raise the result flag, wait, play
 * their sound and then branch: a cup game goes to the tournament methods, any other game to the
 * win or loss screen with its prizes.
 */
#include "games/dice/Dice_GameResults.h"

#include "core/CommonSoundManager.h"
#include "core/Global.h"
#include "core/LoadSceneManager.h"
#include "games/dice/Dice_GameController.h"
#include "games/dice/Dice_GameViews.h"
#include "match/contexts/Global_Dice.h"

namespace DICE {
namespace {

// The player count alone tells a cup from an ordinary game.
bool IsCupGame() { return Global::MaxPlayers == 80 || Global::MaxPlayers == 16; }

void PlaySound(const std::vector<std::shared_ptr<engine::audio::AudioClip>>& clips, std::size_t index) {
    // A missing clip or sound manager means silence, and the result screen still follows.
    if (index < clips.size() && clips[index] && CommonSoundManager::Instance)
        CommonSoundManager::Instance->Play_Effect({clips[index]}, false);
}

std::vector<int> Prizes() {
    const auto p = getPrize();
    return {p.begin(), p.end()};
}

}  // namespace

engine::Routine Dice_GameViewManager_WinLose::Show_Win(int win_index) {
    // Set before the wait, so checks made during these 3 seconds already see a result.
    IsExistResult = true;
    co_await engine::WaitForSeconds{3};
    PlaySound(AudioClipList, 0);
    const std::vector<int> prizes = Prizes();
    // Places count from 1, so 2 reads prizes[1]; anything outside 1 to 3 pays 0.
    const int prize = win_index >= 1 && win_index <= 3 ? prizes[static_cast<std::size_t>(win_index - 1)] : 0;
    if (IsCupGame()) {
        Show_Win_Tournament();
    } else if (Dice_GameViewManager::Instance) {
        Dice_GameViewManager::Instance->Show_WIN(prize);
    }
}

engine::Routine Dice_GameViewManager_WinLose::Show_Lose() {
    IsExistResult = true;
    co_await engine::WaitForSeconds{7};
    PlaySound(AudioClipList, 1);
    if (IsCupGame()) {
        Show_Lose_Tournament();
    } else if (Dice_GameViewManager::Instance && Dice_GameController::Instance) {
        Dice_GameViewManager::Instance->Show_LOST(Dice_GameController::Instance->Winner_List, Prizes());
    }
}

void Dice_GameViewManager_WinLose::Show_Win_Tournament() {
    if (Dice_GameViewManager::Instance) Dice_GameViewManager::Instance->Show_UpdateRound(true);
    if (LoadSceneManager::Instance) LoadSceneManager::Instance->LoadTournamentScene();
}

void Dice_GameViewManager_WinLose::Show_Lose_Tournament() {
    // Before round 3 a loser gets the loss screen with no winners or prizes; from round 3 on, the
    // round result and the return to the tournament scene.
    if (Global_Dice::TOURNAMENT_Round < 3) {
        if (Dice_GameViewManager::Instance) Dice_GameViewManager::Instance->Show_LOST({}, {});
        return;
    }
    if (Dice_GameViewManager::Instance) Dice_GameViewManager::Instance->Show_UpdateRound(false);
    if (LoadSceneManager::Instance) LoadSceneManager::Instance->LoadTournamentScene();
}

}  // namespace DICE
