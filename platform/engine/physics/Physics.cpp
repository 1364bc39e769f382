/*
 * One physics world is kept in step with the scene's objects. A frame hook advances it by scaled
 * time; the step hooks copy transforms in, run the fixed updates and, after the simulation, copy
 * the results out. Contacts come back through Deliver to the listeners on the object concerned.
 * Casts and Simulate pull transforms first, so they see objects moved since the last step. Reset
 * swaps in a new world under the same frame hook.
 */
#include "platform/engine/physics/Physics.h"

#include <memory>
#include <utility>

#include "platform/engine/FrameHook.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/physics/PhysicsBody.h"

namespace engine {

namespace {

// Gives null for a body with no user data or whose component is no longer alive, so callers have
// to test the result before using it.
PhysicsBody* Owner(const physics::Body* body) {
    auto* owner = body ? static_cast<PhysicsBody*>(body->UserData()) : nullptr;
    return owner && owner->IsAlive() ? owner : nullptr;
}

// The Ref tests false once its component is gone, which is how RunFixedUpdates finds entries to
// drop.
struct FixedUpdate {
    Ref<Component> owner;
    std::function<void()> fn;
};

void Deliver(const physics::ContactEvent& e);

// The app's one physics world, made on first use and kept for the life of the process (the
// frame hook lives as long as it).
struct State {
    std::unique_ptr<physics::World> world;
    std::vector<FixedUpdate> fixedUpdates;
    // Looks the world up on each frame instead of capturing it, so the hook still works after
    // Reset has replaced the world.
    FrameHook hook{FramePhase::EarlyUpdate, [] { Physics::World().Advance(Time::deltaTime()); }};

    State() { MakeWorld(); }

    // A new world starts without hooks or event handler, so they are set here for the first world
    // and again on Reset.
    void MakeWorld() {
        world = std::make_unique<physics::World>();
        // Pulled twice on purpose: fixed updates should read current positions, and what they move
        // must reach the bodies before the simulation runs.
        world->AddStepHook([this] {
            PullTransforms();
            RunFixedUpdates();
            PullTransforms();
        });
        world->AddStepHook([this] { PushTransforms(); }, physics::World::StepPhase::AfterSimulation);
        world->SetEventHandler(&Deliver);
    }

    void PullTransforms() {
        for (physics::Body* b : world->Bodies()) {
            if (PhysicsBody* owner = Owner(b)) PhysicsAccess::PullTransform(*owner);
        }
    }

    void PushTransforms() {
        for (physics::Body* b : world->Bodies()) {
            if (PhysicsBody* owner = Owner(b)) PhysicsAccess::PushTransform(*owner);
        }
    }

