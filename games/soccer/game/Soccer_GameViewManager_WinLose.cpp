/*
 * Presents the end of a match after a pause: a sound, then either a plain win or loss panel or the
 * cup-round panel followed by the cup scene. Show_Win and Show_Lose are routines that mark the
 * result first, wait, and then choose by match size and round.
 */
#include "games/soccer/game/Soccer_GameViewManager_WinLose.h"

#include "core/CommonSoundManager.h"
#include "core/Global.h"
#include "core/LoadSceneManager.h"
#include "match/contexts/Global_Soccer.h"
#include "platform/engine/Log.h"

namespace SOCCER {

void Soccer_GameViewManager_WinLose::Awake() { Instance = this; }

void Soccer_GameViewManager_WinLose::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

// A missing clip, an index past the list or an absent sound manager just means silence; the panel
// still follows.
void Soccer_GameViewManager_WinLose::PlayClip(std::size_t index) {
    if (index < AudioClipList.size() && AudioClipList[index] && CommonSoundManager::Instance)
        CommonSoundManager::Instance->Play_Effect({AudioClipList[index]}, false);
}

void Soccer_GameViewManager_WinLose::ShowRound(bool won) {
    if (Panel_UpdateTournament) {
        Panel_UpdateTournament->SetActive(true);
        if (auto* view = Panel_UpdateTournament->GetChild(1)) view->SetActive(won);
        if (auto* view = Panel_UpdateTournament->GetChild(2)) view->SetActive(!won);
    }
    if (LoadSceneManager::Instance) LoadSceneManager::Instance->LoadTournamentScene();
}

engine::Routine Soccer_GameViewManager_WinLose::Show_Win() {
    // Set before the wait, so code that reads the flag already sees a result during the pause.
    IsExistResult = true;
    co_await engine::WaitForSeconds{kWinWait};
    PlayClip(0);
    if (Global::MaxPlayers == kCupPlayers) {
        ShowRound(true);
        co_return;
    }
    if (Panel_WIN) Panel_WIN->SetActive(true);
}

engine::Routine Soccer_GameViewManager_WinLose::Show_Lose(std::string) {
    engine::Logger("SOCCER").Info("~~~~~~Show_Lose~~~~~");
    IsExistResult = true;
    co_await engine::WaitForSeconds{kLoseWait};
    PlayClip(1);
    // A cup loss takes the round panel from round 3 on; in rounds 1 and 2 it falls through to the
    // ordinary loss panel.
    if (Global::MaxPlayers == kCupPlayers && Global_Soccer::TOURNAMENT_Round >= 3) {
        ShowRound(false);
        co_return;
    }
    if (Panel_LOSE) Panel_LOSE->SetActive(true);
}

}  // namespace SOCCER
