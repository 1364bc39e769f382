/*
 * Keeps each component's life-cycle callbacks in step with its object's state and takes objects
 * apart in two stages. Adding a component, changing an active flag, a parent or an enabled flag
 * ends in ReconcileComponent, either at once or, while a build is open, through deferred_ when the
 * outermost EndBuild runs. Destroy only marks and queues; DestroyPhase later runs the callbacks
 * and marks things dead, and Purge frees the memory last. Raw pointers to dead objects therefore
 * stay readable until Purge.
 */
#include "platform/engine/Runtime.h"

#include <algorithm>

#include "platform/engine/Log.h"

namespace engine::detail {

Runtime& Runtime::Get() {
    static Runtime runtime;
    return runtime;
}

// In the body, not the initialiser list: activeScene_ is declared before the handle counter.
Runtime::Runtime() { activeScene_ = std::make_unique<Scene>(nextSceneHandle_++, ""); }

Runtime::~Runtime() {
    // Process exit: release frames and objects without calling into app code, whose own
    // statics may already be gone.
    for (auto& r : routines_) Finish(*r);
    routines_.clear();
    objects_.clear();
}

// Only roots are torn down directly, since TearDown takes the whole subtree. Objects that an
// OnDestroy creates land at the end of objects_, where the index loop still reaches them.
void Runtime::Reset() {
    SupersedePending();
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject& o = *objects_[i];
        if (o.IsAlive() && !o.parent_) TearDown(o);
    }
    // Both queues hold raw pointers into what Purge is about to free, so they are emptied first.
    doomedObjects_.clear();
    doomedComponents_.clear();
    for (auto& r : routines_) Stop(r);
    Purge();
    // Purge returns early when nothing was torn down, so routines and retired scenes are cleared
    // here as well.
    routines_.clear();
    retiredScenes_.push_back(std::move(activeScene_));
    activeScene_ = std::make_unique<Scene>(nextSceneHandle_++, "");
    retiredScenes_.clear();
    buildDepth_ = 0;
    deferred_.clear();
    time_ = TimeState{};
}

// ---- objects ----

GameObject& Runtime::NewObject(std::string name, GameObject* parent, int sceneHandle) {
    auto owned = std::make_unique<GameObject>(GameObject::Key{}, std::move(name));
    GameObject& o = *owned;
    if (parent) {
        o.parent_ = parent;
        o.sceneHandle_ = parent->Root().sceneHandle_;
        // A child made under a doomed parent is doomed too: it gets no OnEnable and goes when the
        // parent is torn down.
        o.pendingDestroy_ = parent->pendingDestroy_;
        parent->children_.push_back(&o);
    } else {
        o.sceneHandle_ = sceneHandle;
    }
    o.activeInHierarchy_ = o.activeSelf_ && (!parent || parent->activeInHierarchy_);
    objects_.push_back(std::move(owned));
    // Outside a build nothing is queued here; OnComponentAdded reconciles once a component
    // arrives.
    if (buildDepth_ > 0) deferred_.push_back(&o);
    return o;
}

void Runtime::OnComponentAdded(GameObject& object) {
    if (buildDepth_ > 0) {
        deferred_.push_back(&object);
    } else {
        Reconcile(object);
    }
}

namespace {

void CollectSubtree(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (GameObject* c : o.Children()) CollectSubtree(*c, out);
}

}  // namespace

void Runtime::OnActiveChanged(GameObject& object) {
    // The whole subtree gets its new flags before any callback runs, so a callback never sees a
    // half-updated hierarchy.
    RefreshHierarchyFlags(object);
    if (buildDepth_ > 0) {
        CollectSubtree(object, deferred_);
    } else {
        ReconcileSubtree(object);
    }
}

// The new parent may differ in activity from the old one, so the flags below need the same
// refresh.
void Runtime::OnParentChanged(GameObject& object) { OnActiveChanged(object); }

void Runtime::OnEnabledChanged(Component& component) {
    if (buildDepth_ > 0) {
        deferred_.push_back(component.gameObject_);
    } else {
        ReconcileComponent(component);
    }
}

void Runtime::RefreshHierarchyFlags(GameObject& o) {
    // Relies on the parent's flag being current, hence parent first, then children. An object with
    // activeSelf_ true under an inactive parent comes out inactive.
    o.activeInHierarchy_ = o.activeSelf_ && (!o.parent_ || o.parent_->activeInHierarchy_);
    for (GameObject* c : o.children_) RefreshHierarchyFlags(*c);
}

void Runtime::Reconcile(GameObject& o) {
    // By index, because a callback may add components and grow the vector; it may also destroy the
    // object, hence the check on each turn.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        if (!o.IsAlive()) return;
        ReconcileComponent(*o.components_[i]);
    }
}

void Runtime::ReconcileSubtree(GameObject& o) {
    Reconcile(o);
    for (std::size_t i = 0; i < o.children_.size(); ++i) ReconcileSubtree(*o.children_[i]);
}

// Brings one component's life-cycle in line with its object's state. Flags are set before
// each callback, so a callback that changes the state again (deactivates its object,
// disables itself) re-enters here without a second Awake, OnEnable or OnDisable.
void Runtime::ReconcileComponent(Component& c) {
    GameObject& o = *c.gameObject_;
    if (!c.IsAlive() || !o.IsAlive()) return;
    if (!o.activeInHierarchy_) {
        // An inactive object never wakes its components; Awake waits until the first time it is
        // active.
        if (c.enabledState_) Disable(c);
        return;
    }
    // Awake does not depend on enabled_: a disabled component on an active object still wakes, but
    // gets no OnEnable.
    if (!c.awakened_) {
        c.awakened_ = true;
        c.Awake();
    }
    // Computed after Awake, which may have disabled the component, deactivated the object or asked
    // for a destroy.
    bool want = c.IsAlive() && c.enabled_ && o.activeInHierarchy_ && !c.pendingDestroy_ && !o.pendingDestroy_;
    if (want && !c.enabledState_) {
        c.enabledState_ = true;
        c.OnEnable();
    } else if (!want && c.enabledState_) {
        Disable(c);
    }
}

