#pragma once

// Around the 8-ball table: the turn clocks and the message bubble, the top bar and the two
// player badges, the rack of potted-ball icons, the view manager that drives the shared in-game
// frame, and the result screens.

#include <array>
#include <memory>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"

class InGameFrame;
class Game_ChatItem;

namespace SNOOKER {

// Turn clocks (one ring per badge, 60 game seconds a turn) and the bubble in which the game
// tells what happens.
class Snooker_GameControllerScript : public engine::Component {
public:
    static inline engine::Ref<Snooker_GameControllerScript> Instance;

    engine::ui::Image* imageClock1 = nullptr;
    engine::ui::Image* imageClock2 = nullptr;
    engine::GameObject* messageBubble = nullptr;
    engine::ui::Text* messageBubbleText = nullptr;
    int currentImage = 1;
    float playerTime = 60;
    bool timeSoundsStarted = false;
    // A cup game's chess clocks in real seconds: the user's, and the opponent's as last told.
    float totalclock1 = 180, totalclock2 = 180;
    int myclock_int = 0;
    std::function<void(int seconds)> sendTotalClock;
    // The count the bubble shows while the opponent is unheard.
    float waitingOpponentTime = 0;

    // The time-warning tick.
    std::vector<engine::audio::AudioSource*> audioSources;

    void Awake() override;
    void Start() override;
    void Update() override;

    void resetTimers(int currentTimer, bool showMessageBool);
    void showMessage(const std::string& message);
    void hideBubble();
    void stopSound();
    // The text the bubble shows now; "" while hidden.
    std::string ShownText() const;

private:
    void RunClock(engine::ui::Image* clock, bool own);
    // True when the clock ran out and ended the game.
    bool RunChessClock(bool own);
    void Show(const std::string& text);
    engine::Routine WaitingCount();
    engine::RoutineHandle waitingCount_;
    struct Held {
        float due;
        std::string text;
    };
    std::vector<Held> held_;
    float messageTime_ = -1000;
    bool bubbleHiding_ = false;
    float hideAt_ = -1;
};

class Snooker_Avartar_Controller : public engine::Component {
public:
    std::string ID;
    engine::ui::Text* TXT_Name = nullptr;
    engine::ui::Text* TXT_Status = nullptr;
    engine::ui::Text* TXT_PlayingTime = nullptr;
    engine::GameObject* IMG_Reconnecting = nullptr;
    Game_ChatItem* ChatItem = nullptr;
    bool IsActive = true;

    void Update() override;
    void Connected();
    void Reconnecting();
    void Disconnected();
    void Show_Message(const std::string& message);
};

class Snooker_GameTopViewManager : public engine::Component {
public:
    static inline engine::Ref<Snooker_GameTopViewManager> Instance;
    engine::ui::Text* TXT_Prize = nullptr;
    engine::GameObject* IMG_CUP = nullptr;
    engine::ui::Button* BTN_Menu = nullptr;
    engine::ui::Button* BTN_CHAT = nullptr;
    engine::ui::Button* BTN_EMOJI = nullptr;
    Snooker_Avartar_Controller* PLAYER_MY = nullptr;
    Snooker_Avartar_Controller* PLAYER_OPPONENT = nullptr;

    void Awake() override { Instance = this; }
    void Start() override;
    void Update() override;
    static int getPrize_1vs1();
};

// The small icons of the balls still on the table, the user's group left of the centre and
// the other group right of it, shown once the groups are decided.
// The group message over the table when the groups are decided: it reads as the stripes, or
// with its alternative picture as the solids, pops up, stays a moment and fades.
class Snooker_ChangeBallsMessageText : public engine::Component {
public:
    static inline engine::Ref<Snooker_ChangeBallsMessageText> Instance;
    static constexpr const char* kStripes = "STRIPES  9 - 15";
    static constexpr const char* other = "SOLIDS  1 - 7";  // the alternative picture
    static constexpr float kShownSeconds = 2.0f;
    engine::ui::Text* label = nullptr;

    void Awake() override;
    void changeSprite();
    // "BallsMessageAnimation", from the default picture unless changeSprite follows.
    void Play();
};

class Snooker_PotedBallsGUIController : public engine::Component {
public:
    static inline engine::Ref<Snooker_PotedBallsGUIController> Instance;
    static constexpr float addPos = 2;
    struct Icon {
        bool shown = false;
        float x = 0;  // from the rack's origin, in icon units
        float scale = 1;
    };
    // Icon k stands for ball k + 1; index 7 (the 8-ball) stays empty.
    std::optional<std::array<Icon, 15>> balls;
    bool ownSolid = false;
    bool potedBallsVisible = false;
    int potedBallNumber = 0;
    std::vector<int> removedBallsSolid, removedBallsStriped;
    bool isAddBlackBall_my = false, isAddBlackBall_opponent = false;
    float blackBallMy = 0, blackBallOpponent = 0;

    void Awake() override { Instance = this; }
    void showPotedBalls(bool ownSolid);
    void hidePotedBall(int i);
    void moveOtherBalls();
    void addBlackBall(bool isMy);
};

class Snooker_GameViewManager : public engine::Component {
public:
    static inline engine::Ref<Snooker_GameViewManager> Instance;
    InGameFrame* frame = nullptr;

    void Awake() override { Instance = this; }
    void Start() override;
    void Show_Loading();
    void Hide_Loading();
    void Click_Menu();
    void Click_Chat();
    void Click_Emoji();
    void Hide_AllMenuChat();
    void Show_WIN(int prize);
    void Show_LOST(const std::vector<std::string>& winners, const std::vector<int>& prizes);
    void Show_UpdateRound(bool isWin);
};

class Snooker_GameViewManager_WinLose : public engine::Component {
public:
    static inline engine::Ref<Snooker_GameViewManager_WinLose> Instance;
    std::vector<std::shared_ptr<engine::audio::AudioClip>> AudioClipList;  // win, loss
    bool IsExistResult = false;

    void Awake() override { Instance = this; }
    engine::Routine Show_Win();
    engine::Routine Show_Lose(std::string winner_id);
    // The end of the banner: practice clears the match for the next game.
    void loadWinnerScene();
};

}  // namespace SNOOKER
