/*
 * Runs a rigid-body scene on top of Bullet. A step runs hooks and sub-steps, and each sub-step
 * applies forces and surface friction, lets Bullet solve, and compares the touching pairs with
 * those of the sub-step before. The differences queue up in pending_ and reach the handler only
 * after the last sub-step, when bodies may be destroyed. bodies_ owns the bodies, while order_
 * fixes the order in which they are visited, which keeps runs repeatable.
 */
#include "platform/physics/World.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/physics/Internal.h"

namespace physics {
namespace {

// Relative to each shape's size. Bullet's 0.02 keeps speculative contacts so far out that a slow
// ball is caught before it touches a cushion and loses its bounce; 0 makes resting contacts
// flicker. 0.002 keeps both right.
constexpr float kContactBreakingThreshold = 0.002f;
// Seconds a body must stay below its sleep thresholds before it sleeps.
constexpr float kDeactivationTime = 0.4f;

Body* BodyOf(const btCollisionObject* object) {
    return object ? static_cast<Body*>(object->getUserPointer()) : nullptr;
}

// Called by Bullet for a contact pair. The user pointers lead back to the bodies and through them
// to their own world, so one process-wide callback serves several worlds.
btScalar FrictionCallback(const btCollisionObject* a, const btCollisionObject* b) {
    Body* ba = BodyOf(a);
    Body* bb = BodyOf(b);
    if (!ba || !bb) return a->getFriction() * b->getFriction();
    return ba->GetWorld().CombinedFriction(*ba, *bb);
}

btScalar RestitutionCallback(const btCollisionObject* a, const btCollisionObject* b) {
    Body* ba = BodyOf(a);
    Body* bb = BodyOf(b);
    if (!ba || !bb) return a->getRestitution() * b->getRestitution();
    return ba->GetWorld().CombinedRestitution(*ba, *bb);
}

// Bullet keeps these process-wide; they are set once to constants, never per world.
void InstallGlobals() {
    static std::once_flag once;
    std::call_once(once, [] {
        gContactBreakingThreshold = kContactBreakingThreshold;
        gDeactivationTime = kDeactivationTime;
        gCalculateCombinedFrictionCallback = &FrictionCallback;
        gCalculateCombinedRestitutionCallback = &RestitutionCallback;
    });
}

// One mode decides for both materials: the one with the larger enumerator value. The declaration
// order of Combine is therefore a priority order, and reordering it changes how materials mix.
float CombineValues(float a, float b, Combine ca, Combine cb) {
    switch (std::max(ca, cb)) {
        case Combine::Minimum: return std::min(a, b);
        case Combine::Multiply: return a * b;
        case Combine::Maximum: return std::max(a, b);
        case Combine::Average: break;
    }
    return (a + b) * 0.5f;
}

// Puts the smaller id in the high half, so both orders give one key: ids 7 and 3 give (3 << 32) |
// 7. Sorting keys thus sorts by smaller id, then by larger.
std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (std::uint64_t{a} << 32) | b;
}

}  // namespace

World::World(const WorldSettings& settings, const StepConfig& stepping)
    : core_(std::make_unique<WorldCore>()), settings_(settings), stepping_(stepping) {
    InstallGlobals();
    layerMasks_.fill(kAllLayers);
    // Material 0 is the default one, so the first AddMaterial returns 1.
    materials_.push_back(Material{});
    btContactSolverInfo& info = core_->world.getSolverInfo();
    info.m_splitImpulse = 1;
    // Always split: Bullet's default folds shallow penetrations into the velocity solve, which
    // adds energy to every impact.
    info.m_splitImpulsePenetrationThreshold = 1e30f;
    // Bullet then sorts the overlapping pairs, so the order in which contacts are solved does not
    // depend on how the pair cache was filled.
    core_->world.getDispatchInfo().m_deterministicOverlappingPairs = true;
    // The members already hold these values; going through the setters passes them on to Bullet
    // and applies the lower limits.
    SetSettings(settings);
    SetStepping(stepping);
}

World::~World() {
    // Bullet holds plain pointers to the rigid bodies, so they leave its world before bodies_
    // frees them.
    for (Body* body : order_) RemoveFromNative(*body);
    order_.clear();
    bodies_.clear();
}

btDiscreteDynamicsWorld& World::Native() const { return core_->world; }

