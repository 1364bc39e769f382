#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/Math.h"

namespace physics {

class Body;

using LayerMask = std::uint32_t;
inline constexpr int kLayerCount = 32;
inline constexpr LayerMask kAllLayers = 0xffffffffu;

struct ContactPoint {
    Vec3 point;
    // Points from the other body towards the receiving one.
    Vec3 normal;
    float separation = 0;
    float impulse = 0;
};

enum class EventKind : std::uint8_t { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };

// Delivered once to each of the two bodies of a pair (self is the receiver), after the physics
// step in which it happened, in a fixed order, so the velocities read then are post-contact.
struct ContactEvent {
    EventKind kind = EventKind::CollisionEnter;
    Body* self = nullptr;
    Body* other = nullptr;
    // Contact points at the sub-step where the pair started touching (enter events only).
    std::vector<ContactPoint> contacts;
    // Velocity of the other body relative to self just before the sub-step of the contact.
    Vec3 relativeVelocity;
};

struct RaycastHit {
    Body* body = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    bool isTrigger = false;
};

}  // namespace physics
