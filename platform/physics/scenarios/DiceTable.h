#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/World.h"

namespace physics::scenarios {

// Dice of edge 1 in a walled tray, stepped by hand 0.05 s at a time, every roll starting from
// a fully reset world so that the same draws give the same tumble.
class DiceTable {
public:
    static constexpr float kStep = 0.05f;
    static constexpr int kMaxSteps = 2000;
    static constexpr int kSubSteps = 12;
    static constexpr float kEdge = 1, kMass = 50;
    static constexpr float kTrayHalf = 5, kWallHeight = 6;

    explicit DiceTable(int dice = 2);

    World& GetWorld() { return world_; }
    int DiceCount() const { return static_cast<int>(dice_.size()); }
    Body& Die(int i) { return *dice_[static_cast<std::size_t>(i)]; }
    Pose StartPose(int i) const { return start_[static_cast<std::size_t>(i)]; }

    struct Roll {
        // Steps simulated (the last index + 1) and whether every die fell asleep.
        int steps = 0;
        bool settled = false;
        // Face on top of each die at the end, 1 to 6 (0: no marker above the floor).
        std::vector<int> faces;
        // Pose of each die after every step.
        std::vector<std::vector<Pose>> recording;
    };
    // Throws every die from its start pose with the throw force and spin drawn from the seed,
    // the force scaled by forceScale, and simulates until all sleep or kMaxSteps.
    Roll Throw(std::uint32_t seed, float forceScale = 1, bool withFloor = true);

    // Local direction from the die's centre to the centre of the face showing `face`.
    static Vec3 FaceDirection(int face);
    // The face whose marker is highest in the world, or 0 when none is above `bound`.
    static int TopFace(const Pose& pose, float bound = -50000);

private:
    World world_;
    Body* floor_ = nullptr;
    std::vector<Body*> dice_;
    std::vector<Pose> start_;
};

}  // namespace physics::scenarios
