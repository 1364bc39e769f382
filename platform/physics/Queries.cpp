/*
 * Answers ray and sphere casts by running Bullet's tests with callbacks that filter on layer and
 * collider state, then turning the results into RaycastHit values. A ray keeps the closest hit,
 * while a sphere sweep gathers its hits, sorts them by distance and drops those at the start.
 * SphereCast is the first entry of SphereCastAll, so both follow the same rules. Trigger bodies
 * are reported too, marked by isTrigger.
 */
#include <algorithm>

#include "platform/physics/Internal.h"
#include "platform/physics/World.h"

namespace physics {
namespace {

// Compared with a travelled distance, not with a fraction of the sweep, so it means the same for
// short and long casts.
constexpr float kStartOverlap = 1e-6f;

// Queries filter by the caller's layer mask alone (not by the collision matrix) and never see a
// disabled collider.
bool Wanted(const btBroadphaseProxy* proxy, LayerMask mask) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* body = object ? static_cast<const Body*>(object->getUserPointer()) : nullptr;
    // Body keeps its layer within 0 to 31, which keeps this shift valid. Layer 3 passes a mask of
    // 8, since 8 >> 3 is 1.
    return body && body->ColliderEnabled() && ((mask >> body->Layer()) & 1u);
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, LayerMask m)
        : ClosestRayResultCallback(from, to), mask(m) {}
    // Replaces Bullet's own group and mask test, which would bring in the collision filtering.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Wanted(proxy, mask); }
    LayerMask mask;
};

struct SweepHit {
    const btCollisionObject* object;
    float fraction;
    btVector3 point, normal;
};

// Collects every object the sweep meets. The closest fraction stays at 1 so that Bullet does
// not cut later objects short.
struct SweepAllCallback : btCollisionWorld::ConvexResultCallback {
    explicit SweepAllCallback(LayerMask m) : mask(m) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Wanted(proxy, mask); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // Bullet may give the normal in the hit object's frame, which is then rotated into world
        // space. The hit point is already in world space, despite its name.
        const btVector3 normal = normalInWorldSpace
                                     ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hits.push_back({r.m_hitCollisionObject, r.m_hitFraction, r.m_hitPointLocal, normal});
        return m_closestHitFraction;
    }
    LayerMask mask;
    std::vector<SweepHit> hits;
};

RaycastHit ToHit(const btCollisionObject* object, float distance, const btVector3& point,
                 const btVector3& normal) {
    // Needs no null check, because Wanted has already turned away objects without a Body.
    Body* body = static_cast<Body*>(object->getUserPointer());
    return {body, FromBt(point), FromBt(normal), distance, body->IsTrigger()};
}

}  // namespace

std::optional<RaycastHit> World::RayCast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                         LayerMask mask) const {
    const Vec3 d = direction.Normalized();
    // Normalized returns exactly zero for a zero direction, which has nothing to cast along.
    if (d == Vec3{} || maxDistance <= 0) return std::nullopt;
    const btVector3 from = ToBt(origin), to = ToBt(origin + d * maxDistance);
    RayCallback cb(from, to, mask);
    core_->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    // The ray is maxDistance long, so the fraction scales straight to a distance: 0.25 of 20 is 5.
    return ToHit(cb.m_collisionObject, cb.m_closestHitFraction * maxDistance, cb.m_hitPointWorld,
                 cb.m_hitNormalWorld);
}

// Distances are how far the sphere's centre travels until contact, not how far away the hit point
// is. A sphere of radius 0.5 sent straight at a wall 3 away reports 2.5.
std::vector<RaycastHit> World::SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                             float maxDistance, LayerMask mask) const {
    const Vec3 d = direction.Normalized();
    if (d == Vec3{} || maxDistance <= 0 || radius <= 0) return {};
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + d * maxDistance));
    SweepAllCallback cb(mask);
    core_->world.convexSweepTest(&sphere, from, to, cb);
    // Stable, so hits at equal distance stay in the order Bullet found them.
    std::stable_sort(cb.hits.begin(), cb.hits.end(), [](const SweepHit& a, const SweepHit& b) {
        return a.fraction < b.fraction;
    });
    std::vector<RaycastHit> hits;
    hits.reserve(cb.hits.size());
    for (const SweepHit& h : cb.hits) {
        // Bullet reports what the sphere overlaps where it starts (its own collider, a touching
        // ball) at distance 0; a cast does not see those.
        if (h.fraction * maxDistance <= kStartOverlap) continue;
        hits.push_back(ToHit(h.object, h.fraction * maxDistance, h.point, h.normal));
    }
    return hits;
}

std::optional<RaycastHit> World::SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                            float maxDistance, LayerMask mask) const {
    auto hits = SphereCastAll(origin, radius, direction, maxDistance, mask);
    if (hits.empty()) return std::nullopt;
    // The hits are sorted, so the front one is the nearest.
    return hits.front();
}

}  // namespace physics
