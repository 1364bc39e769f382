#include "app/Scenes.h"

#include "app/scenes/SceneBuilders.h"
#include "platform/engine/Scene.h"

namespace app {

void RegisterScenes(const AppConfig& config) {
    auto add = [&config](const char* name, void (*build)(const AppConfig&)) {
        engine::SceneManager::Register(name, [config, build](engine::Scene&) { build(config); });
    };
    add("1_Splash_Logo", scenes::BuildSplashLogo);
    add("2_Splash_Start", scenes::BuildSplashStart);
    add("3_Login&Register", scenes::BuildIntro);
    add("4_Login", scenes::BuildLogin);
    add("5_Register", scenes::BuildRegister);
    add("6_Home", scenes::BuildHome);
}

}  // namespace app
