#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/FrameHook.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

// The engine's one piece of process state: the objects, the frame loop, the scheduler and
// the scene registry. Internal to the engine layer; app code uses GameObject, SceneManager,
// Time and Runner.
namespace engine::detail {

struct TimeState {
    double time = 0;
    double unscaledTime = 0;
    double realtime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    long long frameCount = 0;
};

class Runtime {
public:
    static Runtime& Get();
    ~Runtime();

    // Destroys every object (with OnDisable/OnDestroy), stops all routines, drops a pending
    // load and restarts time. The scene registry and frame hooks stay.
    void Reset();
    // One frame; see Runner.h for the order of its phases.
    void Step(double delta, double realDelta);
    void BroadcastApplicationPause(bool paused);

    TimeState& Time() { return time_; }

    // Objects
    GameObject& NewObject(std::string name, GameObject* parent, int sceneHandle);
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void OnComponentAdded(GameObject& object);
    void OnActiveChanged(GameObject& object);
    void OnEnabledChanged(Component& component);
    void OnParentChanged(GameObject& object);
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }

    // Builds (scenes, prefabs) defer Awake/OnEnable until the outermost build ends.
    void BeginBuild();
    void EndBuild();

    // Routines
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(const std::shared_ptr<RoutineState>& state);
    void StopAll(Component& owner);

    // Scenes
    std::map<std::string, SceneBuilder>& Registry() { return registry_; }
    bool LoadScene(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    Scene& ActiveScene() { return *activeScene_; }
    static constexpr int kPersistentScene = -1;

    // Frame hooks
    void AddHook(FrameHook* hook) { hooks_.push_back(hook); }
    void RemoveHook(FrameHook* hook);

private:
    Runtime();

    void Reconcile(GameObject& object);
    void ReconcileSubtree(GameObject& object);
    void ReconcileComponent(Component& c);
    void RefreshHierarchyFlags(GameObject& object);
    void Disable(Component& c);
    static void MarkDoomed(GameObject& object);
    void TearDown(GameObject& object);
    void TearDown(Component& c);
    void TearDownScene();
    void Resume(const std::shared_ptr<RoutineState>& state);
    void Finish(RoutineState& state);
    void SupersedePending();
    void BuildScene(const std::string& name, const SceneBuilder& builder);

    template <class Fn>
    void ForEachLiveComponent(Fn&& fn);
    void StartPhase();
    void RoutinePhase();
    void DestroyPhase();
    void ActivationPhase();
    void RunHooks(FramePhase phase);
    void Purge();

    TimeState time_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> doomedObjects_;
    std::vector<Component*> doomedComponents_;
    bool needsPurge_ = false;

    int buildDepth_ = 0;
    std::vector<GameObject*> deferred_;

    std::vector<std::shared_ptr<RoutineState>> routines_;

    std::map<std::string, SceneBuilder> registry_;
    std::unique_ptr<Scene> activeScene_;
    std::vector<std::unique_ptr<Scene>> retiredScenes_;
    int nextSceneHandle_ = 1;
    std::shared_ptr<AsyncOperation> pendingLoad_;
    bool pendingLoaded_ = false;

    std::vector<FrameHook*> hooks_;
};

}  // namespace engine::detail
