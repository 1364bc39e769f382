#pragma once

// The in-game menu (sound and music switches, leave) and the leave confirmation, both on the
// sliders layer. The switches live in Global for the rest of the run and are saved as
// "SET_SOUND" and "SET_MUSIC".

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Selectable.h"

class Game_MenuController : public engine::Component {
public:
    // Set in the scene.
    engine::Ref<engine::ui::Button> BTN_Menu, BTN_Sound, BTN_Music, BTN_Leave;
    engine::Ref<engine::GameObject> IMG_On_Sound, IMG_Off_Sound, IMG_On_Music, IMG_Off_Music;

    // The buttons work from the first show; the switches show on the first frame.
    void Awake() override;
    void Start() override;

    // Shows the switches and starts or stops the game music by Global.IsMusic_Game.
    void show_On_Off();
    void Click_Menu();
    void Click_Sound();
    void Click_Music();
    void Click_Leave();
};

class Game_LeaveGameController : public engine::Component {
public:
    // Set in the scene.
    engine::Ref<engine::ui::Button> BTN_YES, BTN_NO;

    void Awake() override;

    void Click_Yes();
    void Click_No();
    void LeaveGame(bool isAgain);
};
