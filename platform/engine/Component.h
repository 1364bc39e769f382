#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace engine {

class GameObject;
class Transform;

namespace detail {
class Runtime;
}

using MessageHandler = std::function<void(const std::any&)>;

// Behaviour attached to a GameObject. The engine calls the life-cycle methods:
//   Awake      once, when the object is first active in the hierarchy (for objects made by a
//              scene builder or a prefab: after the whole build, so fields are wired)
//   OnEnable   after Awake, and whenever the component becomes active and enabled again
//   Start      once, in the frame's start phase before the component's first Update
//   Update, LateUpdate   every frame while active and enabled
//   OnDisable  when it stops being active and enabled (its routines stop first)
//   OnDestroy  when the object or component is destroyed (only if Awake ran)
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // True between OnEnable and OnDisable: enabled, on an object active in the hierarchy.
    bool isActiveAndEnabled() const { return enabledState_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Runs the routine up to its first wait and returns its handle. Refused (empty handle,
    // frame destroyed) while the component is not active and enabled.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    // Handlers for SendMessage by name; several per name are allowed and all run in
    // registration order. May be called from the constructor.
    void RegisterMessage(std::string name, std::function<void()> handler);
    void RegisterMessage(std::string name, MessageHandler handler);
    // Sends to this component's own object.
    bool SendMessage(const std::string& name, const std::any& arg = {}) const;

private:
    friend class GameObject;
    friend class detail::Runtime;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool enabledState_ = false;
    bool awakened_ = false;
    bool started_ = false;
    bool pendingDestroy_ = false;
    std::vector<std::pair<std::string, std::shared_ptr<MessageHandler>>> handlers_;
    std::vector<std::shared_ptr<detail::RoutineState>> routines_;
};

}  // namespace engine

#include "platform/engine/GameObject.h"