void Runtime::Disable(Component& c) {
    c.enabledState_ = false;
    StopAll(c);
    c.OnDisable();
}

void Runtime::BeginBuild() { ++buildDepth_; }

void Runtime::EndBuild() {
    if (--buildDepth_ > 0) return;
    // Taken out of the member first, because the callbacks below may open builds that fill
    // deferred_ again. An object listed twice is harmless: its flags are already set, so the
    // second pass does nothing.
    std::vector<GameObject*> list = std::move(deferred_);
    deferred_.clear();
    for (GameObject* o : list) {
        if (o->IsAlive()) Reconcile(*o);
    }
}

// ---- destruction ----

void Runtime::MarkDoomed(GameObject& o) {
    o.pendingDestroy_ = true;
    for (GameObject* c : o.Children()) MarkDoomed(*c);
}

void Runtime::Destroy(GameObject& object) {
    // A repeated Destroy is ignored, as is one on a child of a doomed object. Until DestroyPhase
    // the object still reads as alive.
    if (!object.IsAlive() || object.pendingDestroy_) return;
    MarkDoomed(object);
    doomedObjects_.push_back(&object);
}

void Runtime::Destroy(Component& component) {
    if (!component.IsAlive() || component.pendingDestroy_) return;
    component.pendingDestroy_ = true;
    doomedComponents_.push_back(&component);
}

// OnDisable for the whole subtree, then OnDestroy for the whole subtree, then every object
// and component of it reads as destroyed. Memory stays until Purge.
void Runtime::TearDown(GameObject& object) {
    if (!object.IsAlive()) return;
    MarkDoomed(object);
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    for (GameObject* o : subtree) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.enabledState_) Disable(c);
        }
    }
    for (GameObject* o : subtree) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.IsAlive() && c.awakened_) {
                // Cleared before the callback so that OnDestroy runs once even if it leads back
                // here. A component that never woke gets no OnDestroy.
                c.awakened_ = false;
                c.OnDestroy();
            }
        }
    }
    for (GameObject* o : subtree) {
        for (auto& c : o->components_) {
            // Disable stopped the routines before OnDisable ran; this catches those started by
            // OnDisable or OnDestroy.
            StopAll(*c);
            c->MarkDead();
        }
        o->ForgetLookups();
        o->MarkDead();
    }
    needsPurge_ = true;
}

void Runtime::TearDown(Component& c) {
    // Already dead when its object was torn down earlier in the same DestroyPhase.
    if (!c.IsAlive()) return;
    if (c.enabledState_) Disable(c);
    if (c.awakened_) {
        c.awakened_ = false;
        c.OnDestroy();
    }
    StopAll(c);
    c.MarkDead();
    c.gameObject().ForgetLookups();
    needsPurge_ = true;
}

void Runtime::DestroyPhase() {
    // Callbacks may destroy more: if A's OnDestroy destroys B, B enters the fresh queue and goes
    // in the next round of the same frame.
    while (!doomedObjects_.empty() || !doomedComponents_.empty()) {
        std::vector<GameObject*> objects = std::move(doomedObjects_);
        doomedObjects_.clear();
        for (GameObject* o : objects) TearDown(*o);
        std::vector<Component*> components = std::move(doomedComponents_);
        doomedComponents_.clear();
        for (Component* c : components) TearDown(*c);
    }
}

void Runtime::Purge() {
    if (!needsPurge_) return;
    needsPurge_ = false;
    auto deadObject = [](const GameObject* o) { return !o->IsAlive(); };
    for (auto& o : objects_) {
        if (!o->IsAlive()) continue;
        // Links to dead objects are cut while those objects still exist, because the checks read
        // through the pointers; only then does objects_ free them.
        if (o->parent_ && !o->parent_->IsAlive()) o->parent_ = nullptr;
        std::erase_if(o->children_, deadObject);
        std::erase_if(o->components_, [](const auto& c) { return !c->IsAlive(); });
    }
    std::erase_if(objects_, [](const auto& o) { return !o->IsAlive(); });
    std::erase_if(routines_, [](const auto& r) { return r->done; });
    retiredScenes_.clear();
}

// ---- frame hooks ----

void Runtime::RemoveHook(FrameHook* hook) {
    // Blanked rather than erased, so that a hook removed while RunHooks is looping does not shift
    // the others; RunHooks drops the blanks afterwards.
    std::replace(hooks_.begin(), hooks_.end(), hook, static_cast<FrameHook*>(nullptr));
}

void Runtime::RunHooks(FramePhase phase) {
    for (std::size_t i = 0; i < hooks_.size(); ++i) {
        FrameHook* h = hooks_[i];
        if (h && h->phase() == phase) h->Run();
    }
    std::erase(hooks_, nullptr);
}

}  // namespace engine::detail

namespace engine {

FrameHook::FrameHook(FramePhase phase, std::function<void()> fn) : phase_(phase), fn_(std::move(fn)) {
    // The runtime stores the bare address, so the destructor has to take it out again.
    detail::Runtime::Get().AddHook(this);
}

FrameHook::~FrameHook() { detail::Runtime::Get().RemoveHook(this); }

}  // namespace engine
