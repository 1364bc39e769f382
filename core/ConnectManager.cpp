/*
 * Turns reports of lost and regained connection into Global::IsOnline and the matching screen
 * state. Update polls the backend and OnApplicationPause passes on pauses; both go through
 * Disconnect or Connect, which other code can call as well. Those two first let MirrorBeforeLogin
 * handle a pre-login scene, then decide by whether an RT_Manager object exists which sources
 * count.
 */
#include "core/ConnectManager.h"

#include "core/Backend_Manager.h"
#include "core/CommonCanvasManager.h"
#include "core/LoadSceneManager.h"
#include "core/ShellCalls.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Singleton.h"

engine::Ref<ConnectManager> ConnectManager::Instance;

namespace {

bool BackendAvailable() { return Backend_Manager::Instance && Backend_Manager::Instance->Client().IsAvailable(); }

// With RT_Manager present a BACKEND report changes nothing, so a backend drop alone does not
// interrupt a match.
bool FromGame(CONNECT_SOURCE s) { return s == CONNECT_SOURCE::REAL_TIME || s == CONNECT_SOURCE::APP_PAUSE; }
bool FromLobby(CONNECT_SOURCE s) { return s == CONNECT_SOURCE::BACKEND || s == CONNECT_SOURCE::APP_PAUSE; }

engine::GameObject* RealTimeManager() { return engine::GameObject::Find("RT_Manager"); }

}  // namespace

void ConnectManager::Awake() { engine::ClaimSingleton(Instance, *this); }

void ConnectManager::Update() {
    bool available = BackendAvailable();
    // Reports only a mismatch, so the calls stop once IsOnline follows the backend; in a game they
    // repeat every frame, because BACKEND is ignored there.
    if (Global::IsOnline && !available) Disconnect(CONNECT_SOURCE::BACKEND);
    else if (!Global::IsOnline && available) Connect(CONNECT_SOURCE::BACKEND);
}

void ConnectManager::OnApplicationPause(bool paused) {
    if (paused) Disconnect(CONNECT_SOURCE::APP_PAUSE);
    else Connect(CONNECT_SOURCE::APP_PAUSE);
}

bool ConnectManager::MirrorBeforeLogin() {
    if (!scenes::IsPreLogin(engine::SceneManager::ActiveSceneName())) return false;
    // Takes the backend's state whatever was reported, so a pause here does not by itself mean
    // offline.
    if (BackendAvailable()) {
        Global::IsOnline = true;
        shell::HideLoading();
    } else {
        Global::IsOnline = false;
        shell::ShowLoading("Connecting");
    }
    return true;
}

void ConnectManager::Disconnect(CONNECT_SOURCE connect_source) {
    if (MirrorBeforeLogin()) return;
    if (engine::GameObject* rt = RealTimeManager()) {
        if (FromGame(connect_source)) {
            Global::IsOnline = false;
            rt->SendMessage("DisConnect");
        }
    } else if (FromLobby(connect_source)) {
        Global::IsOnline = false;
    }
    // Tests the flag, not the report: an ignored source leaves IsOnline true and shows no panel.
    if (!Global::IsOnline) ShowOffline(true);
}

void ConnectManager::Connect(CONNECT_SOURCE connect_source) {
    if (MirrorBeforeLogin()) return;
    if (engine::GameObject* rt = RealTimeManager()) {
        if (FromGame(connect_source)) {
            Global::IsOnline = true;
            rt->SendMessage("ReConnect");
        }
    } else if (FromLobby(connect_source)) {
        Global::IsOnline = true;
        ReloadAfterReconnect();
    }
    if (Global::IsOnline) ShowOffline(false);
}

void ConnectManager::ShowOffline(bool shown) {
    if (CommonCanvasManager::Instance && CommonCanvasManager::Instance->Panel_Offline)
        CommonCanvasManager::Instance->Panel_Offline->SetActive(shown);
}

void ConnectManager::ReloadAfterReconnect() {
    if (!Backend_Manager::Instance || !Backend_Manager::Instance->Client().IsAuthenticated()) return;
    shell::ShowLoading("Connecting");
    Backend_Manager::Instance->LoadData_Player([](bool success) {
        // The device ids are compared only after a successful load; a failed one does not send the
        // player to login.
        if (success && Global::UserDeviceID != Global::LoadDeviceID) shell::GoToLogin();
        shell::HideLoading();
    });
}
