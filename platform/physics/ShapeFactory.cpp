/*
 * Turns a Shape variant into a Bullet collision shape inside a ShapeHolder, which also owns the
 * buffers a mesh shape reads. MakeShape visits the variant and builds the matching shape, passing
 * capsules, cylinders and meshes to helpers, and then applies the margin. Triangle meshes keep
 * pointers into the holder, so the holder has to outlive the collision shape built from it.
 */
#include <type_traits>

#include "platform/physics/Internal.h"

namespace physics {
namespace {

std::unique_ptr<btCollisionShape> MakeCapsule(const CapsuleShape& c) {
    switch (c.axis) {
        case 0: return std::make_unique<btCapsuleShapeX>(c.radius, c.length);
        case 2: return std::make_unique<btCapsuleShapeZ>(c.radius, c.length);
        default: return std::make_unique<btCapsuleShape>(c.radius, c.length);
    }
}

std::unique_ptr<btCollisionShape> MakeCylinder(const CylinderShape& c) {
    // Bullet takes half extents, so height 2 with radius 0.5 about the y axis becomes (0.5, 1,
    // 0.5).
    const float h = c.height * 0.5f;
    switch (c.axis) {
        case 0: return std::make_unique<btCylinderShapeX>(btVector3(h, c.radius, c.radius));
        case 2: return std::make_unique<btCylinderShapeZ>(btVector3(c.radius, c.radius, h));
        default: return std::make_unique<btCylinderShape>(btVector3(c.radius, h, c.radius));
    }
}

// Expects a fresh holder, because vertices are appended while indices are replaced.
void FillMesh(ShapeHolder& holder, const MeshShape& m) {
    for (const Vec3& v : m.vertices) holder.vertices.insert(holder.vertices.end(), {v.x, v.y, v.z});
    holder.indices.assign(m.indices.begin(), m.indices.end());
    // The index array stores raw pointers, so both buffers must be full before this point and must
    // not grow afterwards. Twelve indices make 4 triangles.
    holder.mesh = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(holder.indices.size() / 3), holder.indices.data(),
        static_cast<int>(3 * sizeof(int)), static_cast<int>(m.vertices.size()),
        holder.vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    holder.shape = std::make_unique<btBvhTriangleMeshShape>(holder.mesh.get(), true);
}

}  // namespace

std::unique_ptr<ShapeHolder> MakeShape(const Shape& shape, float margin) {
    auto holder = std::make_unique<ShapeHolder>();
    std::visit(
        [&](const auto& s) {
            using T = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<T, SphereShape>) {
                holder->shape = std::make_unique<btSphereShape>(s.radius);
            } else if constexpr (std::is_same_v<T, BoxShape>) {
                holder->shape = std::make_unique<btBoxShape>(ToBt(s.halfExtents));
            } else if constexpr (std::is_same_v<T, CapsuleShape>) {
                holder->shape = MakeCapsule(s);
            } else if constexpr (std::is_same_v<T, CylinderShape>) {
                holder->shape = MakeCylinder(s);
            } else if constexpr (std::is_same_v<T, PlaneShape>) {
                holder->shape = std::make_unique<btStaticPlaneShape>(ToBt(s.normal), s.offset);
            } else if constexpr (std::is_same_v<T, ConvexHullShape>) {
                auto hull = std::make_unique<btConvexHullShape>();
                // Passing false puts off the bounding box update, so it is computed once after the
                // last point.
                for (const Vec3& p : s.points) hull->addPoint(ToBt(p), false);
                hull->recalcLocalAabb();
                holder->shape = std::move(hull);
            } else {
                FillMesh(*holder, s);
            }
        },
        shape);
    // Spheres and capsules keep their radius as margin; setting one there would change them.
    const bool roundShape = std::holds_alternative<SphereShape>(shape) ||
                            std::holds_alternative<CapsuleShape>(shape);
    // A negative margin means keeping Bullet's default for the shape.
    if (margin >= 0 && !roundShape) holder->shape->setMargin(margin);
    return holder;
}

}  // namespace physics
