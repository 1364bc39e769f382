#pragma once

#include <cstdint>

namespace physics {

// How the values of the two colliders of a contact are combined. When the two materials ask for
// different rules, the later one in this list wins.
enum class Combine : std::uint8_t { Average, Minimum, Multiply, Maximum };

struct Material {
    float friction = 0.6f;
    float restitution = 0;
    Combine frictionCombine = Combine::Average;
    Combine restitutionCombine = Combine::Average;
};

using MaterialId = std::uint32_t;
// Every world has this material; bodies use it unless they are given another.
inline constexpr MaterialId kDefaultMaterial = 0;

// Friction and restitution used for a pair of materials instead of combining them.
struct PairMaterial {
    float friction = 0;
    float restitution = 0;
};

}  // namespace physics
