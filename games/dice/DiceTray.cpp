/*
 * Builds the dice tray as physics objects: static boxes for floor and walls, and dice that each
 * carry face markers, a model, a body and a component. The tray's inside runs from -kTrayHalf to
 * kTrayHalf on both floor axes, with the playing surface at height 0. World-wide settings are
 * applied by a separate call that the builder doesn't make itself. Other code depends on the names
 * and the child order set here.
 */
#include "games/dice/DiceTray.h"

#include <string>

#include "games/dice/DeterministicDice.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/physics/scenarios/DiceTable.h"

namespace DICE {
namespace {

using Table = physics::scenarios::DiceTable;

// half holds half extents: the box reaches that far from its centre in both directions.
engine::GameObject& AddWall(engine::GameObject& parent, const std::string& name, engine::Vector3 centre,
                            engine::Vector3 half, physics::MaterialId material) {
    engine::GameObject& wall = parent.CreateChild(name);
    wall.transform.localPosition = centre;
    physics::BodyDesc d;
    d.name = name;
    d.type = physics::BodyType::Static;
    d.shape = physics::BoxShape{engine::ToPhysics(half)};
    d.margin = 0.02f;
    d.material = material;
    wall.AddComponent<engine::PhysicsBody>(d);
    return wall;
}

}  // namespace

void SetDicePhysics() {
    // Settings and stepping are read, changed in part and written back, so values not named here
    // stay as they were.
    physics::WorldSettings s = engine::Physics::settings();
    s.gravity = {0, -20, 0};
    s.bounceThreshold = 2;
    s.sleepThreshold = 0.005f;
    s.solverIterations = 6;
    engine::Physics::SetSettings(s);
    physics::StepConfig stepping = engine::Physics::World().Stepping();
    stepping.subSteps = Table::kSubSteps;
    engine::Physics::World().SetStepping(stepping);
}

DiceTrayObjects BuildDiceTray(engine::GameObject& parent, int dice) {
    physics::World& world = engine::Physics::World();
    const physics::MaterialId floorMat = world.AddMaterial({0.6f, 0.3f});
    const physics::MaterialId wallMat = world.AddMaterial({0.3f, 0.3f});
    const physics::MaterialId dieMat = world.AddMaterial({0.5f, 0.3f});

    DiceTrayObjects out;
    out.root = &parent.CreateChild("Tray");
    // The floor's centre at -0.5 and half height of 0.5 put its top at 0. The side walls run t
    // past the tray to close the corners, and the back and front walls fit between them; the inner
    // faces stand exactly at h.
    const float h = Table::kTrayHalf, t = 1, wallY = Table::kWallHeight * 0.5f;
    out.floor = &AddWall(*out.root, "Floor", {0, -t * 0.5f, 0}, {h + t, t * 0.5f, h + t}, floorMat);
    AddWall(*out.root, "Wall_Left", {-h - t * 0.5f, wallY, 0}, {t * 0.5f, wallY, h + t}, wallMat);
    AddWall(*out.root, "Wall_Right", {h + t * 0.5f, wallY, 0}, {t * 0.5f, wallY, h + t}, wallMat);
    AddWall(*out.root, "Wall_Back", {0, wallY, -h - t * 0.5f}, {h, wallY, t * 0.5f}, wallMat);
    AddWall(*out.root, "Wall_Front", {0, wallY, h + t * 0.5f}, {h, wallY, t * 0.5f}, wallMat);

    out.diceContainer = &out.root->CreateChild("Dices");
    for (int i = 0; i < dice; ++i) {
        engine::GameObject& die = out.diceContainer->CreateChild("Dice" + std::to_string(i + 1));
        die.tag = "Dice";
        // Three dice to a row: i = 4 is column 1 of row 1, so x = 0 and z = 0.5. The tilt below
        // grows by 0.4 radians per die, so they start in different poses.
        die.transform.localPosition = {-1.5f + 1.5f * static_cast<float>(i % 3), 2.0f,
                                         -1.0f + 1.5f * static_cast<float>(i / 3)};
        die.transform.localRotation =
            engine::FromPhysics(physics::Quat::AxisAngle({1, 1, 0}, 0.3f + 0.4f * static_cast<float>(i)));
        // Children 0 to 5 mark the faces 1 to 6; child 6 is the model a player sees.
        for (int face = 1; face <= DeterministicDice::kFaces; ++face) {
            engine::GameObject& marker = die.CreateChild("Face" + std::to_string(face));
            marker.transform.localPosition = engine::FromPhysics(Table::FaceDirection(face) * (Table::kEdge * 0.5f));
        }
        // Has to be created after the six markers, because DiceTrayView finds the model by its
        // child index.
        die.CreateChild("Model");
        physics::BodyDesc d;
        d.name = die.name;
        d.tag = "Dice";
        d.shape = physics::BoxShape{{Table::kEdge * 0.5f, Table::kEdge * 0.5f, Table::kEdge * 0.5f}};
        d.margin = 0.02f;
        d.mass = Table::kMass;
        d.drag = 0.01f;
        d.angularDrag = 0.05f;
        d.material = dieMat;
        die.AddComponent<engine::PhysicsBody>(d);
        die.AddComponent<DeterministicDice>();
    }
    return out;
}

}  // namespace DICE