void World::SetSettings(const WorldSettings& settings) {
    settings_ = settings;
    core_->world.setGravity(ToBt(settings_.gravity));
    btContactSolverInfo& info = core_->world.getSolverInfo();
    info.m_restitutionVelocityThreshold = settings_.bounceThreshold;
    info.m_numIterations = std::max(settings_.solverIterations, 1);
    // The world's setter reaches awake bodies only.
    for (Body* body : order_) {
        body->ApplyWorldGravity();
        body->ApplySleepThresholds();
    }
}

void World::SetStepping(const StepConfig& stepping) {
    stepping_ = stepping;
    // RunSubSteps divides by this count, so 0 or less becomes 1.
    stepping_.subSteps = std::max(stepping_.subSteps, 1);
}

// Out-of-range layers are clamped to the nearest valid one. Both rows of the matrix are written,
// which keeps it symmetric whichever layer is asked about first.
void World::SetLayerCollision(int layerA, int layerB, bool collide) {
    const auto a = static_cast<std::size_t>(std::clamp(layerA, 0, kLayerCount - 1));
    const auto b = static_cast<std::size_t>(std::clamp(layerB, 0, kLayerCount - 1));
    if (collide) {
        layerMasks_[a] |= 1u << b;
        layerMasks_[b] |= 1u << a;
    } else {
        layerMasks_[a] &= ~(1u << b);
        layerMasks_[b] &= ~(1u << a);
    }
    // Bullet filters with the group and mask stored when a body was added, so a changed matrix row
    // has to be carried over to the bodies on these two layers.
    for (Body* body : order_) {
        if (static_cast<std::size_t>(body->Layer()) == a || static_cast<std::size_t>(body->Layer()) == b) {
            body->Refilter();
        }
    }
}

bool World::LayersCollide(int layerA, int layerB) const {
    // Neither index is clamped here, so both must lie in 0 to kLayerCount - 1.
    return (CollisionMask(layerA) >> layerB) & 1u;
}

MaterialId World::AddMaterial(const Material& material) {
    materials_.push_back(material);
    return static_cast<MaterialId>(materials_.size() - 1);
}

void World::SetMaterialPair(MaterialId a, MaterialId b, const PairMaterial& pair) {
    // The smaller id comes first, so (2, 1) and (1, 2) share an entry, and a later call replaces
    // an earlier one.
    pairMaterials_[{std::min(a, b), std::max(a, b)}] = pair;
}

// An entry for the pair wins outright and the combine modes are not consulted. Without one the two
// materials are mixed, and at() throws for an id that was not handed out by AddMaterial.
float World::CombinedFriction(const Body& a, const Body& b) const {
    const MaterialId ma = a.GetMaterial(), mb = b.GetMaterial();
    if (auto it = pairMaterials_.find({std::min(ma, mb), std::max(ma, mb)}); it != pairMaterials_.end()) {
        return it->second.friction;
    }
    const Material& x = materials_.at(ma);
    const Material& y = materials_.at(mb);
    return CombineValues(x.friction, y.friction, x.frictionCombine, y.frictionCombine);
}

float World::CombinedRestitution(const Body& a, const Body& b) const {
    const MaterialId ma = a.GetMaterial(), mb = b.GetMaterial();
    if (auto it = pairMaterials_.find({std::min(ma, mb), std::max(ma, mb)}); it != pairMaterials_.end()) {
        return it->second.restitution;
    }
    const Material& x = materials_.at(ma);
    const Material& y = materials_.at(mb);
    return CombineValues(x.restitution, y.restitution, x.restitutionCombine, y.restitutionCombine);
}

Body& World::CreateBody(const BodyDesc& desc) {
    const std::uint32_t id = nextId_++;
    auto body = std::unique_ptr<Body>(new Body(*this, id, desc));
    Body& ref = *body;
    bodies_.emplace(id, std::move(body));
    order_.push_back(&ref);
    AddToNative(ref);
    return ref;
}

// The reference is dead once this returns, which is why the id is read first. Events already
// queued for the body stay in pending_, and DispatchEvents skips them because FindBody no longer
// finds it.
void World::DestroyBody(Body& body) {
    const std::uint32_t id = body.Id();
    RemoveFromNative(body);
    // A destroyed body sends no exit events.
    std::erase_if(touching_, [id](std::uint64_t key) {
        return static_cast<std::uint32_t>(key >> 32) == id || static_cast<std::uint32_t>(key) == id;
    });
    std::erase(order_, &body);
    bodies_.erase(id);
}

Body* World::FindBody(std::uint32_t id) const {
    auto it = bodies_.find(id);
    return it == bodies_.end() ? nullptr : it->second.get();
}

