#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace engine {

// The persistent-singleton rule, for a manager's Awake:
//
//     void ConnectManager::Awake() {
//         if (!engine::ClaimSingleton(Instance, *this)) return;
//         ...
//     }
//
// When `instance` already holds a live copy, the new copy destroys its own object and the
// caller must do nothing more (false). Otherwise `instance` takes the new copy and its object
// survives scene loads (true).
template <class T>
bool ClaimSingleton(Ref<T>& instance, T& self) {
    if (instance && instance.get() != &self) {
        Destroy(self.gameObject());
        return false;
    }
    instance = &self;
    DontDestroyOnLoad(self.gameObject());
    return true;
}

// A scene controller's static Instance needs no helper: assign `Instance = this;` in Awake;
// the Ref reads as empty once the object is destroyed with its scene.

}  // namespace engine
