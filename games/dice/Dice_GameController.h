#pragma once

// The Dice match at the table: one tile per player, the 30-second round clock, the 5-second
// countdown between rounds, the places won and the end of the match. Online the server's
// script rolls and judges and the real-time client feeds the results in; in practice the
// rounds are judged here with the same rules module the server uses.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "games/dice/Dice_GamePlayerItem.h"
#include "games/dice/rules/DiceMatch.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Color.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"

class DeterministicDiceRoller;

namespace DICE {

class Dice_GameController : public engine::Component {
public:
    static inline engine::Ref<Dice_GameController> Instance;

    static constexpr float kRoundSeconds = 30;
    static constexpr float kCountdownSeconds = 5;
    static constexpr float kScoreDelay = 5;

    // What the table's views do for the match; the scene wires them, tests record them.
    struct Views {
        std::function<void(const std::string& clock)> SetTime;
        std::function<void(int round, engine::ui::Color colour)> Show_Prize;
        std::function<void(const std::string& id, int score)> Set_RoundWinner;
        // The draw panel's rows are refilled for every draw.
        std::function<void(const std::vector<std::string>& ids, int score)> Show_Draw;
        std::function<void()> Hide_Loading;
        std::function<bool()> IsExistResult;
        std::function<void(int place)> Show_Win;
        std::function<void()> Show_Lose;
        std::function<void()> Title;  // the round title's grow-and-shrink
    };

    void Awake() override;
    void Update() override;

    void Show_PlayerList();
    void StartGame();
    void Roll_Player(const std::string& id);
    void Update_Score(const std::string& id, int score);
    void Set_Winner(const std::string& id, int place);
    void Show_Round_Winner(const std::string& id, int score);
    void Show_Round_Draw(const std::vector<std::string>& ids, int score);
    void Finish_Game(const std::string& lastPlacedId);

    // The user's own practice roll, drawn by the dice controller.
    void PracticeUserRoll(DiceRoll roll);
    // Called by a tile when a score is shown on it.
    void ScoreShown(const std::string& id, int score);
    bool IsPlaced(const std::string& id) const;
    Dice_GamePlayerItem* TileOf(const std::string& id) const;
    // 0 when the user holds no place, else the place number (1st = 1).
    int UserPlace() const;

    bool IsSoundOn = false;
    engine::ui::Button* BTN_ROLL = nullptr;
    engine::Prefab Prefab_PlayerObj_Left;
    engine::Prefab Prefab_PlayerObj_Right;
    engine::GameObject* Panel_Content_Left = nullptr;
    engine::GameObject* Panel_Content_Right = nullptr;
    std::vector<Dice_GamePlayerItem*> PlayerObjs;
    engine::ui::Color MyItemColor = engine::ui::Color::Rgba8(255, 214, 102);
    engine::ui::Color NormalItemColor = engine::ui::Color::Rgba8(236, 240, 245);
    std::vector<engine::ui::Color> WinColors = {engine::ui::Color::Rgba8(255, 196, 0), engine::ui::Color::Rgba8(192, 198, 206),
                                                engine::ui::Color::Rgba8(205, 127, 50)};
    DeterministicDiceRoller* deterministicDiceRoller = nullptr;
    engine::ui::Text* TXT_ROUND = nullptr;
    engine::ui::Text* TXT_TIMER_PREPARE = nullptr;
    int Round = 1;
    bool isActive_Roll = false;
    bool gameStarted = false;
    bool gamePaused = false;
    std::vector<std::string> Winner_List;
    bool isEnable_TimeCounter = false;
    float TimeCount = 0;
    bool isEnable_TimeCounter_Prepare = false;
    bool isShowOfflineResult = false;
    Views views;

private:
    void RunRoundClock();
    void RunCountdown();
    void JudgePracticeRound();
    void StartCountdown();
    void StopClocks();
    bool UserPlaced() const { return IsPlaced(UserId()); }
    static const std::string& UserId();

    // Practice only: the match as the rules module sees it, and this round's drawn dice.
    MatchState practice_;
    std::map<std::string, DiceRoll> drawn_;
};

// "00:30": whole minutes and the seconds left, rounded.
std::string FormatRoundClock(float remaining);

}  // namespace DICE
