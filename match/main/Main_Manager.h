#pragma once
// The manager of a game's match scene (Whot, Ludo, Dice and 8-ball): on arrival it reports the
// player's status, opens the pre-game screens of Global.GameMode and reloads the project data.

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

class Main_Manager : public engine::Component {
public:
    static engine::Ref<Main_Manager> Instance;

    // Set in the scene. Each canvas opens through its controller's "Show".
    engine::Ref<engine::GameObject> Canvas_Normal;
    engine::Ref<engine::GameObject> Canvas_Competition;

    void Awake() override;
    void Start() override;

    void Show();
    void Show_Normal();
    void Show_Competition();
    void Hide_All();
    void Load_ProjectData();
};
