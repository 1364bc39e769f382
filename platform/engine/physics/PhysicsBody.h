#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/physics/Body.h"

namespace engine {

class PhysicsBody;

struct ContactPoint {
    Vector3 point;
    Vector3 normal;  // from the other body towards this one
    float separation = 0;
    float impulse = 0;
};

// What a collision event tells the components of one of the two objects.
struct Collision {
    PhysicsBody* body = nullptr;  // the other body
    GameObject* gameObject = nullptr;
    std::vector<ContactPoint> contacts;
    Vector3 relativeVelocity;  // of the other body, just before the contact
};

// Components that want contact events derive from this too; every such component of an
// active object with a PhysicsBody gets its body's events, after the physics step.
class CollisionListener {
public:
    virtual ~CollisionListener() = default;
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnCollisionExit(const Collision& collision) { (void)collision; }
    virtual void OnTriggerEnter(PhysicsBody& other) { (void)other; }
    virtual void OnTriggerExit(PhysicsBody& other) { (void)other; }
};

enum class ForceMode : std::uint8_t {
    Force,    // continuous, over the next physics step
    Impulse,  // instantaneous change of momentum
};

// The collider and rigid body of a GameObject. The body starts at the object's world pose;
// afterwards a moved transform moves the body (a teleport that keeps velocities), and after
// every physics step a dynamic body moves its transform. Inactive objects have no body; a
// destroyed object's body leaves the world.
class PhysicsBody : public Component {
public:
    explicit PhysicsBody(physics::BodyDesc desc);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The library body while the object is active, else null.
    physics::Body* body() const { return body_; }
    const physics::Shape& shape() const { return desc_.shape; }
    bool isTrigger() const { return desc_.isTrigger; }

    Vector3 position() const;
    Quaternion rotation() const;
    // Teleports body and transform together.
    void SetPosition(Vector3 position);
    void SetRotation(Quaternion rotation);

    Vector3 velocity() const;
    void SetVelocity(Vector3 velocity);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 velocity);
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    // Continuous, over the next physics step.
    void AddTorque(Vector3 torque);
    void AddForceAtPosition(Vector3 force, Vector3 point, ForceMode mode = ForceMode::Force);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    bool isKinematic() const;
    void SetKinematic(bool kinematic);
    bool useGravity() const;
    void SetUseGravity(bool use);
    float mass() const;
    void SetMass(float mass);
    float maxAngularVelocity() const;
    void SetMaxAngularVelocity(float limit);
    std::uint32_t constraints() const;
    void SetConstraints(std::uint32_t constraints);
    int layer() const;
    void SetLayer(int layer);
    physics::MaterialId material() const;
    void SetMaterial(physics::MaterialId material);
    bool colliderEnabled() const { return colliderEnabled_; }
    void SetColliderEnabled(bool enabled);

private:
    friend class Physics;
    friend struct PhysicsAccess;

    // The description kept while there is no body, refreshed from the body when it goes.
    physics::BodyDesc desc_;
    physics::Body* body_ = nullptr;
    bool colliderEnabled_ = true;
    // The transform's world pose as last written or seen, to spot moves made by game code.
    Vector3 syncedPosition_;
    Quaternion syncedRotation_;
};

// How the world keeps bodies and transforms in step (used by Physics only).
struct PhysicsAccess {
    static void PullTransform(PhysicsBody& b);
    static void PushTransform(PhysicsBody& b);
    static void Detach(PhysicsBody& b) { b.body_ = nullptr; }
};

}  // namespace engine
