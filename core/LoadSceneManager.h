#pragma once

// The persistent scene loader: every screen changes scene through it. It marks the kind of
// scene in Global.SceneMode, shows the shared loading panel with the right text and loads the
// next scene in the background, activating it once loading reaches 0.9.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace scenes {
inline constexpr const char* kSplashLogo = "1_Splash_Logo";
inline constexpr const char* kSplashStart = "2_Splash_Start";
inline constexpr const char* kIntro = "3_Login&Register";
inline constexpr const char* kLogin = "4_Login";
inline constexpr const char* kRegister = "5_Register";
inline constexpr const char* kHome = "6_Home";
// The pre-login scenes, which the connection watcher treats apart.
bool IsPreLogin(const std::string& sceneName);
}  // namespace scenes

class LoadSceneManager : public engine::Component {
public:
    static engine::Ref<LoadSceneManager> Instance;
    static bool IsMoveIntro;
    static bool IsPlayAgain;

    void Awake() override;

    void LoadMainScene();
    void LoadGameScene();
    void LoadTournamentScene();
    void GoToLogin();
    void LoadScene(const std::string& sceneName);

private:
    void Begin(const std::string& sceneName);
    engine::Routine Load(std::string sceneName);
};
