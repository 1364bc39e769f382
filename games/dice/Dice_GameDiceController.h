#pragma once

// The user's dice input: the roll button, shaking the device, and rolling the physics dice to
// the faces drawn (by the server online, here in practice).

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace DICE {

class Dice_GameDiceController : public engine::Component {
public:
    static inline engine::Ref<Dice_GameDiceController> Instance;

    void Awake() override { Instance = this; }

    // The roll button's handler; also the shake's.
    void Roll_Dices();
    // Rolls the physics dice to these faces (1 to 6) for the user.
    void Roll(int val_1, int val_2);
};

class Dice_GameShakeDetector : public engine::Component {
public:
    static inline engine::Ref<Dice_GameShakeDetector> Instance;
    // Squared length of the acceleration, in standard gravities, that counts as a shake.
    static constexpr float kShakeThreshold = 5.0f;

    void Awake() override { Instance = this; }
    void Update() override;
};

}  // namespace DICE
