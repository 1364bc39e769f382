/*
 * Holds the scene side of the runtime: the public calls forward to the one Runtime, whose loading
 * code follows below. LoadScene builds at once, while LoadSceneAsync only records a request that
 * ActivationPhase advances at the end of frames. Both end in BuildScene, which tears down the old
 * scene, swaps in the new one and runs the builder inside a build.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

namespace engine {

using detail::Runtime;

GameObject& Scene::CreateGameObject(std::string name) {
    return Runtime::Get().NewObject(std::move(name), nullptr, handle_);
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (const auto& o : Runtime::Get().Objects()) {
        if (o->IsAlive() && !o->parent() && o->sceneHandle_ == handle_) out.push_back(o.get());
    }
    return out;
}

void SceneManager::Register(const std::string& name, SceneBuilder builder) {
    // Registering a name again replaces its builder, and a pending asynchronous load uses the new
    // one, since it looks the name up when it activates.
    Runtime::Get().Registry()[name] = std::move(builder);
}

bool SceneManager::IsRegistered(const std::string& name) { return Runtime::Get().Registry().count(name) > 0; }

void SceneManager::ClearRegistry() { Runtime::Get().Registry().clear(); }

bool SceneManager::LoadScene(const std::string& name) { return Runtime::Get().LoadScene(name); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    return Runtime::Get().LoadSceneAsync(name);
}

Scene& SceneManager::GetActiveScene() { return Runtime::Get().ActiveScene(); }

const std::string& SceneManager::ActiveSceneName() { return Runtime::Get().ActiveScene().name(); }

std::vector<GameObject*> SceneManager::GetRootGameObjects() {
    std::vector<GameObject*> out;
    for (const auto& o : Runtime::Get().Objects()) {
        if (o->IsAlive() && !o->parent()) out.push_back(o.get());
    }
    return out;
}

}  // namespace engine

namespace engine::detail {

bool Runtime::LoadScene(const std::string& name) {
    auto it = registry_.find(name);
    // Checked before anything changes: an unknown name leaves the current scene and a pending load
    // as they were.
    if (it == registry_.end()) {
        Log::Error("scene not registered: " + name);
        return false;
    }
    SupersedePending();
    SceneBuilder builder = it->second;  // the builder may register scenes itself
    BuildScene(name, builder);
    return true;
}

std::shared_ptr<AsyncOperation> Runtime::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    if (!registry_.count(name)) {
        Log::Error("scene not registered: " + name);
        op->failed = true;
        op->isDone = true;
        op->progress = 1;
        return op;
    }
    SupersedePending();
    pendingLoad_ = op;
    // Left true from an earlier load, this would let the new one skip its stop at 0.9.
    pendingLoaded_ = false;
    return op;
}

void Runtime::SupersedePending() {
    if (!pendingLoad_) return;
    pendingLoad_->superseded = true;
    pendingLoad_->isDone = true;
    pendingLoad_->progress = 1;  // a caller polling for 0.9 must not wait forever
    pendingLoad_.reset();
}

void Runtime::TearDownScene() {
    // By index, since OnDestroy may create objects and grow the vector. Only a root's handle
    // counts; children go with their root.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject& o = *objects_[i];
        if (o.IsAlive() && !o.parent_ && o.sceneHandle_ != kPersistentScene) TearDown(o);
    }
}

void Runtime::BuildScene(const std::string& name, const SceneBuilder& builder) {
    TearDownScene();
    retiredScenes_.push_back(std::move(activeScene_));  // a running builder may still hold it
    // Active before the builder runs, so ActiveScene() already gives the new scene there and in
    // Awake.
    activeScene_ = std::make_unique<Scene>(nextSceneHandle_++, name);
    Scene& scene = *activeScene_;
    BeginBuild();
    builder(scene);
    EndBuild();
}

void Runtime::ActivationPhase() {
    if (!pendingLoad_) return;
    std::shared_ptr<AsyncOperation> op = pendingLoad_;
    if (!pendingLoaded_) {
        pendingLoaded_ = true;
        op->progress = 0.9f;
        // Activation takes a later frame: requested in frame 10's Update, the load reaches 0.9 at
        // the end of frame 10 and activates at the end of frame 11 at the earliest.
        return;
    }
    if (!op->allowSceneActivation) return;
    // Released before building, so that a load started by the builder or an Awake becomes the
    // pending one and does not mark this operation superseded.
    pendingLoad_.reset();
    auto it = registry_.find(op->sceneName);
    if (it != registry_.end()) {
        SceneBuilder builder = it->second;
        BuildScene(op->sceneName, builder);
    } else {
        op->failed = true;
    }
    // Set after the build, so Awake still sees 0.9. A failed operation also ends at 1 and done;
    // callers need to look at failed.
    op->progress = 1;
    op->isDone = true;
}

}  // namespace engine::detail
