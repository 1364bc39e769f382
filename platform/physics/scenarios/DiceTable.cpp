/*
 * Simulates dice thrown into a walled tray and reads which face ends on top. The constructor
 * builds the tray and remembers a start pose for each die. Throw puts the dice back, clears the
 * world's memory, applies seeded forces and steps by hand until all dice sleep, recording poses on
 * the way. Automatic stepping is off, so time passes only inside Throw or when a caller steps the
 * world.
 */
#include "platform/physics/scenarios/DiceTable.h"

#include <random>
#include <string>

#include "platform/physics/scenarios/StaticBox.h"

namespace physics::scenarios {
namespace {

Body& AddBox(World& world, const char* name, MaterialId material, const Vec3& half, const Vec3& centre) {
    return AddStaticBox(world, name, centre - half, centre + half, 0.02f, material);
}

}  // namespace

DiceTable::DiceTable(int dice)
    : world_(WorldSettings{{0, -20, 0}, 2, 0.005f, 0.01f, 6, 1, 1}, StepConfig{0.02, kSubSteps, false}) {
    const MaterialId floorMat = world_.AddMaterial({0.6f, 0.3f});
    const MaterialId wallMat = world_.AddMaterial({0.3f, 0.3f});
    const MaterialId dieMat = world_.AddMaterial({0.5f, 0.3f});
    const float h = kTrayHalf, t = 1;
    // The floor is centred half its thickness down, which puts its top at y = 0. The walls are
    // shifted outwards likewise, so their inner faces stand at 5 from the middle.
    floor_ = &AddBox(world_, "Floor", floorMat, {h + t, t * 0.5f, h + t}, {0, -t * 0.5f, 0});
    const float wallY = kWallHeight * 0.5f;
    AddBox(world_, "Wall", wallMat, {t * 0.5f, wallY, h + t}, {-h - t * 0.5f, wallY, 0});
    AddBox(world_, "Wall", wallMat, {t * 0.5f, wallY, h + t}, {h + t * 0.5f, wallY, 0});
    AddBox(world_, "Wall", wallMat, {h, wallY, t * 0.5f}, {0, wallY, -h - t * 0.5f});
    AddBox(world_, "Wall", wallMat, {h, wallY, t * 0.5f}, {0, wallY, h + t * 0.5f});
    for (int i = 0; i < dice; ++i) {
        BodyDesc d;
        d.name = "Dice" + std::to_string(i + 1);
        d.tag = "Dice";
        d.shape = BoxShape{{kEdge * 0.5f, kEdge * 0.5f, kEdge * 0.5f}};
        d.margin = 0.02f;
        d.mass = kMass;
        d.drag = 0.01f;
        d.angularDrag = 0.05f;
        d.material = dieMat;
        // Rows of three: die 4 (i = 4) starts at x = 0, z = 0.5. Each die gets a different tilt.
        d.pose = {{-1.5f + 1.5f * static_cast<float>(i % 3), 2.0f, -1.0f + 1.5f * static_cast<float>(i / 3)},
                  Quat::AxisAngle({1, 1, 0}, 0.3f + 0.4f * static_cast<float>(i))};
        start_.push_back(d.pose);
        dice_.push_back(&world_.CreateBody(d));
    }
}

DiceTable::Roll DiceTable::Throw(std::uint32_t seed, float forceScale, bool withFloor) {
    floor_->SetColliderEnabled(withFloor);
    std::mt19937 rng(seed);
    // Poses first, then the world reset, then forces; the reset drops pending forces, so it would
    // cancel a throw applied before it.
    for (int i = 0; i < DiceCount(); ++i) Die(i).ResetTo(StartPose(i));
    world_.ResetSimulationState();
    for (Body* die : dice_) {
        die->SetUseGravity(true);
        die->SetMaxAngularVelocity(100);
        std::uniform_int_distribution<int> spin(10, 179);
        // Separate initialisers fix the order of the draws. An extra draw anywhere would change
        // every later value for the same seed.
        const float tx = static_cast<float>(spin(rng)), ty = static_cast<float>(spin(rng)),
                    tz = static_cast<float>(spin(rng));
        die->AddTorque(Vec3{tx, ty, tz} * 10);
        std::uniform_real_distribution<float> side(-400, 400), up(200, 400);
        const float back = side(rng), upward = up(rng), right = side(rng);
        // At scale 1 the upward part is 2000 to 4000, against a weight of 50 × 20 = 1000.
        die->AddForce(Vec3{right, upward, -back} * (10 * forceScale));
    }
    Roll roll;
    roll.recording.resize(dice_.size());
    for (int step = 0; step < kMaxSteps; ++step) {
        world_.Simulate(kStep);
        roll.steps = step + 1;
        bool asleep = true;
        for (std::size_t i = 0; i < dice_.size(); ++i) {
            roll.recording[i].push_back(dice_[i]->GetPose());
            asleep = asleep && dice_[i]->IsSleeping();
        }
        if (asleep) {
            roll.settled = true;
            break;
        }
    }
    for (Body* die : dice_) roll.faces.push_back(TopFace(die->GetPose()));
    return roll;
}

Vec3 DiceTable::FaceDirection(int face) {
    // Opposite faces add up to 7.
    switch (face) {
        case 1: return {0, 1, 0};
        case 6: return {0, -1, 0};
        case 2: return {1, 0, 0};
        case 5: return {-1, 0, 0};
        case 3: return {0, 0, 1};
        default: return {0, 0, -1};
    }
}

// Compares the world heights of the six face centres. Unrotated at y = 0.5, face 1 is at 1 and
// face 6 at 0, so the result is 1. On an exact tie the lower number wins.
int DiceTable::TopFace(const Pose& pose, float bound) {
    int face = 0;
    float best = bound;
    for (int f = 1; f <= 6; ++f) {
        const float height = pose.position.y + pose.rotation.Rotate(FaceDirection(f) * (kEdge * 0.5f)).y;
        if (height > best) {
            best = height;
            face = f;
        }
    }
    return face;
}

}  // namespace physics::scenarios