void World::AddToNative(Body& body) {
    const int group = static_cast<int>(1u << body.Layer());
    // A mask of 0 matches no group, so a body with its collider off stays in the simulation and
    // still moves, but meets nothing.
    const int mask = body.ColliderEnabled() ? static_cast<int>(CollisionMask(body.Layer())) : 0;
    core_->world.addRigidBody(body.rigid_.get(), group, mask);
    // Adding a body makes Bullet give it the world's gravity, so the body's own choice has to be
    // applied afterwards.
    body.ApplyWorldGravity();
}

void World::RemoveFromNative(Body& body) { core_->world.removeRigidBody(body.rigid_.get()); }

int World::AddStepHook(std::function<void()> hook, StepPhase phase) {
    hooks_.push_back({nextHookId_, phase, std::move(hook)});
    return nextHookId_++;
}

void World::RemoveStepHook(int id) {
    std::erase_if(hooks_, [id](const Hook& hook) { return hook.id == id; });
}

void World::RunHooks(StepPhase phase) {
    // Hooks may add or remove hooks; a step runs the ones present when it started.
    const auto hooks = hooks_;
    // Because of the copy, a hook removed by an earlier one still runs in this pass, and an added
    // one waits for the next pass.
    for (const Hook& hook : hooks) {
        if (hook.phase == phase) hook.fn();
    }
}

// Whole steps are taken out of the accumulator and the rest is kept: with a step of 0.02, adding
// 0.05 to an empty accumulator runs 2 steps and leaves 0.01. The switch is tested again before
// each step because a hook or event handler may turn automatic simulation off.
int World::Advance(double gameSeconds) {
    if (!stepping_.autoSimulation) return 0;
    accumulator_ += gameSeconds;
    const double h = stepping_.fixedStep;
    // The tolerance keeps sums such as 60 × (1/60) × 2 from losing a step to rounding.
    const double tolerance = h * 1e-9;
    int steps = 0;
    while (accumulator_ + tolerance >= h && stepping_.autoSimulation) {
        Step();
        accumulator_ -= h;
        ++steps;
    }
    // The tolerance may let a step run slightly early, which leaves a tiny negative remainder.
    accumulator_ = std::max(accumulator_, 0.0);
    return steps;
}

void World::Step() {
    RunHooks(StepPhase::BeforeSimulation);
    RunSubSteps(stepping_.fixedStep);
    // Counted before the later hooks and the events, so they already see the number of the
    // finished step.
    ++stepCount_;
    RunHooks(StepPhase::AfterSimulation);
    DispatchEvents();
}

// Leaves the step count and the accumulator alone. With dt of 0 or less no time passes, but the
// hooks still run and queued events still go out.
void World::Simulate(double dt) {
    RunSubSteps(dt);
    RunHooks(StepPhase::AfterSimulation);
    DispatchEvents();
}

void World::RunSubSteps(double dt) {
    // Returning here also keeps the pending forces for the next call that does advance time.
    if (dt <= 0) return;
    // For example, 0.05 s in 12 sub-steps gives an h of about 0.00417 s.
    const auto h = static_cast<float>(dt / stepping_.subSteps);
    for (int k = 0; k < stepping_.subSteps; ++k) SubStep(h);
    for (Body* body : order_) {
        body->pendingForce_ = {};
        body->pendingTorque_ = {};
    }
}

void World::SubStep(float h) {
    // Bullet clears forces after each of its steps, so a force meant for the whole physics
    // step is applied again before every sub-step of it.
    for (Body* body : order_) {
        // Kept for the events: after the solver has run, the velocity already contains the bounce.
        body->preStepVelocity_ = body->LinearVelocity();
        if (body->type_ == BodyType::Dynamic) body->ApplyPendingForces();
    }
    ApplySurfaceFriction(h);
    // maxSubSteps 0: exactly one Bullet step of h, with no float time accumulator inside.
    core_->world.stepSimulation(h, 0, h);
    for (Body* body : order_) body->ClampAngularVelocity();
    // Done after each sub-step, so a touch that begins and ends within one step still gives an
    // enter and an exit event.
    CollectContacts();
}

// All bodies come out before the broadphase and solver are reset, then go back in creation order,
// as they would enter a new world. Poses, velocities, the step count and the accumulator are kept.
void World::ResetSimulationState() {
    for (Body* body : order_) RemoveFromNative(*body);
    core_->broadphase.resetPool(&core_->dispatcher);
    core_->solver.reset();
    for (Body* body : order_) {
        body->rigid_->clearForces();
        body->pendingForce_ = {};
        body->pendingTorque_ = {};
        body->rigid_->setDeactivationTime(0);
        AddToNative(*body);
    }
    touching_.clear();
    pending_.clear();
}

