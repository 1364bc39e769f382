#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/physics/Events.h"
#include "platform/physics/Material.h"
#include "platform/physics/Math.h"
#include "platform/physics/Shape.h"

class btRigidBody;
class btCollisionShape;

namespace physics {

class World;
struct ShapeHolder;

enum class BodyType : std::uint8_t { Static, Kinematic, Dynamic };

// Freezes of position and rotation axes, combined with |.
enum Constraint : std::uint32_t {
    kFreezeNone = 0,
    kFreezePositionX = 1u << 0,
    kFreezePositionY = 1u << 1,
    kFreezePositionZ = 1u << 2,
    kFreezeRotationX = 1u << 3,
    kFreezeRotationY = 1u << 4,
    kFreezeRotationZ = 1u << 5,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
};

// Friction of a body against the surface it lies on, computed by the library each sub-step
// instead of by contacts, for bodies held on a plane (position frozen along gravity's axis).
// Cloth: a ball slides (kinetic friction at the contact point, which also spins it up), rolls
// (constant rolling resistance) and loses spin about the normal at a constant rate. Pitch: a
// body decelerates at sliding·g until it stops.
struct SurfaceFriction {
    enum class Model : std::uint8_t { None, Cloth, Pitch };
    Model model = Model::None;
    float sliding = 0;
    float rolling = 0;
    // Angular deceleration about the surface normal, rad/s².
    float spinDeceleration = 0;
};

struct BodyDesc {
    std::string name;
    std::string tag;
    BodyType type = BodyType::Dynamic;
    Shape shape = SphereShape{};
    // Collision margin of convex shapes; below 0 keeps Bullet's default for the shape.
    float margin = -1;
    Pose pose;
    float mass = 1;
    // Exponential decay rates of the velocities, per second.
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isTrigger = false;
    int layer = 0;
    MaterialId material = kDefaultMaterial;
    // Largest angular speed, rad/s; 0 means none.
    float maxAngularVelocity = 0;
    std::uint32_t constraints = kFreezeNone;
    SurfaceFriction surface;
};

// A collider and, unless static, the rigid body that moves it. Owned by its World; a pointer
// stays valid until World::DestroyBody.
class Body {
public:
    ~Body();
    Body(const Body&) = delete;
    Body& operator=(const Body&) = delete;

    std::uint32_t Id() const { return id_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    void* UserData() const { return userData_; }
    void SetUserData(void* data) { userData_ = data; }
    World& GetWorld() const { return *world_; }
    BodyType Type() const { return type_; }
    bool IsTrigger() const { return isTrigger_; }
    const Shape& GetShape() const { return shape_; }

    // The description that would make this body again as it is now (pose included).
    BodyDesc Describe() const;

    Pose GetPose() const;
    Vec3 Position() const { return GetPose().position; }
    Quat Rotation() const { return GetPose().rotation; }
    // Moves the body there at once (the next step sees it there), keeping its velocities.
    void Teleport(const Pose& pose);
    void SetPosition(const Vec3& position);
    void SetRotation(const Quat& rotation);
    // Teleport with velocities, pending forces and the sleep timer cleared.
    void ResetTo(const Pose& pose);

    Vec3 LinearVelocity() const;
    Vec3 AngularVelocity() const;
    // Setting a velocity wakes the body.
    void SetLinearVelocity(const Vec3& velocity);
    void SetAngularVelocity(const Vec3& velocity);
    // Continuous force and torque: they accumulate until the next physics step (or Simulate)
    // and act over all of it. They do not wake a sleeping body.
    void AddForce(const Vec3& force);
    void AddTorque(const Vec3& torque);
    // Instantaneous changes of momentum; they wake the body.
    void AddImpulse(const Vec3& impulse);
    void AddImpulseAtPoint(const Vec3& impulse, const Vec3& worldPoint);

    // Stops the body dead (exact zero velocities) and puts it to sleep.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    float Mass() const { return mass_; }
    void SetMass(float mass);
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return type_ == BodyType::Kinematic; }
    // Switches a dynamic body to kinematic (moved only by Teleport) and back.
    void SetKinematic(bool kinematic);
    float MaxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float limit) { maxAngularVelocity_ = limit; }
    std::uint32_t Constraints() const { return constraints_; }
    void SetConstraints(std::uint32_t constraints);
    int Layer() const { return layer_; }
    void SetLayer(int layer);
    MaterialId GetMaterial() const { return material_; }
    void SetMaterial(MaterialId material) { material_ = material; }
    // A disabled collider touches nothing and is found by no query; the body still moves.
    bool ColliderEnabled() const { return colliderEnabled_; }
    void SetColliderEnabled(bool enabled);
    const SurfaceFriction& Surface() const { return surface_; }
    void SetSurface(const SurfaceFriction& surface) { surface_ = surface; }

private:
    friend class World;
    Body(World& world, std::uint32_t id, const BodyDesc& desc);

    void ApplyMassProps();
    void ApplySleepThresholds();
    void ApplyWorldGravity();
    void ApplyPendingForces();
    void ClampAngularVelocity();
    bool HeldOnSurface(const Vec3& gravityDir) const;
    void Refilter();

    World* world_;
    std::uint32_t id_;
    std::string name_, tag_;
    void* userData_ = nullptr;
    BodyType type_;
    BodyType initialType_;
    bool isTrigger_;
    Shape shape_;
    float mass_;
    float drag_ = 0, angularDrag_ = 0;
    bool useGravity_;
    float maxAngularVelocity_;
    std::uint32_t constraints_ = 0;
    int layer_;
    MaterialId material_;
    bool colliderEnabled_ = true;
    SurfaceFriction surface_;
    Vec3 pendingForce_, pendingTorque_;
    // Velocity before the current sub-step, for the approach speed of contacts.
    Vec3 preStepVelocity_;
    std::unique_ptr<ShapeHolder> shapeHolder_;
    std::unique_ptr<btRigidBody> rigid_;
};

}  // namespace physics
