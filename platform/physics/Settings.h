#pragma once

#include "platform/physics/Math.h"

namespace physics {

// The world settings that scenes change and later restore. The defaults are the values every
// scene starts from; RestoreDefaults() on a world brings all of them back at once.
struct WorldSettings {
    Vec3 gravity{0, -9.81f, 0};
    // Relative normal speed below which contacts do not bounce.
    float bounceThreshold = 2;
    // Mass-normalised kinetic energy below which a body may fall asleep.
    float sleepThreshold = 0.005f;
    // Kept for the scenes that set it. Bullet has no per-world contact offset: contact
    // generation uses a fixed relative breaking threshold chosen so slow balls still bounce.
    float defaultContactOffset = 0.01f;
    int solverIterations = 6;
    // Kept for the scenes that set it. Bullet's split-impulse pass shares the solver count.
    int solverVelocityIterations = 1;
    // Game seconds per real second, applied by AdvanceRealTime() (the engine binding also
    // hands it to the frame clock).
    float timeScale = 1;

    bool operator==(const WorldSettings&) const = default;
};

// How a world advances: automatic stepping runs whole physics steps of fixedStep game seconds
// as frame time accumulates; every physics step, and every manual Simulate(dt), runs as
// subSteps equal Bullet steps so the fastest body moves well under its radius per sub-step.
struct StepConfig {
    double fixedStep = 0.02;
    int subSteps = 5;
    bool autoSimulation = true;
};

}  // namespace physics
