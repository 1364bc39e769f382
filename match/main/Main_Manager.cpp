/*
 * Runs the arrival in a match scene and picks the canvas for the current game mode. Each canvas is
 * switched on and then told "Show" by message, so this class needs no knowledge of the controller
 * behind it.
 */
#include "match/main/Main_Manager.h"

#include "core/Backend_Manager.h"
#include "core/CommonSoundManager.h"
#include "core/Global.h"
#include "core/ShellCalls.h"
#include "match/home/ProjectData.h"
#include "platform/engine/Device.h"

engine::Ref<Main_Manager> Main_Manager::Instance;

void Main_Manager::Awake() {
    Instance = this;
    engine::Device::SetKeepAwake(true);
}

void Main_Manager::Start() {
    if (Backend_Manager::Instance) Backend_Manager::Instance->UpdatePlayerStatus(std::string(ToString(SCENE_MODE::MAIN)), "");
    shell::HideLoading();
    Show();
    if (CommonSoundManager::Instance) {
        if (Global::IsMusic_Menu)
            CommonSoundManager::Instance->Play_Music();
        else
            CommonSoundManager::Instance->Stop_Music();
    }
    Load_ProjectData();
}

void Main_Manager::Show() {
    Global::Set_Physics_Default();
    switch (Global::GameMode) {
        case GAME_MODE::NORMAL: return Show_Normal();
        case GAME_MODE::CHAMPIONSHIP: return Show_Competition();
        // Without a mode nothing is hidden either: both canvases stay as they were.
        case GAME_MODE::NONE: return;
    }
}

void Main_Manager::Hide_All() {
    shell::SetActive(Canvas_Normal, false);
    shell::SetActive(Canvas_Competition, false);
}

void Main_Manager::Show_Normal() {
    Hide_All();
    if (!Canvas_Normal) return;
    // Activation comes first, so the controller on the canvas is active when the message arrives.
    Canvas_Normal->SetActive(true);
    Canvas_Normal->SendMessage("Show");
}

void Main_Manager::Show_Competition() {
    Hide_All();
    if (!Canvas_Competition) return;
    Canvas_Competition->SetActive(true);
    // The season's controller on that canvas answers; it lives above this layer.
    Canvas_Competition->SendMessage("Show");
}

// The leading :: is needed: a plain call would find this member, which takes no argument, and fail
// to compile.
void Main_Manager::Load_ProjectData() { ::Load_ProjectData(*this); }
