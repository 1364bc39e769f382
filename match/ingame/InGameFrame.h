#pragma once

// The frame every table of Whot, Ludo, Dice and Snooker sits in, and the steps through which
// the game's view manager drives it. It owns four of the scene's five layers (the game's own
// table is the fifth): sliders (menu, chat, emoji, leave), overlays (winner, loser, cup
// round, profile, offline), championship and loading. The frame reaches the game being
// played through its hooks, and only while Global.GameName names one of the games.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Graphic.h"

class Game_SliderPanelsController;
class Game_OverLayerController;
class Game_LoadingController;

// What the frame asks of the game. Games sit above match flow, so the game scene's builder
// hands these in; an unset hook does nothing.
struct InGameHooks {
    // The game's real-time manager: shows the user's own line, closes the panels, sends it.
    std::function<void(const std::string& message)> Send_Message;
    // The game's real-time manager: ends the match once and loads the game's main scene.
    std::function<void(bool isPlayAgain)> ExitGame;
    // Practice: the game's own state for the next game, before the scene loads again (the
    // match context's part is the frame's).
    std::function<void()> PreparePracticeAgain;
};

class InGameFrame : public engine::Component {
public:
    // Set in the scene.
    engine::Ref<engine::GameObject> Layer_GamePlay;  // the game's table; optional
    engine::Ref<engine::GameObject> Layer_Sliders;
    engine::Ref<engine::GameObject> Layer_OverLayers;
    engine::Ref<engine::GameObject> Layer_Season;
    engine::Ref<engine::GameObject> Layer_Loading;
    InGameHooks hooks;

    // The view manager's steps.
    void Show_Loading();
    void Hide_Loading();
    void Show_Win(int prize);
    void Show_Lost(const std::vector<std::string>& winners, const std::vector<int>& prizes);
    void Show_UpdateRound(bool isWin);
    void Show_Menu();
    void Show_ChatNormal();
    void Show_ChatEmoji();
    void Hide_AllMenuChat();
    void Show_Profile(const engine::ui::Sprite& sprite, const std::string& playerid, const std::string& nickname);

    // The hand-overs to the game named by Global.GameName; nothing for any other name.
    void Send_Message(const std::string& message) const;
    void ExitGame(bool isPlayAgain) const;
    // The next practice game of the current game, then its scene again.
    void PlayPracticeAgain() const;

    // The frame around a part of it; null outside one.
    static InGameFrame* Of(const engine::Component& part);

private:
    Game_SliderPanelsController* Sliders() const;
    Game_OverLayerController* OverLayers() const;
    // Shows the sliders layer, then takes the step there (its controller never shows it).
    void OnSliders(void (Game_SliderPanelsController::*step)());
    // Hides the table and every layer but loading before a result.
    void HideForResult();
    // The championship result when the scene has one; false for the normal screens.
    bool ShowSeasonResult(bool isWin);
};
