#pragma once

// A test panel for the roller: compose the wanted faces, roll deterministically or freely, tune
// the throw, change the dice's skin, and read the faces the dice came to rest on. Also the two
// per-die helpers that follow which face is up and light its marker.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/engine/ui/Dropdown.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Slider.h"

class DeterministicDiceRoller;

namespace DICE {
class DiceTrayView;
}

// What a skin changes on the drawn dice: body colour, pip or number colour, numbers or dots.
struct DiceSkin {
    const char* name;
    engine::ui::Color body;
    engine::ui::Color mark;
    bool numbers;
};
// The ten skins, by the index the panel's choice uses.
const std::vector<DiceSkin>& DiceSkins();

class Button1to6 : public engine::Component {
public:
    DeterministicDiceRoller* diceRollScript = nullptr;
    DICE::DiceTrayView* diceMaterial = nullptr;  // the drawn dice the skins apply to
    engine::ui::Button* button1 = nullptr;
    engine::ui::Button* button2 = nullptr;
    engine::ui::Button* button3 = nullptr;
    engine::ui::Button* button4 = nullptr;
    engine::ui::Button* button5 = nullptr;
    engine::ui::Button* button6 = nullptr;
    engine::ui::Button* rollDiceDeterministic = nullptr;
    engine::ui::Button* rollDiceNormal = nullptr;
    engine::ui::Toggle* addForce = nullptr;
    engine::ui::Toggle* addTorque = nullptr;
    engine::ui::Toggle* returnToOrigin = nullptr;
    engine::ui::Text* wantedRoll = nullptr;
    engine::ui::Text* diceRollText = nullptr;
    engine::ui::Slider* forceSlider = nullptr;
    engine::ui::Slider* replaySpeedSlider = nullptr;
    engine::ui::Slider* torqueSlider = nullptr;
    engine::ui::Dropdown* textureDropdown = nullptr;
    int wantedRoll1 = 0;

    void Start() override;
    void Update() override;

    void Face(int face);
    void RollDeterministic();
    void RollNormal();
    void ChangeSkin(int index);
};

class DiceStats : public engine::Component, public engine::CollisionListener {
public:
    std::vector<engine::GameObject*> diceSides;  // face k + 1 at index k
    int side = 1;
    bool isEnable_Event = true;

    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

class DiceHighlight : public engine::Component {
public:
    std::vector<engine::GameObject*> sides;  // face k + 1 at index k
    DiceStats* diceStats = nullptr;

    void Start() override { diceStats = GetComponent<DiceStats>(); }
    void Update() override;
};
