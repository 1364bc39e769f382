#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

namespace detail {
class Runtime;
}

// A loaded scene: the objects its builder made. Objects made while it is active belong to it.
class Scene {
public:
    Scene(int handle, std::string name) : handle_(handle), name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    GameObject& CreateGameObject(std::string name);
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    int handle_;
    std::string name_;
};

using SceneBuilder = std::function<void(Scene&)>;

// What LoadSceneAsync returns. The engine writes progress and isDone; the caller may set
// allowSceneActivation. Loading reaches 0.9 at the end of the frame of the request (of the
// next frame, when requested between frames) and holds there until activation is allowed;
// the scene then activates at the end of a later frame: progress becomes 1 and isDone true.
struct AsyncOperation {
    std::string sceneName;
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
    // A newer load replaced this one before it activated; isDone is true, nothing was loaded.
    bool superseded = false;
    bool failed = false;  // no scene registered under that name
};

// The scene registry and scene loading. Every load is single-mode: it destroys every object
// that is not persistent, then builds the new scene.
//
// Overlapping loads: the newest request wins. A load (LoadScene or LoadSceneAsync) requested
// while an asynchronous one has not activated yet supersedes it; the older operation reports
// isDone with `superseded` set, so a caller waiting on it stops waiting, and its scene is never
// built. At most one asynchronous load is pending at a time.
class SceneManager {
public:
    static void Register(const std::string& name, SceneBuilder builder);
    static bool IsRegistered(const std::string& name);
    static void ClearRegistry();

    // Loads now: the current scene's objects get OnDisable/OnDestroy and read as destroyed,
    // then the builder runs and the new objects Awake. Safe to call from a component; their
    // memory is released at the end of the frame. Returns false for an unknown name.
    static bool LoadScene(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    static Scene& GetActiveScene();
    static const std::string& ActiveSceneName();
    // Every live root object, persistent ones included, in creation order.
    static std::vector<GameObject*> GetRootGameObjects();
};

}  // namespace engine