// Builds the sorted list of pairs touching now and compares it with touching_. Pairs only in the
// old list become exit events and pairs only in the new one become enter events; with old {A, B}
// and new {B, C}, A exits and C enters. Exits are queued before enters.
void World::CollectContacts() {
    btCollisionDispatcher& dispatcher = core_->dispatcher;
    std::vector<std::pair<std::uint64_t, btPersistentManifold*>> now;
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        Body* a = BodyOf(m->getBody0());
        Body* b = BodyOf(m->getBody1());
        if (!a || !b || (a->IsTrigger() && b->IsTrigger())) continue;
        const bool trigger = a->IsTrigger() || b->IsTrigger();
        bool touches = false;
        for (int p = 0; p < m->getNumContacts() && !touches; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            // Bullet also keeps contacts for shapes that are merely close. A gap of 0.001 counts
            // as a touch only if the solver applied an impulse across it; triggers get no impulse,
            // so for them only real overlap counts.
            touches = pt.getDistance() <= 0 || (!trigger && pt.getAppliedImpulse() > 0);
        }
        if (touches) now.emplace_back(PairKey(a->Id(), b->Id()), m);
    }
    // The set operations below need sorted keys, and sorting also makes event order follow body
    // ids instead of Bullet's manifold order. A pair with several manifolds then keeps one of
    // them.
    std::sort(now.begin(), now.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    now.erase(std::unique(now.begin(), now.end(),
                          [](const auto& x, const auto& y) { return x.first == y.first; }),
              now.end());

    std::vector<std::uint64_t> keys;
    keys.reserve(now.size());
    for (const auto& [key, m] : now) keys.push_back(key);

    auto isTriggerPair = [&](std::uint64_t key) {
        Body* a = FindBody(static_cast<std::uint32_t>(key >> 32));
        Body* b = FindBody(static_cast<std::uint32_t>(key));
        return (a && a->IsTrigger()) || (b && b->IsTrigger());
    };
    std::vector<std::uint64_t> gone;
    std::set_difference(touching_.begin(), touching_.end(), keys.begin(), keys.end(),
                        std::back_inserter(gone));
    for (std::uint64_t key : gone) {
        pending_.push_back({isTriggerPair(key) ? EventKind::TriggerExit : EventKind::CollisionExit,
                            static_cast<std::uint32_t>(key >> 32), static_cast<std::uint32_t>(key),
                            {}, {}});
    }
    for (const auto& [key, m] : now) {
        if (std::binary_search(touching_.begin(), touching_.end(), key)) continue;
        PendingEvent e{isTriggerPair(key) ? EventKind::TriggerEnter : EventKind::CollisionEnter,
                       static_cast<std::uint32_t>(key >> 32), static_cast<std::uint32_t>(key), {}, {}};
        Body* a = FindBody(e.a);
        Body* b = FindBody(e.b);
        // Bullet's normal points from its second body towards its first. Its order need not match
        // the id order of the event, so the normal is flipped where needed to point towards a.
        const bool aIsBody0 = BodyOf(m->getBody0()) == a;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            const Vec3 normalOnB = FromBt(pt.m_normalWorldOnB);
            e.contacts.push_back({FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f),
                                  aIsBody0 ? normalOnB : -normalOnB, pt.getDistance(),
                                  pt.getAppliedImpulse()});
        }
        e.relativeVelocity = b->preStepVelocity_ - a->preStepVelocity_;
        pending_.push_back(std::move(e));
    }
    touching_ = std::move(keys);
}

void World::DispatchEvents() {
    if (pending_.empty()) return;
    std::vector<PendingEvent> events;
    // The queue is emptied before any handler runs, so a handler that steps the world queues into
    // a fresh list instead of changing the one being walked. Without a handler the events are
    // dropped.
    events.swap(pending_);
    if (!eventHandler_) return;
    for (PendingEvent& e : events) {
        Body* a = FindBody(e.a);
        Body* b = FindBody(e.b);
        if (!a || !b) continue;
        ContactEvent ev{e.kind, a, b, e.contacts, e.relativeVelocity};
        eventHandler_(ev);
        // The handler may have destroyed either body.
        a = FindBody(e.a);
        b = FindBody(e.b);
        if (!a || !b) continue;
        // The second report is the same contact seen from b, so normals and relative velocity
        // change sign.
        for (ContactPoint& c : e.contacts) c.normal = -c.normal;
        ContactEvent back{e.kind, b, a, std::move(e.contacts), -e.relativeVelocity};
        eventHandler_(back);
    }
}

}  // namespace physics
