#include <cmath>

#include "platform/physics/Internal.h"
#include "platform/physics/World.h"

namespace physics {
namespace {

// Inertia factor of a solid sphere, I = 2/5 m r², which is also what Bullet gives a sphere.
constexpr float kSphereInertia = 0.4f;

Vec3 InPlane(const Vec3& v, const Vec3& n) { return v - n * v.Dot(n); }

Vec3 Shorten(const Vec3& v, float by) {
    const float len = v.Length();
    return len > by ? v * ((len - by) / len) : Vec3{};
}

// A ball on cloth: while the contact point slips the kinetic friction slows it and spins it
// up until it rolls (the slip falls at 3.5·μs·g); a rolling ball loses speed at μr·g with its
// rotation slaved to its speed; the spin about the normal decays at a constant rate.
void ClothStep(btRigidBody& rb, const SurfaceFriction& s, float radius, const Vec3& n, float g,
               float h) {
    const Vec3 normalVelocity = n * FromBt(rb.getLinearVelocity()).Dot(n);
    Vec3 v = InPlane(FromBt(rb.getLinearVelocity()), n);
    Vec3 w = FromBt(rb.getAngularVelocity());
    const Vec3 toContact = n * radius;
    const float inertia = kSphereInertia * radius * radius;
    const Vec3 slip = InPlane(v + w.Cross(toContact), n);
    const float slipStep = 3.5f * s.sliding * g * h;
    const float slipSpeed = slip.Length();
    Vec3 dv = slipSpeed > slipStep ? slip * (-s.sliding * g * h / slipSpeed) : slip * (-1.0f / 3.5f);
    v += dv;
    w += toContact.Cross(dv) / inertia;
    if (slipSpeed <= slipStep) {
        v = Shorten(v, s.rolling * g * h);
        w = n * w.Dot(n) + v.Cross(n) / radius;
    }
    const float spin = w.Dot(n);
    const float spinLeft = std::max(std::fabs(spin) - s.spinDeceleration * h, 0.0f);
    w += n * (std::copysign(spinLeft, spin) - spin);
    rb.setLinearVelocity(ToBt(v + normalVelocity));
    rb.setAngularVelocity(ToBt(w));
}

// A body sliding on a pitch: constant deceleration along its velocity until it stops.
void PitchStep(btRigidBody& rb, const SurfaceFriction& s, const Vec3& n, float g, float h) {
    const Vec3 velocity = FromBt(rb.getLinearVelocity());
    const Vec3 normalVelocity = n * velocity.Dot(n);
    rb.setLinearVelocity(ToBt(Shorten(InPlane(velocity, n), s.sliding * g * h) + normalVelocity));
}

}  // namespace

void World::ApplySurfaceFriction(float h) {
    const float g = settings_.gravity.Length();
    if (g <= 0) return;
    const Vec3 n = settings_.gravity / g;
    for (Body* body : order_) {
        const SurfaceFriction& s = body->surface_;
        if (s.model == SurfaceFriction::Model::None || !body->HeldOnSurface(n)) continue;
        btRigidBody& rb = *body->rigid_;
        if (!rb.isActive()) continue;
        if (s.model == SurfaceFriction::Model::Pitch) {
            PitchStep(rb, s, n, g, h);
        } else if (const auto* sphere = std::get_if<SphereShape>(&body->shape_)) {
            ClothStep(rb, s, sphere->radius, n, g, h);
        }
    }
}

}  // namespace physics
