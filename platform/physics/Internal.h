#pragma once

// Bullet-facing helpers shared by the library's sources; never included by users.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/physics/Math.h"
#include "platform/physics/Shape.h"

namespace physics {

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBt(const Pose& p) { return btTransform(ToBt(p.rotation), ToBt(p.position)); }
inline Pose FromBt(const btTransform& t) { return {FromBt(t.getOrigin()), FromBt(t.getRotation())}; }

struct ShapeHolder {
    std::unique_ptr<btCollisionShape> shape;
    // Mesh data the Bullet mesh shape points into.
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
};

std::unique_ptr<ShapeHolder> MakeShape(const Shape& shape, float margin);

// Bullet's solver, except that a bouncing contact found a little before touching (a speculative
// contact) keeps its full restitution. Bullet subtracts gap/h from the bounce of such contacts,
// so slow balls lost up to a third of their rebound depending on where in a sub-step they met.
class RestitutionSolver : public btSequentialImpulseConstraintSolver {
protected:
    void convertContacts(btPersistentManifold** manifolds, int count, const btContactSolverInfo& info) override;
};

struct WorldCore {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    RestitutionSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

}  // namespace physics
