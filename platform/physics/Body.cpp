/*
 * Wraps one Bullet rigid body and keeps the settings Bullet has no place for, such as layer,
 * collider switch and drag rates. The constructor builds the shape, then the native body, then
 * pushes type, mass, damping, axis freezes and sleep thresholds into it. Forces gather in
 * pendingForce_ and pendingTorque_ until ApplyPendingForces hands them to Bullet, while impulses
 * and velocities go to Bullet at once. Changes of motion type, layer or collider state take the
 * body out of the native world and add it again.
 */
#include "platform/physics/Body.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Internal.h"
#include "platform/physics/World.h"

namespace physics {
namespace {

// A body with one of these shapes becomes Static whatever type its description asks for.
bool ShapeIsStaticOnly(const Shape& shape) {
    return std::holds_alternative<PlaneShape>(shape) || std::holds_alternative<MeshShape>(shape);
}

// Exponential decay rate per second to Bullet's fraction of velocity lost per second.
float ToBulletDamping(float rate) { return 1.0f - std::exp(-std::max(rate, 0.0f)); }

}  // namespace

// initialType_ copies type_, so type_ must stay declared before it in the class. The layer is
// clamped because queries shift a 32-bit mask by it: layer 40 becomes 31.
Body::Body(World& world, std::uint32_t id, const BodyDesc& desc)
    : world_(&world),
      id_(id),
      name_(desc.name),
      tag_(desc.tag),
      type_(ShapeIsStaticOnly(desc.shape) ? BodyType::Static : desc.type),
      initialType_(type_),
      isTrigger_(desc.isTrigger),
      shape_(desc.shape),
      mass_(desc.mass),
      useGravity_(desc.useGravity),
      maxAngularVelocity_(desc.maxAngularVelocity),
      layer_(std::clamp(desc.layer, 0, kLayerCount - 1)),
      material_(desc.material),
      surface_(desc.surface) {
    shapeHolder_ = MakeShape(desc.shape, desc.margin);
    // No motion state is passed, so the pose lives in the rigid body itself, where GetPose and
    // Teleport use it. The mass of 0 stands until ApplyMassProps below.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shapeHolder_->shape.get());
    info.m_startWorldTransform = ToBt(desc.pose);
    rigid_ = std::make_unique<btRigidBody>(info);
    // Queries find their way from a Bullet object back to its Body through this pointer.
    rigid_->setUserPointer(this);
    int flags = rigid_->getCollisionFlags();
    if (type_ == BodyType::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (type_ == BodyType::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rigid_->setCollisionFlags(flags);
    // Teleport does not wake kinematic bodies, so they must not be allowed to fall asleep.
    if (type_ == BodyType::Kinematic) rigid_->forceActivationState(DISABLE_DEACTIVATION);
    ApplyMassProps();
    SetDrag(desc.drag);
    SetAngularDrag(desc.angularDrag);
    SetConstraints(desc.constraints);
    ApplySleepThresholds();
}

Body::~Body() = default;

// Bullet treats mass 0 as immovable and marks the body static; a non-zero mass clears that mark.
// Static and kinematic bodies therefore get 0 here while mass_ keeps the requested value.
void Body::ApplyMassProps() {
    if (type_ != BodyType::Dynamic) {
        rigid_->setMassProps(0, btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        shapeHolder_->shape->calculateLocalInertia(mass_, inertia);
        rigid_->setMassProps(mass_, inertia);
    }
    rigid_->updateInertiaTensor();
}

void Body::ApplySleepThresholds() {
    // Kinetic energy per unit mass below E: |v| < sqrt(2E), |w| < sqrt(2E m / I).
    const float e = std::max(world_->Settings().sleepThreshold, 0.0f);
    const float linear = std::sqrt(2 * e);
    float angular = linear;
    // The largest inertia gives the strictest angular limit. With E = 0.005 the linear limit is
    // sqrt(0.01) = 0.1; a solid sphere of mass 1 and radius 0.5 has inertia 0.1, so its angular
    // limit is sqrt(0.01 / 0.1), about 0.32 rad/s.
    if (type_ == BodyType::Dynamic && mass_ > 0) {
        btVector3 inertia(0, 0, 0);
        shapeHolder_->shape->calculateLocalInertia(mass_, inertia);
        const float largest = inertia[inertia.maxAxis()];
        if (largest > 0) angular = std::sqrt(2 * e * mass_ / largest);
    }
    rigid_->setSleepingThresholds(linear, angular);
}

void Body::ApplyWorldGravity() {
    int flags = rigid_->getFlags();
    if (useGravity_) {
        rigid_->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
        rigid_->setGravity(ToBt(world_->Settings().gravity));
    } else {
        // Without this flag Bullet would overwrite the zero gravity with the world's when the body
        // is next added to it.
        rigid_->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
        rigid_->setGravity(btVector3(0, 0, 0));
    }
}

BodyDesc Body::Describe() const {
    BodyDesc d;
    d.name = name_;
    d.tag = tag_;
    d.type = type_;
    d.shape = shape_;
    // Read from the live shape, so a description made with -1 comes back with the margin Bullet
    // reports.
    d.margin = shapeHolder_->shape->getMargin();
    d.pose = GetPose();
    d.mass = mass_;
    d.drag = drag_;
    d.angularDrag = angularDrag_;
    d.useGravity = useGravity_;
    d.isTrigger = isTrigger_;
    d.layer = layer_;
    d.material = material_;
    d.maxAngularVelocity = maxAngularVelocity_;
    d.constraints = constraints_;
    d.surface = surface_;
    return d;
}

Pose Body::GetPose() const { return FromBt(rigid_->getCenterOfMassTransform()); }

void Body::Teleport(const Pose& pose) {
    // The centre-of-mass setter also refreshes the world inertia tensor and the interpolation
    // pose; setting the world transform alone leaves both stale and breaks reproducibility.
    rigid_->setCenterOfMassTransform(ToBt(pose));
    // Refreshes the broadphase box now, so that a query made before the next step looks for the
    // body in its new place.
    world_->Native().updateSingleAabb(rigid_.get());
    if (type_ == BodyType::Dynamic) rigid_->activate(true);
}

void Body::SetPosition(const Vec3& position) { Teleport({position, Rotation()}); }

void Body::SetRotation(const Quat& rotation) { Teleport({Position(), rotation}); }

void Body::ResetTo(const Pose& pose) {
    rigid_->setLinearVelocity(btVector3(0, 0, 0));
    rigid_->setAngularVelocity(btVector3(0, 0, 0));
    // Drops forces already handed to Bullet; the two pending sums below hold those not yet handed
    // over.
    rigid_->clearForces();
    pendingForce_ = {};
    pendingTorque_ = {};
    rigid_->setDeactivationTime(0);
    Teleport(pose);
}

Vec3 Body::LinearVelocity() const { return FromBt(rigid_->getLinearVelocity()); }

Vec3 Body::AngularVelocity() const { return FromBt(rigid_->getAngularVelocity()); }

void Body::SetLinearVelocity(const Vec3& velocity) {
    if (type_ != BodyType::Dynamic) return;
    rigid_->setLinearVelocity(ToBt(velocity));
    rigid_->activate(true);
}

void Body::SetAngularVelocity(const Vec3& velocity) {
    if (type_ != BodyType::Dynamic) return;
    rigid_->setAngularVelocity(ToBt(velocity));
    rigid_->activate(true);
}

void Body::AddForce(const Vec3& force) {
    if (type_ == BodyType::Dynamic) pendingForce_ += force;
}

void Body::AddTorque(const Vec3& torque) {
    if (type_ == BodyType::Dynamic) pendingTorque_ += torque;
}

void Body::AddImpulse(const Vec3& impulse) {
    if (type_ != BodyType::Dynamic) return;
    // Bullet's impulse calls do not wake a sleeping body. The velocity changes by impulse / mass,
    // so an impulse of 2 on mass 0.5 adds 4.
    rigid_->activate(true);
    rigid_->applyCentralImpulse(ToBt(impulse));
}

void Body::AddImpulseAtPoint(const Vec3& impulse, const Vec3& worldPoint) {
    if (type_ != BodyType::Dynamic) return;
    rigid_->activate(true);
    // Bullet takes the point relative to the centre of mass.
    rigid_->applyImpulse(ToBt(impulse), ToBt(worldPoint) - rigid_->getCenterOfMassPosition());
}

// The sums are not cleared here: calling this again applies the same force again until something
// resets them.
void Body::ApplyPendingForces() {
    if (pendingForce_ == Vec3{} && pendingTorque_ == Vec3{}) return;
    rigid_->applyCentralForce(ToBt(pendingForce_));
    rigid_->applyTorque(ToBt(pendingTorque_));
}

void Body::ClampAngularVelocity() {
    if (maxAngularVelocity_ <= 0 || type_ != BodyType::Dynamic) return;
    const btVector3 w = rigid_->getAngularVelocity();
    const float speed = w.length();
    // Scaling the whole vector keeps the spin axis. With a limit of 10, (0, 30, 40) has speed 50
    // and becomes (0, 6, 8).
    if (speed > maxAngularVelocity_) rigid_->setAngularVelocity(w * (maxAngularVelocity_ / speed));
}

void Body::Sleep() {
    if (type_ != BodyType::Dynamic) return;
    rigid_->setLinearVelocity(btVector3(0, 0, 0));
    rigid_->setAngularVelocity(btVector3(0, 0, 0));
    rigid_->forceActivationState(ISLAND_SLEEPING);
}

void Body::WakeUp() {
    if (type_ == BodyType::Dynamic) rigid_->activate(true);
}

bool Body::IsSleeping() const {
    // A body that Bullet merely considers ready to sleep still counts as awake.
    return type_ == BodyType::Dynamic && rigid_->getActivationState() == ISLAND_SLEEPING;
}

// On a kinematic body the new mass is just stored; it takes effect when SetKinematic(false)
// applies the mass again.
void Body::SetMass(float mass) {
    mass_ = mass;
    ApplyMassProps();
    ApplySleepThresholds();
}

void Body::SetDrag(float drag) {
    drag_ = drag;
    // Bullet sets both dampings in one call, so the other rate is passed along unchanged. A drag
    // of 1 gives a damping of about 0.63, leaving 37% of the velocity after one second.
    rigid_->setDamping(ToBulletDamping(drag_), ToBulletDamping(angularDrag_));
}

void Body::SetAngularDrag(float drag) {
    angularDrag_ = drag;
    rigid_->setDamping(ToBulletDamping(drag_), ToBulletDamping(angularDrag_));
}

void Body::SetUseGravity(bool use) {
    useGravity_ = use;
    ApplyWorldGravity();
    // A sleeping body would otherwise hang in place after gravity is turned on.
    if (use) WakeUp();
}

void Body::SetKinematic(bool kinematic) {
    if (initialType_ == BodyType::Static || kinematic == IsKinematic()) return;
    // Bullet sorts bodies into static and moving ones when they are added, so flags and mass must
    // change while the body is outside the world.
    world_->RemoveFromNative(*this);
    type_ = kinematic ? BodyType::Kinematic : BodyType::Dynamic;
    int flags = rigid_->getCollisionFlags();
    if (kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    rigid_->setCollisionFlags(flags);
    rigid_->setLinearVelocity(btVector3(0, 0, 0));
    rigid_->setAngularVelocity(btVector3(0, 0, 0));
    ApplyMassProps();
    // The plain activation setter refuses to leave DISABLE_DEACTIVATION, so the state has to be
    // forced.
    rigid_->forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    rigid_->setDeactivationTime(0);
    world_->AddToNative(*this);
}

void Body::SetConstraints(std::uint32_t constraints) {
    constraints_ = constraints;
    // A factor of 0 cancels what forces and impulses do along that axis. Freezing position Y and
    // rotation X gives linear (1, 0, 1) and angular (0, 1, 1).
    auto free = [&](std::uint32_t bit) { return (constraints & bit) ? 0.0f : 1.0f; };
    rigid_->setLinearFactor(
        btVector3(free(kFreezePositionX), free(kFreezePositionY), free(kFreezePositionZ)));
    rigid_->setAngularFactor(
        btVector3(free(kFreezeRotationX), free(kFreezeRotationY), free(kFreezeRotationZ)));
}

// Finds the world axis closest to gravity and asks whether position is frozen along it. For (0,
// -1, 0) that is Y; ties go to X first, then Y.
bool Body::HeldOnSurface(const Vec3& gravityDir) const {
    if (type_ != BodyType::Dynamic || isTrigger_) return false;
    const Vec3 a{std::fabs(gravityDir.x), std::fabs(gravityDir.y), std::fabs(gravityDir.z)};
    const std::uint32_t axisBit = (a.x >= a.y && a.x >= a.z) ? kFreezePositionX
                                  : (a.y >= a.z)             ? kFreezePositionY
                                                             : kFreezePositionZ;
    return (constraints_ & axisBit) != 0;
}

void Body::SetLayer(int layer) {
    layer_ = std::clamp(layer, 0, kLayerCount - 1);
    Refilter();
}

void Body::SetColliderEnabled(bool enabled) {
    // Leaving early avoids rebuilding the body's contact pairs for nothing.
    if (enabled == colliderEnabled_) return;
    colliderEnabled_ = enabled;
    Refilter();
}

void Body::Refilter() {
    // Filter fields edited in place would not create pairs for bodies that already overlap.
    world_->RemoveFromNative(*this);
    world_->AddToNative(*this);
}

}  // namespace physics
