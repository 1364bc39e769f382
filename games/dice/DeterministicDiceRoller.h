#pragma once

// Physics dice that land on faces chosen beforehand. A roll is simulated ahead, within one
// frame, by manual physics steps from the dice's start poses; every die's pose is recorded at
// every step and the face each die ends on is read. The recording is then replayed at a fixed
// rate, and on the first replay frame the visible model inside each die is turned so that the
// wanted face stands where the simulated top face is: the die tumbles as simulated and comes to
// rest showing the wanted number.

#include <array>
#include <random>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {
class PhysicsBody;
}

struct RecordedInformation {
    RecordedInformation() = default;
    RecordedInformation(engine::Vector3 position, engine::Quaternion rotation)
        : recordedPosition(position), recordedRotation(rotation) {}
    engine::Vector3 recordedPosition;
    // Kept as a quaternion: Euler angles near a right angle of pitch lose the die's heading.
    engine::Quaternion recordedRotation;
};

class DeterministicDiceRoller : public engine::Component {
public:
    static constexpr int maxiterations = 2000;
    static constexpr int kMaxDice = 6;

    DeterministicDiceRoller();

    void Start() override;
    void Update() override;

    // The throw without control of the result, played by the engine's own physics.
    void NormalRoll();
    void SetKinematic();
    void UnSetKinematic();
    void StoreDicesInList();
    void StorePosition(engine::GameObject& die);
    void RestorePosition(engine::GameObject& die, std::size_t index);
    void UseForce(engine::GameObject& die);
    void UseTorque(engine::GameObject& die);

    bool rollDice = false;
    std::vector<int> wantedRoll;
    std::vector<int> simulatedDiceRoll;
    engine::GameObject* diceContainer = nullptr;  // its active children are the dice
    std::vector<engine::GameObject*> dicesList;
    bool returnToOrigin = true;
    std::vector<engine::Vector3> originalPosition;
    std::vector<engine::Quaternion> originalRotation;
    bool addForce = true;
    int forceMultiplier = 10;
    bool addTorque = true;
    int torqueMultiplier = 10;
    engine::Vector3 simulatedTorque;
    int totalSimulationSteps = 0;
    float replaySteps = 0;
    int replaySpeed = 200;
    std::array<std::vector<RecordedInformation>, kMaxDice> recordings;
    bool simulationDone = false;
    bool recordDiceRoll = false;
    bool correctDiceRotation = false;
    bool storeDices = false;
    engine::Vector3 defaultVector;
    float simulationStep = 0.05f;
    bool setKinematic = false;
    std::vector<engine::PhysicsBody*> unsetList;

    // The random draws of the throws; seeded so that tests can repeat a tumble.
    void Seed(unsigned seed);

private:
    void RollDeterministically();
    void Replay();
    void CorrectRotations();
    // A die the simulation lost (off the table, or still moving at the end of the budget) is
    // put down on its start spot with the wanted face up: the table never shows a wrong score.
    void PlaceLostDice();
    float Uniform(float low, float high);
    int UniformInt(int low, int high);

    std::array<bool, kMaxDice> settled_{};
    std::mt19937 rng_{std::random_device{}()};
};

// The shortest-arc rotation taking direction `from` onto direction `to`.
engine::Quaternion FromToRotation(engine::Vector3 from, engine::Vector3 to);
