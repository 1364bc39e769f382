#pragma once

#include "platform/physics/World.h"

namespace physics::scenarios {

// A static box spanning the corners lo and hi, named and tagged `tag`.
inline Body& AddStaticBox(World& world, const char* tag, const Vec3& lo, const Vec3& hi, float margin,
                          MaterialId material) {
    BodyDesc d;
    d.name = d.tag = tag;
    d.type = BodyType::Static;
    d.shape = BoxShape{(hi - lo) * 0.5f};
    d.margin = margin;
    d.pose.position = (lo + hi) * 0.5f;
    d.material = material;
    return world.CreateBody(d);
}

}  // namespace physics::scenarios
