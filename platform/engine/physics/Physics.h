#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/physics/World.h"

namespace engine {

class PhysicsBody;

struct RaycastHit {
    PhysicsBody* body = nullptr;
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    bool isTrigger = false;
};

// The physics of the running app: one world that every PhysicsBody joins, whose settings
// stay in force across scene loads until changed or restored. The frame loop advances it by
// the frame's scaled time before Update (whole physics steps of the fixed step); each step
// first runs the fixed-update callbacks, then simulates, moves the transforms and delivers the
// contact events.
class Physics {
public:
    static physics::World& World();

    // The time scale of the settings is the frame clock's (Time::timeScale).
    static physics::WorldSettings settings();
    static void SetSettings(const physics::WorldSettings& settings);
    // Every physics setting, the time scale included, back to its default.
    static void RestoreDefaults();
    static Vector3 gravity();
    static void SetGravity(Vector3 gravity);

    static bool autoSimulation();
    static void SetAutoSimulation(bool on);
    // One manual step of dt seconds (no fixed-update callbacks), transforms moved after it.
    static void Simulate(float dt);

    // Called once per physics step, before the simulation, while owner is active and enabled;
    // dropped when owner is destroyed. In the order they were added.
    static void AddFixedUpdate(Component& owner, std::function<void()> fn);

    static std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                             physics::LayerMask mask = physics::kAllLayers);
    static std::optional<RaycastHit> SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                                physics::LayerMask mask = physics::kAllLayers);
    static std::vector<RaycastHit> SphereCastAll(Vector3 origin, float radius, Vector3 direction,
                                                 float maxDistance, physics::LayerMask mask = physics::kAllLayers);

    // Every body of the world, in creation order.
    static std::vector<PhysicsBody*> AllBodies();

    // A new, empty world with default settings; bodies still alive lose their library body
    // until they are enabled again. For tests.
    static void Reset();
};

// Conversions between the engine's maths and the physics library's.
inline physics::Vec3 ToPhysics(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromPhysics(physics::Vec3 v) { return {v.x, v.y, v.z}; }
inline physics::Quat ToPhysics(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromPhysics(physics::Quat q) { return {q.x, q.y, q.z, q.w}; }

}  // namespace engine
