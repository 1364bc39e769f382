#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace engine {

class Scene;

// A node of the scene: name, tag, active flag, parent and children, a transform and the
// components that give it behaviour. Objects are made through a Scene, CreateChild, Create
// or Instantiate and owned by the engine; hold them across frames through Ref.
class GameObject : public Object {
public:
    struct Key {  // only the engine makes objects
    private:
        friend class detail::Runtime;
        Key() = default;
    };
    GameObject(Key, std::string objectName);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    Transform transform{*this};

    // A new root object in the active scene.
    static GameObject& Create(std::string name);
    GameObject& CreateChild(std::string name);

    void SetActive(bool active);
    bool activeSelf() const { return activeSelf_; }
    // True when this object and all its parents are active.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    bool CompareTag(const std::string& t) const { return tag == t; }
    // True when the object survives scene loads (DontDestroyOnLoad on it or its root).
    bool IsPersistent() const;

    GameObject* parent() const { return parent_; }
    GameObject& Root();
    // Live children in order (destroyed ones leave at the end of the frame).
    std::vector<GameObject*> Children() const;
    std::size_t childCount() const { return Children().size(); }
    GameObject* GetChild(std::size_t index) const;
    // A null parent makes this a root of its scene. Refused when it would make a cycle.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    bool IsChildOf(const GameObject& ancestor) const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object first, then its children depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Calls the handlers registered under `name` by this object's active and enabled
    // components. Nothing reaches an object that is not active in the hierarchy or is being
    // destroyed. Returns whether any handler ran. Safe to re-enter from a handler.
    bool SendMessage(const std::string& message, const std::any& arg = {});

    // The first active object with this name, or with this path: "A/B/C" is an object C
    // whose parent is B whose parent is A; "/A/B" anchors A at a root. Objects being
    // destroyed are never found; inactive ones only when asked (tests, builders).
    static GameObject* Find(const std::string& nameOrPath, bool includeInactive = false);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
    // A descendant by relative path ("B/C"), active or not.
    GameObject* FindChild(const std::string& path) const;

    bool IsBeingDestroyed() const { return pendingDestroy_; }

private:
    friend class detail::Runtime;
    friend class Component;
    friend class Scene;
    friend void DontDestroyOnLoad(GameObject& object);

    void AttachComponent(std::unique_ptr<Component> component);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool pendingDestroy_ = false;
    int sceneHandle_ = 0;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    // GetComponent's answers by type, its own included when there is none: a dynamic_cast per
    // component per call was most of a frame's cost. Cleared whenever a component comes or dies.
    template <class T>
    static constexpr char kLookupKey = 0;
    mutable std::vector<std::pair<const void*, void*>> lookups_;
    void ForgetLookups() { lookups_.clear(); }
};

// Destroys at the end of the frame, children with it. At once the object leaves the frame:
// no further Start, Update, LateUpdate, routine steps, messages or Find.
void Destroy(GameObject& object);
void Destroy(GameObject* object);
void Destroy(Component& component);
// Keeps the object's root (and so the object) alive across scene loads.
void DontDestroyOnLoad(GameObject& object);

// A prefab is a builder that fills a fresh root object; Awake runs once the build is done.
struct Prefab {
    std::string name;
    std::function<void(GameObject&)> build;
};
GameObject& Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
GameObject& Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, GameObject* parent = nullptr);

// ---- templates ----

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    AttachComponent(std::move(owned));
    return ref;
}

template <class T>
T* GameObject::GetComponent() const {
    const void* key = &kLookupKey<T>;
    for (const auto& [k, found] : lookups_) {
        if (k == key) return static_cast<T*>(found);
    }
    T* result = nullptr;
    for (const auto& c : components_) {
        if (!c->IsAlive()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) {
            result = t;
            break;
        }
    }
    lookups_.emplace_back(key, result);
    return result;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    if (!GetComponent<T>()) return out;
    for (const auto& c : components_) {
        if (!c->IsAlive()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!IsAlive() || (!includeInactive && !activeInHierarchy_)) return;
    if (firstOnly) {
        if (T* t = GetComponent<T>()) {
            out.push_back(t);
            return;
        }
    } else {
        for (T* t : GetComponents<T>()) out.push_back(t);
    }
    for (GameObject* child : children_) {
        child->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine
