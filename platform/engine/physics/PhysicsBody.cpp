/*
 * Keeps a game object's transform and its body in the physics world in step. While the component
 * is enabled the live state is in body_; OnDisable reads it back into desc_, and OnEnable builds a
 * new body from that. Getters ask the body first and fall back to desc_, the transform or zero.
 * PullTransform belongs before a physics step and PushTransform after it; the synced pose they
 * share tells moves by game code from moves by the simulation.
 */
#include "platform/engine/physics/PhysicsBody.h"

#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/physics/Physics.h"

namespace engine {

PhysicsBody::PhysicsBody(physics::BodyDesc desc) : desc_(std::move(desc)) {}

void PhysicsBody::OnEnable() {
    if (body_) return;
    // The pose in the description is replaced each time, so the body starts where the object
    // stands now, not where its last body was taken away.
    desc_.pose = {ToPhysics(transform().position()), ToPhysics(transform().rotation())};
    if (desc_.name.empty()) desc_.name = gameObject().name;
    if (desc_.tag.empty()) desc_.tag = gameObject().tag;
    body_ = &Physics::World().CreateBody(desc_);
    body_->SetUserData(this);
    // The collider switch is kept outside desc_, so each new body has to be told about it.
    body_->SetColliderEnabled(colliderEnabled_);
    // Body and transform agree at this point; without recording it, the next PullTransform could
    // take the starting pose for a move and teleport the body.
    syncedPosition_ = transform().position();
    syncedRotation_ = transform().rotation();
}

void PhysicsBody::OnDisable() {
    if (!body_) return;
    // Must come before DestroyBody: with a body present, SetKinematic changes only the body, so
    // this is where such a change reaches desc_.
    desc_ = body_->Describe();
    Physics::World().DestroyBody(*body_);
    body_ = nullptr;
}

// Does nothing if the object was disabled first, as body_ is null by then.
void PhysicsBody::OnDestroy() { OnDisable(); }

// Called before each physics step: a transform moved by game code carries its body along.
void PhysicsAccess::PullTransform(PhysicsBody& b) {
    if (!b.body_) return;
    const Vector3 p = b.transform().position();
    const Quaternion q = b.transform().rotation();
    // An exact comparison, so even the smallest move by game code counts, and an untouched
    // transform costs no teleport.
    if (p == b.syncedPosition_ && q == b.syncedRotation_) return;
    b.body_->Teleport({ToPhysics(p), ToPhysics(q)});
    b.syncedPosition_ = p;
    b.syncedRotation_ = q;
}

// Called after each physics step: a moving dynamic body carries its transform along.
void PhysicsAccess::PushTransform(PhysicsBody& b) {
    if (!b.body_ || b.body_->Type() != physics::BodyType::Dynamic || b.body_->IsSleeping()) return;
    const physics::Pose pose = b.body_->GetPose();
    b.transform().SetPosition(FromPhysics(pose.position));
    b.transform().SetRotation(FromPhysics(pose.rotation));
    // Read back from the transform rather than copied from pose: a transform may return a slightly
    // different value than it was given, and PullTransform compares exactly.
    b.syncedPosition_ = b.transform().position();
    b.syncedRotation_ = b.transform().rotation();
}

Vector3 PhysicsBody::position() const { return body_ ? FromPhysics(body_->Position()) : transform().position(); }

Quaternion PhysicsBody::rotation() const { return body_ ? FromPhysics(body_->Rotation()) : transform().rotation(); }

void PhysicsBody::SetPosition(Vector3 position) {
    transform().SetPosition(position);
    // Marks the move as already known, so PullTransform does not teleport the body a second time
    // for it.
    syncedPosition_ = transform().position();
    if (body_) body_->SetPosition(ToPhysics(position));
}

void PhysicsBody::SetRotation(Quaternion rotation) {
    transform().SetRotation(rotation);
    syncedRotation_ = transform().rotation();
    if (body_) body_->SetRotation(ToPhysics(rotation));
}

Vector3 PhysicsBody::velocity() const { return body_ ? FromPhysics(body_->LinearVelocity()) : Vector3{}; }

// Without a body the value is dropped, not kept for the next OnEnable; forces and torques behave
// the same way.
void PhysicsBody::SetVelocity(Vector3 velocity) {
    if (body_) body_->SetLinearVelocity(ToPhysics(velocity));
}

Vector3 PhysicsBody::angularVelocity() const { return body_ ? FromPhysics(body_->AngularVelocity()) : Vector3{}; }

void PhysicsBody::SetAngularVelocity(Vector3 velocity) {
    if (body_) body_->SetAngularVelocity(ToPhysics(velocity));
}

void PhysicsBody::AddForce(Vector3 force, ForceMode mode) {
    if (!body_) return;
    if (mode == ForceMode::Impulse) {
        body_->AddImpulse(ToPhysics(force));
    } else {
        body_->AddForce(ToPhysics(force));
    }
}

void PhysicsBody::AddTorque(Vector3 torque) {
    if (body_) body_->AddTorque(ToPhysics(torque));
}

void PhysicsBody::AddForceAtPosition(Vector3 force, Vector3 point, ForceMode mode) {
    if (!body_) return;
    if (mode == ForceMode::Impulse) {
        body_->AddImpulseAtPoint(ToPhysics(force), ToPhysics(point));
        return;
    }
    body_->AddForce(ToPhysics(force));
    // The turning part of an off-centre force is arm times force, with the arm measured from
    // position(). A point 2 to the right, pushed by (0, 3, 0), gives a torque of (0, 0, 6).
    body_->AddTorque(ToPhysics(Cross(point - position(), force)));
}

void PhysicsBody::Sleep() {
    if (body_) body_->Sleep();
}

void PhysicsBody::WakeUp() {
    if (body_) body_->WakeUp();
}

bool PhysicsBody::IsSleeping() const { return body_ && body_->IsSleeping(); }

bool PhysicsBody::isKinematic() const { return body_ ? body_->IsKinematic() : desc_.type == physics::BodyType::Kinematic; }

// Without a body the choice is stored for the next OnEnable, except that a static description
// stays static.
void PhysicsBody::SetKinematic(bool kinematic) {
    if (body_) {
        body_->SetKinematic(kinematic);
    } else if (desc_.type != physics::BodyType::Static) {
        desc_.type = kinematic ? physics::BodyType::Kinematic : physics::BodyType::Dynamic;
    }
}

bool PhysicsBody::useGravity() const { return body_ ? body_->UseGravity() : desc_.useGravity; }

// Stored in both places, as the setters for mass, spin limit, constraints, layer and material do,
// so the value holds whether or not a body exists.
void PhysicsBody::SetUseGravity(bool use) {
    if (body_) body_->SetUseGravity(use);
    desc_.useGravity = use;
}

float PhysicsBody::mass() const { return body_ ? body_->Mass() : desc_.mass; }

void PhysicsBody::SetMass(float mass) {
    if (body_) body_->SetMass(mass);
    desc_.mass = mass;
}

float PhysicsBody::maxAngularVelocity() const {
    return body_ ? body_->MaxAngularVelocity() : desc_.maxAngularVelocity;
}

void PhysicsBody::SetMaxAngularVelocity(float limit) {
    if (body_) body_->SetMaxAngularVelocity(limit);
    desc_.maxAngularVelocity = limit;
}

std::uint32_t PhysicsBody::constraints() const { return body_ ? body_->Constraints() : desc_.constraints; }

void PhysicsBody::SetConstraints(std::uint32_t constraints) {
    if (body_) body_->SetConstraints(constraints);
    desc_.constraints = constraints;
}

int PhysicsBody::layer() const { return body_ ? body_->Layer() : desc_.layer; }

void PhysicsBody::SetLayer(int layer) {
    if (body_) body_->SetLayer(layer);
    desc_.layer = layer;
}

physics::MaterialId PhysicsBody::material() const { return body_ ? body_->GetMaterial() : desc_.material; }

void PhysicsBody::SetMaterial(physics::MaterialId material) {
    if (body_) body_->SetMaterial(material);
    desc_.material = material;
}

void PhysicsBody::SetColliderEnabled(bool enabled) {
    colliderEnabled_ = enabled;
    if (body_) body_->SetColliderEnabled(enabled);
}

}  // namespace engine
