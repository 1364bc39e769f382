/*
 * Brings the player into the home scene and decides which canvas opens. Start clears what the last
 * match left behind, ends the realtime session and starts two loads; the season load finishes in
 * OnSeason, which sets GameMode and opens a canvas. Later changes of mode go through Show, which
 * also starts or stops the menu music.
 */
#include "match/home/Home_Manager.h"

#include "core/Backend_Manager.h"
#include "core/CommonSoundManager.h"
#include "core/Global.h"
#include "core/LoadSceneManager.h"
#include "core/ShellCalls.h"
#include "match/home/Home_Mode.h"
#include "match/home/ProjectData.h"
#include "match/home/SeasonLoad.h"
#include "match/season/SeasonData.h"
#include "platform/engine/Device.h"

engine::Ref<Home_Manager> Home_Manager::Instance;

void Home_Manager::Awake() {
    Instance = this;
    engine::Device::SetKeepAwake(true);
    Global::SceneMode = SCENE_MODE::HOME;
}

void Home_Manager::Start() {
    if (Backend_Manager::Instance) Backend_Manager::Instance->UpdatePlayerStatus(std::string(ToString(SCENE_MODE::HOME)), "");
    Format_GlobalVariable();
    if (Backend_Manager::Instance) Backend_Manager::Instance->RealTimeSession().Disconnect();
    shell::HideLoading();
    // A season block just sent the player here: the championship would send them back again.
    openModeOnArrival = season::TakeSeasonBlockReturn();
    Load_ProjectData();
    Load_Competition();
}

// GameMode is not cleared here; OnSeason sets it once the season is known.
void Home_Manager::Format_GlobalVariable() {
    Global::GameName = GAME_NAME::NONE;
    Global::AccessToken = Global::MatchID = Global::HostURL = "";
    Global::PortNum = 0;
    Global::PlayerIdList = {};
    Global::PlayerNameList = {};
    Global::PlayerPeerIdList = {};
    LoadSceneManager::IsPlayAgain = false;
}

// The leading :: picks the free function, which this member of the same name would otherwise hide.
void Home_Manager::Load_ProjectData() { ::Load_ProjectData(*this); }

void Home_Manager::Load_Competition() {
    Send_SeasonLoad(*this, [this] { Load_Competition(); }, [this] { OnSeason(); });
}

// The championship home has nothing to offer a player without a season entry (0) or one it
// refuses (-1) before they register; the chooser lets them play normal games or register.
void Home_Manager::OnSeason() {
    if (openModeOnArrival || Global::StatusInSeason != 1) {
        // Used up by the first season result, so a later load goes by StatusInSeason alone.
        openModeOnArrival = false;
        Global::GameMode = GAME_MODE::NONE;
        return Show_Mode();
    }
    Global::GameMode = GAME_MODE::CHAMPIONSHIP;
    Show_Competition();
}

void Home_Manager::Show() {
    switch (Global::GameMode) {
        case GAME_MODE::NONE: Show_Mode(); break;
        case GAME_MODE::NORMAL: Show_Normal(); break;
        case GAME_MODE::CHAMPIONSHIP: Show_Competition(); break;
    }
    if (!CommonSoundManager::Instance) return;
    if (Global::IsMusic_Menu)
        CommonSoundManager::Instance->Play_Music();
    else
        CommonSoundManager::Instance->Stop_Music();
}

void Home_Manager::Show_Mode() {
    canvases_.Open(Canvas_Mode);
    if (!Canvas_Mode) return;
    // Opening the chooser starts its own season load, which refreshes the championship button.
    if (auto* mode = Canvas_Mode->GetComponent<Home_Mode>()) mode->Load_Competition();
}

void Home_Manager::Show_Normal() {
    canvases_.Open(Canvas_Normal);
    // The call goes by name, so a component on the canvas must keep a method called Show.
    if (Canvas_Normal) Canvas_Normal->SendMessage("Show");
}

void Home_Manager::Show_Competition() {
    canvases_.Open(Canvas_Competition);
    if (Canvas_Competition) Canvas_Competition->SendMessage("Show");
}
