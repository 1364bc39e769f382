#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/physics/Body.h"
#include "platform/physics/Events.h"
#include "platform/physics/Material.h"
#include "platform/physics/Settings.h"

class btDiscreteDynamicsWorld;

namespace physics {

struct WorldCore;

// One physics scene: bodies, settings, layers, materials, stepping, contact events and queries.
// Single-threaded and deterministic: the same calls in the same order give bit-identical
// results within one build of the program.
class World {
public:
    explicit World(const WorldSettings& settings = {}, const StepConfig& stepping = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    const WorldSettings& Settings() const { return settings_; }
    void SetSettings(const WorldSettings& settings);
    // Every setting of WorldSettings back to its default.
    void RestoreDefaults() { SetSettings(WorldSettings{}); }
    const StepConfig& Stepping() const { return stepping_; }
    void SetStepping(const StepConfig& stepping);
    void SetAutoSimulation(bool on) { stepping_.autoSimulation = on; }
    bool AutoSimulation() const { return stepping_.autoSimulation; }

    // Layer collision matrix; every pair of layers collides until told otherwise.
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;
    LayerMask CollisionMask(int layer) const { return layerMasks_[static_cast<std::size_t>(layer)]; }

    MaterialId AddMaterial(const Material& material);
    const Material& GetMaterial(MaterialId id) const { return materials_.at(id); }
    void SetMaterial(MaterialId id, const Material& material) { materials_.at(id) = material; }
    void SetMaterialPair(MaterialId a, MaterialId b, const PairMaterial& pair);
    float CombinedFriction(const Body& a, const Body& b) const;
    float CombinedRestitution(const Body& a, const Body& b) const;

    Body& CreateBody(const BodyDesc& desc);
    void DestroyBody(Body& body);
    Body* FindBody(std::uint32_t id) const;
    // In creation order.
    const std::vector<Body*>& Bodies() const { return order_; }

    // Automatic stepping: adds game time and runs the whole physics steps it completes (none
    // while automatic simulation is off; the time is then dropped). Returns the steps run.
    int Advance(double gameSeconds);
    int AdvanceRealTime(double realSeconds) { return Advance(realSeconds * settings_.timeScale); }
    // One physics step of fixedStep: step hooks, sub-steps, then events.
    void Step();
    // A manual step of dt seconds in subSteps sub-steps, with events but without step hooks.
    void Simulate(double dt);
    std::uint64_t StepCount() const { return stepCount_; }

    // Before-simulation hooks run at the start of every physics step (not in Simulate); after-
    // simulation hooks run after the sub-steps of every step and of every Simulate, before the
    // contact events. Each kind runs in the order the hooks were added.
    enum class StepPhase : std::uint8_t { BeforeSimulation, AfterSimulation };
    int AddStepHook(std::function<void()> hook, StepPhase phase = StepPhase::BeforeSimulation);
    void RemoveStepHook(int id);
    void SetEventHandler(std::function<void(const ContactEvent&)> handler) {
        eventHandler_ = std::move(handler);
    }

    // Drops everything the simulation remembers between steps (contact caches, solver and
    // broadphase state, pending forces), so that what follows depends only on the bodies'
    // poses and velocities, as in a newly built world. Contacts start afresh without exit events.
    void ResetSimulationState();

    std::optional<RaycastHit> RayCast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                      LayerMask mask = kAllLayers) const;
    // Sweeps a sphere; colliders it overlaps at the start are not reported.
    std::optional<RaycastHit> SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                         float maxDistance, LayerMask mask = kAllLayers) const;
    // Every collider the sweep meets, nearest first.
    std::vector<RaycastHit> SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                          float maxDistance, LayerMask mask = kAllLayers) const;

    btDiscreteDynamicsWorld& Native() const;

private:
    friend class Body;
    struct PendingEvent {
        EventKind kind;
        std::uint32_t a, b;
        std::vector<ContactPoint> contacts;  // seen from a
        Vec3 relativeVelocity;               // of b relative to a
    };

    void RunSubSteps(double dt);
    void SubStep(float h);
    void ApplySurfaceFriction(float h);
    void CollectContacts();
    void DispatchEvents();
    void AddToNative(Body& body);
    void RemoveFromNative(Body& body);

    std::unique_ptr<WorldCore> core_;
    WorldSettings settings_;
    StepConfig stepping_;
    std::array<LayerMask, kLayerCount> layerMasks_;
    std::vector<Material> materials_;
    std::map<std::pair<MaterialId, MaterialId>, PairMaterial> pairMaterials_;
    std::unordered_map<std::uint32_t, std::unique_ptr<Body>> bodies_;
    std::vector<Body*> order_;
    std::uint32_t nextId_ = 1;
    double accumulator_ = 0;
    std::uint64_t stepCount_ = 0;
    struct Hook {
        int id;
        StepPhase phase;
        std::function<void()> fn;
    };
    void RunHooks(StepPhase phase);
    std::vector<Hook> hooks_;
    int nextHookId_ = 1;
    std::function<void(const ContactEvent&)> eventHandler_;
    // Pairs (smaller id << 32 | larger id) touching after the last sub-step, sorted.
    std::vector<std::uint64_t> touching_;
    std::vector<PendingEvent> pending_;
};

}  // namespace physics
