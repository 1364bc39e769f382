/*
 * Runs the splash scenes and the intro's choice between login and registration. In Splash, a
 * routine plays the clips while Update separately measures the time and alone decides when to
 * leave. PrepareToStart either goes on to the login by itself or waits for a click.
 */
#include "core/Splash.h"

#include "core/CommonSoundManager.h"
#include "core/Global.h"
#include "core/LoadSceneManager.h"
#include "core/ShellCalls.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

void Splash::Start() {
    StartCoroutine(PlayClips());
    // Clips of 3 and 2 seconds raise the limit from 4 to 9.
    for (const auto& clip : clipList) Time_Limit += clip->length();
}

engine::Routine Splash::PlayClips() {
    auto* source = GetComponent<engine::audio::AudioSource>();
    for (const auto& clip : clipList) {
        if (source) {
            source->clip = clip;
            source->Play();
        }
        // Waits even without an audio source, so the pace of the clips stays the same.
        co_await engine::WaitForSeconds{clip->length()};
    }
}

void Splash::Update() {
    if (!isTimer) return;
    timeCount += engine::Time::deltaTime();
    if (timeCount < Time_Limit) return;
    isTimer = false;  // before the load, which ends this object
    engine::SceneManager::LoadScene(NextSceneName);
}

void PrepareToStart::Start() {
    if (!Global::IsOnline) {
        shell::ShowLoading("Connecting");
        if (CommonSoundManager::Instance) CommonSoundManager::Instance->Play_Effect(effectClipList, false);
    }
    // A saved text of one character counts as no number. IsMoveIntro keeps a player who came back
    // on purpose from being sent straight to the login again.
    if (engine::PlayerPrefs::GetString("USER_PHONENUMBER").size() > 1 && !LoadSceneManager::IsMoveIntro) {
        Click_Login();
        return;
    }
    // While offline, the "Connecting" panel is left up.
    if (Global::IsOnline) shell::HideLoading();
}

void PrepareToStart::Click_Login() {
    // Cleared on leaving, so the next visit to the intro can go straight to the login again.
    LoadSceneManager::IsMoveIntro = false;
    shell::GoToLogin();
}

void PrepareToStart::Click_Register() {
    LoadSceneManager::IsMoveIntro = false;
    shell::LoadScene(scenes::kRegister);
}
