#include "app/Scenes.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace app {

namespace {

constexpr const char* kBootScene = "0_Boot";

// Stands in for the first real scene until the app's scenes are built.
class BootBanner : public engine::Component {
public:
    void Start() override { engine::Log::Info("tarmolin: scene " + engine::SceneManager::ActiveSceneName() + " started"); }
};

void BuildBootScene(engine::Scene& scene) { scene.CreateGameObject("Boot").AddComponent<BootBanner>(); }

}  // namespace

void RegisterScenes() { engine::SceneManager::Register(kBootScene, BuildBootScene); }

std::string FirstScene() { return kBootScene; }

}  // namespace app
