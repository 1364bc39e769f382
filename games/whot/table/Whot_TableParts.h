#pragma once

// The Whot table's sound board and its result step.

#include <memory>
#include <string>
#include <vector>

#include "games/whot/rules/Whot_Cards.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"

namespace Whot_Game {

// One call per table event. Calls marked as sequences go through the shared sound manager's
// effect sequence (a later one cuts off an earlier one); the others play on the board's own
// source over whatever runs. The clips are the engine's generated tones under these names.
class Whot_GameSoundManager : public engine::Component {
public:
    static inline engine::Ref<Whot_GameSoundManager> Instance;

    engine::Ref<engine::audio::AudioSource> audio_self;
    // The clip names the board last started, newest last: what a listener would hear, for tests.
    std::vector<std::string> Played;

    void Awake() override;

    engine::Routine Play_Special(int specialNum);
    engine::Routine Play_WhotCard(Whot_CardShap shape);
    engine::Routine Play_LastCard();
    void Play_Continue();
    void Play_CheckUp() { PlaySelf("Clip_CheckUp"); }
    void Play_Turn() { PlaySelf("Clip_Turn"); }
    void Play_Foul() { PlaySelf("Clip_Foul"); }
    void Play_Win_SFX() { PlaySelf("Clip_Win_SFX"); }
    void Play_Earn() { PlaySelf("Clip_Win"); }
    void Play_Lose() { PlaySelf("Clip_Lose"); }

    // The shape's name clip; empty for WHOT and BACK.
    static std::string ShapeClip(Whot_CardShap shape);

private:
    void PlaySelf(const std::string& clip);
    void PlaySequence(const std::vector<std::string>& clips);
};

// Marks the game as decided, waits, plays the result sound and hands over to the result screens.
class Whot_GameWinLoseManager : public engine::Component {
public:
    static inline engine::Ref<Whot_GameWinLoseManager> Instance;
    static constexpr float kWinDelay = 6;
    static constexpr float kLoseDelay = 10;

    bool IsExistResult = false;

    void Awake() override;
    engine::Routine Show_Win();
    engine::Routine Show_Lose(std::string winner_id);
    // The match's net prize for Global.MaxPlayers and Global.BetPlace.
    static int getPrize();
};

}  // namespace Whot_Game

namespace Whot_Game {

// The user's bar over the table: name, connection light, balances rolling towards the stored
// ones, the match's prize, and the menu, chat and emoji buttons (chat and emoji online only).
class Whot_GameTopViewManager : public engine::Component {
public:
    static inline engine::Ref<Whot_GameTopViewManager> Instance;

    // Set in the scene.
    engine::Ref<engine::ui::Image> IMG_Status;
    engine::Ref<engine::ui::Text> TXT_NAME;
    engine::Ref<engine::ui::Text> TXT_RealCoins;
    engine::Ref<engine::ui::Text> TXT_KZCoins;
    engine::Ref<engine::ui::Text> TXT_Prize;
    engine::Ref<engine::GameObject> WP_BOX;
    engine::Ref<engine::ui::Button> BTN_Menu;
    engine::Ref<engine::ui::Button> BTN_CHAT;
    engine::Ref<engine::ui::Button> BTN_EMOJI;
    double tmpRealCoins = 0;
    double tmpKZCoins = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    static int getPrize() { return Whot_GameWinLoseManager::getPrize(); }
};

}  // namespace Whot_Game
