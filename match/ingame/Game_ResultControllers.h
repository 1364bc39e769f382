#pragma once

// The winner and loser screens of the overlays layer, shown once at the end of a normal-mode
// game. Both offer the same ways on: play again, a rematch challenge to the same players, or
// home; the loser screen of a cup game also offers to follow the rest of the cup. The money
// shown comes from Global, which the server's transaction message has already updated.

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"

namespace ingame {

// The spendable balance does not cover the stake: again and rematch are refused.
bool IsLowBalance();

// One frame of a balance counting towards its target: the shown value closes a twentieth of
// the gap, and lands on the target once a step is within `tolerance`. The value to show now
// (its whole part), or none while the whole part already equals the target's.
std::optional<double> CountUp(double& shown, double target, double tolerance);

// The way on shared by both screens: ends the match through the game being played.
void LeaveGame(const engine::Component& screen, bool isAgain);
// A friend challenge to the match's other players at the same stake and player count.
void Rematch();

}  // namespace ingame

class Game_WinnerController : public engine::Component {
public:
    // How long the celebration lasts before the balances and buttons appear.
    static constexpr float kCelebrationSeconds = 3;

    // Set in the scene.
    engine::Ref<engine::ui::Image> IMG_Title, IMG_Flower, IMG_Stars;
    engine::Ref<engine::ui::Text> TXT_PRIZE;
    engine::Ref<engine::ui::CanvasGroup> OBJ_COIN, OBJ_CASH;
    engine::Ref<engine::ui::Text> TXT_COINS, TXT_CASHS, TXT_TransactionID, TXT_NOTBALANCE;
    engine::Ref<engine::ui::Button> BTN_AGAIN, BTN_REMATCH, BTN_HOME;

    double RealCoins = 0, KZCoins = 0;
    double tmpRealCoins = 0, tmpKZCoins = 0;
    engine::RoutineHandle routine;

    // The screen's resting state, before its first Show_Win.
    void Awake() override;
    void Update() override;

    void Show_Win(int prize);
    engine::Routine Show_UserBalances();
    void Click_Again();
    void Click_Rematch();
    void Click_Home();
    void LeaveGame(bool isAgain);
    void OnColorUpdated_Flower(engine::ui::Color color);
    void OnColorUpdated_Stars(engine::ui::Color color);

private:
    void ShowButtons();
};

class Game_LoserController : public engine::Component {
public:
    // Set in the scene. A row: its first child's first child is the picture, its second
    // child the name, its third the prize. BTN_FOLLOW is optional.
    std::vector<engine::Ref<engine::GameObject>> WINNER_ITEMS;
    engine::Ref<engine::ui::Text> TXT_NOTBALANCE;
    engine::Ref<engine::ui::Button> BTN_AGAIN, BTN_REMATCH, BTN_HOME, BTN_FOLLOW;

    void Awake() override;

    // Empty lists give a screen without winner rows (a lost cup round).
    void Show_Lost(const std::vector<std::string>& winners, const std::vector<int>& prizes);
    void Click_Again();
    void Click_Rematch();
    void Click_Home();
    void Click_Follow();
    void LeaveGame(bool isAgain);

private:
    void ShowButtons();
    void FillRow(std::size_t index, const std::string& winner, int prize);
};
