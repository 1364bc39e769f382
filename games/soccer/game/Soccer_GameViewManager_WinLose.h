#pragma once

// Soccer's own result panels: the win and the loss panel of a normal match, and the cup-round
// panel that hands a cup player back to the cup scene. The first result taken is the only one.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/audio/AudioClip.h"

namespace SOCCER {

class Soccer_GameViewManager_WinLose : public engine::Component {
public:
    static inline engine::Ref<Soccer_GameViewManager_WinLose> Instance;
    // Game seconds before each panel shows.
    static constexpr float kWinWait = 3, kLoseWait = 7;
    // The Soccer cup's size.
    static constexpr int kCupPlayers = 8;

    engine::GameObject* Panel_WIN = nullptr;
    engine::GameObject* Panel_LOSE = nullptr;
    // Child 1 the won-round view, child 2 the lost-round view.
    engine::GameObject* Panel_UpdateTournament = nullptr;
    std::vector<std::shared_ptr<engine::audio::AudioClip>> AudioClipList;
    bool IsExistResult = false;

    void Awake() override;
    void OnDestroy() override;

    engine::Routine Show_Win();
    engine::Routine Show_Lose(std::string winner_id);

private:
    void ShowRound(bool won);
    void PlayClip(std::size_t index);
};

}  // namespace SOCCER