    void RunFixedUpdates() {
        std::erase_if(fixedUpdates, [](const FixedUpdate& f) { return !f.owner; });
        // Works on a copy because a callback may call AddFixedUpdate, and growing the vector would
        // break the loop over it. An entry added this way first runs on the next step.
        const auto current = fixedUpdates;
        for (const FixedUpdate& f : current) {
            // Tested again because an earlier callback may have destroyed this owner. A disabled
            // owner is skipped but stays registered.
            if (f.owner && f.owner->isActiveAndEnabled()) f.fn();
        }
    }
};

State& S() {
    // Never destroyed: bodies and hooks may be released after main returns.
    static State* state = new State;
    return *state;
}

ContactPoint FromPhysics(const physics::ContactPoint& c) {
    return {engine::FromPhysics(c.point), engine::FromPhysics(c.normal), c.separation, c.impulse};
}

// Only the object of `self` is told. An event is dropped when either side has no living owner, or
// when that object is inactive or being destroyed.
void Deliver(const physics::ContactEvent& e) {
    PhysicsBody* self = Owner(e.self);
    PhysicsBody* other = Owner(e.other);
    if (!self || !other) return;
    GameObject& object = self->gameObject();
    if (!object.activeInHierarchy() || object.IsBeingDestroyed()) return;
    Collision collision{other, &other->gameObject(), {}, engine::FromPhysics(e.relativeVelocity)};
    for (const physics::ContactPoint& c : e.contacts) collision.contacts.push_back(FromPhysics(c));
    const Ref<PhysicsBody> otherRef(other);
    for (CollisionListener* listener : object.GetComponents<CollisionListener>()) {
        // A listener may destroy the other body, and `collision` and `other` point straight at it,
        // so the remaining listeners are not called then.
        if (!otherRef) return;
        switch (e.kind) {
            case physics::EventKind::CollisionEnter: listener->OnCollisionEnter(collision); break;
            case physics::EventKind::CollisionExit: listener->OnCollisionExit(collision); break;
            case physics::EventKind::TriggerEnter: listener->OnTriggerEnter(*other); break;
            case physics::EventKind::TriggerExit: listener->OnTriggerExit(*other); break;
        }
    }
}

// A hit on a body without a living owner is still a hit, with null for its owner.
std::optional<RaycastHit> FromPhysics(const std::optional<physics::RaycastHit>& h) {
    if (!h) return std::nullopt;
    return RaycastHit{Owner(h->body), engine::FromPhysics(h->point), engine::FromPhysics(h->normal), h->distance,
                      h->isTrigger};
}

}  // namespace

physics::World& Physics::World() { return *S().world; }

physics::WorldSettings Physics::settings() {
    physics::WorldSettings s = World().Settings();
    // Time holds the scale in force; the world's copy is outdated once somebody sets Time
    // directly.
    s.timeScale = Time::timeScale();
    return s;
}

void Physics::SetSettings(const physics::WorldSettings& settings) {
    World().SetSettings(settings);
    Time::SetTimeScale(settings.timeScale);
}

void Physics::RestoreDefaults() { SetSettings(physics::WorldSettings{}); }

Vector3 Physics::gravity() { return engine::FromPhysics(World().Settings().gravity); }

void Physics::SetGravity(Vector3 gravity) {
    // Starts from settings() and not the world's own copy, because SetSettings writes the time
    // scale back. With Time at 0.5 and 1 stored in the world, changing gravity would otherwise
    // return the game to full speed.
    physics::WorldSettings s = settings();
    s.gravity = ToPhysics(gravity);
    SetSettings(s);
}

bool Physics::autoSimulation() { return World().AutoSimulation(); }

void Physics::SetAutoSimulation(bool on) { World().SetAutoSimulation(on); }

void Physics::Simulate(float dt) {
    S().PullTransforms();
    World().Simulate(dt);
}

void Physics::AddFixedUpdate(Component& owner, std::function<void()> fn) {
    S().fixedUpdates.push_back({Ref<Component>(owner), std::move(fn)});
}

std::optional<RaycastHit> Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                           physics::LayerMask mask) {
    S().PullTransforms();
    return FromPhysics(World().RayCast(ToPhysics(origin), ToPhysics(direction), maxDistance, mask));
}

std::optional<RaycastHit> Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                              physics::LayerMask mask) {
    S().PullTransforms();
    return FromPhysics(World().SphereCast(ToPhysics(origin), radius, ToPhysics(direction), maxDistance, mask));
}

std::vector<RaycastHit> Physics::SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                               physics::LayerMask mask) {
    S().PullTransforms();
    std::vector<RaycastHit> out;
    for (const auto& h : World().SphereCastAll(ToPhysics(origin), radius, ToPhysics(direction), maxDistance, mask)) {
        // Each h is a found hit, so the optional made from it has a value and can be dereferenced.
        out.push_back(*FromPhysics(h));
    }
    return out;
}

std::vector<PhysicsBody*> Physics::AllBodies() {
    std::vector<PhysicsBody*> out;
    for (physics::Body* b : World().Bodies()) {
        if (PhysicsBody* owner = Owner(b)) out.push_back(owner);
    }
    return out;
}

// The order matters: MakeWorld destroys the old world, so the components have to let go of its
// bodies first. For the same reason this must not be called from a fixed update or a collision
// callback, which run while that world is stepping.
void Physics::Reset() {
    State& s = S();
    for (physics::Body* b : s.world->Bodies()) {
        if (PhysicsBody* owner = Owner(b)) PhysicsAccess::Detach(*owner);
    }
    s.fixedUpdates.clear();
    s.MakeWorld();
    // The scale lives in Time, so a new world alone would not restore it.
    Time::SetTimeScale(1);
}

}  // namespace engine
