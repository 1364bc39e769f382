#pragma once

// The home scene's manager: on arrival it clears the previous match, reports the player's
// status, loads the project data and the season, and then opens the championship home (or
// the mode chooser when the player may not enter the championship). Show opens the canvas of
// the mode in Global.GameMode.

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/PageSet.h"

class Home_Manager : public engine::Component {
public:
    static engine::Ref<Home_Manager> Instance;

    // Set in the scene. The normal and championship canvases open through their "Show".
    engine::Ref<engine::GameObject> Canvas_Mode;
    engine::Ref<engine::GameObject> Canvas_Normal;
    engine::Ref<engine::GameObject> Canvas_Competition;

    void Awake() override;
    void Start() override;

    void Show();
    void Show_Mode();
    void Show_Normal();
    void Show_Competition();
    void Load_ProjectData();
    void Load_Competition();
    void Format_GlobalVariable();

private:
    void OnSeason();

    engine::ui::PageSet canvases_{&Canvas_Mode, &Canvas_Normal, &Canvas_Competition};

    bool openModeOnArrival = false;
};
