#pragma once

// The walled tray of the Dice table and its dice, as objects on the engine's physics: the
// table named "Floor", four walls, and a container whose children are the dice (each with
// its six face markers and its visible model). Sizes are the measured dice scenario's, so the
// game throws what the physics tests throw.

#include "platform/engine/GameObject.h"

namespace DICE {

struct DiceTrayObjects {
    engine::GameObject* root = nullptr;
    engine::GameObject* floor = nullptr;
    engine::GameObject* diceContainer = nullptr;
};

// Sets the engine's physics to the tray's: gravity, bounce, sleep and the sub-steps that keep
// a thrown die from sinking through the floor.
void SetDicePhysics();

DiceTrayObjects BuildDiceTray(engine::GameObject& parent, int dice = 2);

}  // namespace DICE
