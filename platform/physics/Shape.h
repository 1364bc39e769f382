#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include "platform/physics/Math.h"

namespace physics {

struct SphereShape {
    float radius = 0.5f;
};

struct BoxShape {
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};
};

// A capsule along one local axis (0 x, 1 y, 2 z); length is the distance between the centres
// of its two end caps.
struct CapsuleShape {
    float radius = 0.5f;
    float length = 1;
    int axis = 1;
};

// A cylinder along one local axis (0 x, 1 y, 2 z).
struct CylinderShape {
    float radius = 0.5f;
    float height = 1;
    int axis = 1;
};

// An infinite plane n·p = offset (static bodies only).
struct PlaneShape {
    Vec3 normal{0, 1, 0};
    float offset = 0;
};

struct ConvexHullShape {
    std::vector<Vec3> points;
};

// A triangle mesh for static bodies only (walls, cushions); never under rolling balls, whose
// contacts with inner edges make them hop.
struct MeshShape {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
};

using Shape = std::variant<SphereShape, BoxShape, CapsuleShape, CylinderShape, PlaneShape,
                           ConvexHullShape, MeshShape>;

}  // namespace physics
