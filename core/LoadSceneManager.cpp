/*
 * Changes scenes through one path: the public methods set up the loading text and hand a scene
 * name to Begin, which starts Load as a coroutine, so they return before the scene changes. Load
 * waits briefly, loads in the background and polls every frame until the scene is in or has
 * failed. LoadScene alone leaves SceneMode as it was.
 */
#include "core/LoadSceneManager.h"

#include <array>

#include "core/CommonCanvasManager.h"
#include "core/Global.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Singleton.h"

engine::Ref<LoadSceneManager> LoadSceneManager::Instance;
bool LoadSceneManager::IsMoveIntro = false;
bool LoadSceneManager::IsPlayAgain = false;

namespace {

void ShowLoading(const std::string& text) {
    if (CommonCanvasManager::Instance) CommonCanvasManager::Instance->Show_Loading(text);
}

// Global::GameName must be set before the call: LUDO with "_Game" gives "LUDO_Game".
std::string GameScene(const char* suffix) { return std::string(ToString(Global::GameName)) + suffix; }

}  // namespace

// Compares exact, case-sensitive names; a new pre-login scene has to be added to this list.
bool scenes::IsPreLogin(const std::string& sceneName) {
    static const std::array<std::string, 5> kNames{kSplashLogo, kSplashStart, kIntro, kLogin, kRegister};
    for (const auto& name : kNames)
        if (name == sceneName) return true;
    return false;
}

void LoadSceneManager::Awake() { engine::ClaimSingleton(Instance, *this); }

void LoadSceneManager::LoadMainScene() {
    Global::SceneMode = SCENE_MODE::MAIN;
    ShowLoading("Loading");
    Begin(GameScene("_Main"));
}

void LoadSceneManager::LoadGameScene() {
    Global::SceneMode = SCENE_MODE::GAME;
    // An online match's versus page is already showing its own loading state.
    if (!Global::IsMultiMode) ShowLoading("Initializing");
    Begin(GameScene("_Game"));
}

void LoadSceneManager::LoadTournamentScene() {
    Global::SceneMode = SCENE_MODE::TOURNAMENT;
    ShowLoading("Loading");
    Begin(GameScene("_Tournament"));
}

void LoadSceneManager::GoToLogin() {
    Global::SceneMode = SCENE_MODE::LOGIN;
    ShowLoading("Loading");
    // When offline, this replaces the text just shown.
    if (!Global::IsOnline) ShowLoading("Connecting");
    Begin(scenes::kLogin);
}

void LoadSceneManager::LoadScene(const std::string& sceneName) {
    ShowLoading("Loading");
    Begin(sceneName);
}

void LoadSceneManager::Begin(const std::string& sceneName) { StartCoroutine(Load(sceneName)); }

// Takes the name by value: the coroutine outlives the call that started it, and a reference could
// dangle after the first wait.
engine::Routine LoadSceneManager::Load(std::string sceneName) {
    // Real time: a game's time scale must not stretch the wait (the panel is drawn first).
    co_await engine::WaitForSecondsRealtime{0.1f};
    auto load = engine::SceneManager::LoadSceneAsync(sceneName);
    // Holds the new scene back until the loop below sees progress reach 0.9.
    load->allowSceneActivation = false;
    while (!load->isDone) {
        if (load->progress >= 0.9f) load->allowSceneActivation = true;
        co_await engine::NextFrame{};
    }
    // No scene will arrive to hide the panel, and the player stays where they were.
    if (load->failed) {
        engine::Log::Error("scene load failed: " + sceneName);
        if (CommonCanvasManager::Instance) CommonCanvasManager::Instance->Hide_Loading();
    }
}
