#pragma once

// When the user takes a place or the match ends without one: the win screen 3 seconds later,
// the loss screen 7 seconds later, or in a cup's group game the round result and the way back
// to the cup.

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/Routine.h"

namespace DICE {

class Dice_GameViewManager_WinLose : public engine::Component {
public:
    static inline engine::Ref<Dice_GameViewManager_WinLose> Instance;

    std::vector<std::shared_ptr<engine::audio::AudioClip>> AudioClipList;  // win, loss
    bool IsExistResult = false;

    void Awake() override { Instance = this; }

    engine::Routine Show_Win(int win_index);
    engine::Routine Show_Lose();
    void Show_Win_Tournament();
    void Show_Lose_Tournament();
};

}  // namespace DICE
