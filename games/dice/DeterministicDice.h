#pragma once

// One die on the table: a rigid body whose children 0 to 5 mark the centres of the faces
// showing 1 to 6 and whose child 6 is the model a player sees. At rest it reads the face on
// top; its first touch of the table may sound the roll.

#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/physics/PhysicsBody.h"

class DeterministicDice : public engine::Component, public engine::CollisionListener {
public:
    static constexpr int kFaces = 6;
    static constexpr int kModelChild = 6;

    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // The face whose marker stands highest in the world, or 0 when none is above `bound`.
    static int TopFace(const engine::GameObject& die, float bound);

    bool diceSleeping = false;
    int diceRoll = 0;
    float topSide = 0;
    // Called on a touch of the object named "Floor"; the match decides whether a sound plays.
    std::function<void()> onFloorHit;
};
