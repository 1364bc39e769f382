/*
 * Rolls dice to numbers chosen beforehand. RollDeterministically restores the starting poses,
 * throws the dice with random forces and runs the physics within one call, recording the pose of
 * each die at each step; Replay then plays the recording over the following frames.
 * CorrectRotations turns only the visible model inside a die, so the wanted face sits where the
 * simulated one lands and the recorded motion stays untouched. rollDice starts a roll, and
 * simulationDone keeps Replay running until the recording ends.
 */
#include "games/dice/DeterministicDiceRoller.h"

#include <algorithm>
#include <cmath>

#include "games/dice/DeterministicDice.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsBody.h"

using engine::GameObject;
using engine::PhysicsBody;
using engine::Quaternion;
using engine::Vector3;

// Gives the shortest turn that takes one direction to the other; the lengths of the two vectors do
// not matter.
Quaternion FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.Normalized(), b = to.Normalized();
    const float d = engine::Dot(a, b);
    if (d > 0.999999f) return Quaternion::Identity();
    // Near -1 both the cross product and 1 + d approach zero, so the general formula below would
    // have nothing to normalise.
    if (d < -0.999999f) {
        // Opposite directions: half a turn about any axis square to them.
        Vector3 axis = engine::Cross(Vector3::Right(), a);
        // The first cross product vanishes when the direction lies along the right axis; the up
        // axis then serves instead.
        if (axis.Magnitude() < 1e-4f) axis = engine::Cross(Vector3::Up(), a);
        return Quaternion::AngleAxis(180, axis.Normalized());
    }
    const Vector3 c = engine::Cross(a, b);
    // Normalising (cross, 1 + cosine) yields the half-angle form without trigonometry: for a
    // quarter turn d is 0 and the cross product has length 1, so w becomes 0.707, the cosine of 45
    // degrees.
    return Quaternion{c.x, c.y, c.z, 1 + d}.Normalized();
}

namespace {

PhysicsBody* BodyOf(GameObject& die) { return die.GetComponent<PhysicsBody>(); }

}  // namespace

DeterministicDiceRoller::DeterministicDiceRoller() {
    // Allocated once: every roll reuses them.
    for (auto& r : recordings) r.resize(maxiterations);
}

// The same seed repeats the same draws with one standard library; another library's distributions
// may turn them into different numbers.
void DeterministicDiceRoller::Seed(unsigned seed) { rng_.seed(seed); }

float DeterministicDiceRoller::Uniform(float low, float high) {
    // The distribution excludes its upper bound, so the bound is moved one float up to let `high`
    // itself be drawn.
    return std::uniform_real_distribution<float>(low, std::nextafter(high, high + 1))(rng_);
}

int DeterministicDiceRoller::UniformInt(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng_);
}

void DeterministicDiceRoller::Start() {
    StoreDicesInList();
    for (GameObject* die : dicesList) StorePosition(*die);
}

void DeterministicDiceRoller::StoreDicesInList() {
    dicesList.clear();
    if (!diceContainer) return;
    for (GameObject* child : diceContainer->Children())
        if (child->activeSelf()) dicesList.push_back(child);
}

// Poses are matched to dice by index alone. The list is rebuilt before a roll, so the order of the
// container's children and which of them are active must stay as they were at Start, or a die gets
// another's pose.
void DeterministicDiceRoller::StorePosition(GameObject& die) {
    if (!returnToOrigin || !die.activeInHierarchy()) return;
    originalPosition.push_back(die.transform.position());
    originalRotation.push_back(die.transform.rotation());
}

void DeterministicDiceRoller::RestorePosition(GameObject& die, std::size_t index) {
    if (!returnToOrigin || index >= originalPosition.size()) return;
    PhysicsBody* body = BodyOf(die);
    if (body && body->body()) {
        // Velocities, pending forces and the sleep timer go too: the same draws from the same
        // pose must give the same tumble.
        body->body()->ResetTo({engine::ToPhysics(originalPosition[index]), engine::ToPhysics(originalRotation[index])});
        body->SetPosition(originalPosition[index]);
        body->SetRotation(originalRotation[index]);
    } else {
        die.transform.SetPosition(originalPosition[index]);
        die.transform.SetRotation(originalRotation[index]);
    }
}

void DeterministicDiceRoller::UseForce(GameObject& die) {
    if (!addForce) return;
    PhysicsBody* body = BodyOf(die);
    // The draws are made even for a die without a body, and in this fixed order; reordering them,
    // or calling UseForce before UseTorque, changes the roll a seed gives.
    const float back = Uniform(-400, 400), up = Uniform(200, 400), right = Uniform(-400, 400);
    const Vector3 force = Vector3{0, 0, -1} * back + Vector3::Up() * up + Vector3::Right() * right;
    if (body) body->AddForce(force * static_cast<float>(forceMultiplier));
}

void DeterministicDiceRoller::UseTorque(GameObject& die) {
    if (!addTorque) return;
    PhysicsBody* body = BodyOf(die);
    if (body) body->SetMaxAngularVelocity(100);
    const float x = static_cast<float>(UniformInt(10, 179));
    const float y = static_cast<float>(UniformInt(10, 179));
    const float z = static_cast<float>(UniformInt(10, 179));
    simulatedTorque = {x, y, z};
    if (body) body->AddTorque(simulatedTorque * static_cast<float>(torqueMultiplier));
}

// Freezes the other moving bodies so that the many steps run in one frame do not push them about.
// Only bodies changed here enter unsetList, so UnSetKinematic leaves alone those that were
// kinematic before.
void DeterministicDiceRoller::SetKinematic() {
    if (!setKinematic) return;
    for (PhysicsBody* body : engine::Physics::AllBodies()) {
        if (body->isKinematic() || !body->body()) continue;
        if (diceContainer && body->gameObject().parent() == diceContainer) continue;
        if (body->body()->Type() == physics::BodyType::Static) continue;
        body->SetKinematic(true);
        unsetList.push_back(body);
    }
}

void DeterministicDiceRoller::UnSetKinematic() {
    for (PhysicsBody* body : unsetList) body->SetKinematic(false);
    unsetList.clear();
}

void DeterministicDiceRoller::Update() {
    if (rollDice) RollDeterministically();
    // Runs in the same frame as the roll, because the roll sets simulationDone; replay starts
    // without waiting a frame.
    if (simulationDone) Replay();
}

void DeterministicDiceRoller::RollDeterministically() {
    if (!storeDices) {
        StoreDicesInList();
        storeDices = true;
    }
    // recordings and settled_ are indexed by die, so dice beyond kMaxDice are neither thrown nor
    // recorded.
    const std::size_t dice = std::min<std::size_t>(dicesList.size(), kMaxDice);
    while (wantedRoll.size() < dicesList.size()) wantedRoll.push_back(1);
    SetKinematic();
    engine::Log::Info("Rolling Dice Deterministically");

    // From here only the loop's own Simulate calls advance the physics; Replay switches automatic
    // stepping on again.
    engine::Physics::SetAutoSimulation(false);
    replaySteps = 0;
    for (std::size_t i = 0; i < dice; ++i) RestorePosition(*dicesList[i], i);
    // Contact caches and solver warm starts of the last roll would make this tumble differ
    // from the same draws made afresh.
    engine::Physics::World().ResetSimulationState();
    // The throw has to follow the restore, which clears velocities and pending forces.
    for (std::size_t i = 0; i < dice; ++i) {
        GameObject& die = *dicesList[i];
        if (PhysicsBody* body = BodyOf(die)) body->SetUseGravity(true);
        UseTorque(die);
        UseForce(die);
    }
    for (int step = 0; step < maxiterations; ++step) {
        // This is the index of the last recorded step, not a count: dice asleep at step 120 leave
        // 120 here and 121 poses in the recording.
        totalSimulationSteps = step;
        engine::Physics::Simulate(simulationStep);
        bool asleep = true;
        for (std::size_t i = 0; i < dice; ++i) {
            engine::Transform& t = dicesList[i]->transform;
            recordings[i][static_cast<std::size_t>(step)] = {t.position(), t.rotation()};
            PhysicsBody* body = BodyOf(*dicesList[i]);
            // A die without a body counts as asleep, or it would keep the loop going to
            // maxiterations.
            asleep = asleep && (!body || body->IsSleeping());
        }
        if (asleep) break;
    }
    for (std::size_t i = 0; i < dice; ++i) {
        PhysicsBody* body = BodyOf(*dicesList[i]);
        // False for a die still moving when the steps ran out; PlaceLostDice relies on this.
        settled_[i] = !body || body->IsSleeping();
    }
    rollDice = false;
    recordDiceRoll = false;
    simulationDone = true;
    correctDiceRotation = false;
}

void DeterministicDiceRoller::Replay() {
    UnSetKinematic();
    const std::size_t dice = std::min<std::size_t>(dicesList.size(), kMaxDice);
    // The dice still stand in their final simulated poses at this point. The faces must be read
    // now, before a recorded pose is written back below.
    if (!recordDiceRoll) {
        simulatedDiceRoll.clear();
        for (std::size_t i = 0; i < dice; ++i) simulatedDiceRoll.push_back(DeterministicDice::TopFace(*dicesList[i], -50000));
        recordDiceRoll = true;
    }
    // Counts in recorded steps, not seconds: at a replaySpeed of 50, a frame of 0.02 seconds
    // advances one step. Playback matches simulated time when replaySpeed times simulationStep is
    // 1.
    replaySteps += engine::Time::deltaTime() * static_cast<float>(replaySpeed);
    if (replaySteps < static_cast<float>(totalSimulationSteps)) {
        const auto index = static_cast<std::size_t>(replaySteps);
        for (std::size_t i = 0; i < dice; ++i) {
            const RecordedInformation& r = recordings[i][index];
            if (PhysicsBody* body = BodyOf(*dicesList[i])) {
                body->SetPosition(r.recordedPosition);
                body->SetRotation(r.recordedRotation);
            } else {
                dicesList[i]->transform.SetPosition(r.recordedPosition);
                dicesList[i]->transform.SetRotation(r.recordedRotation);
            }
        }
        engine::Physics::SetAutoSimulation(true);
        // Once per roll is enough: the model is a child of the die and keeps its turn while the
        // recorded poses move the die.
        if (!correctDiceRotation) {
            CorrectRotations();
            correctDiceRotation = true;
        }
        return;
    }
    PlaceLostDice();
    simulationDone = false;
    // Makes the next roll rebuild the dice list, so dice switched on or off in between are
    // noticed.
    storeDices = false;
    correctDiceRotation = false;
}

// Lays down dice that were still moving at the end or showed no face above the bound, each with
// its wanted face up. It runs after the replay, which would otherwise overwrite the poses.
void DeterministicDiceRoller::PlaceLostDice() {
    const std::size_t dice = std::min({dicesList.size(), simulatedDiceRoll.size(), wantedRoll.size()});
    for (std::size_t i = 0; i < dice; ++i) {
        if (settled_[i] && simulatedDiceRoll[i] != 0) continue;
        GameObject& die = *dicesList[i];
        const int wanted = std::clamp(wantedRoll[i], 1, 6);
        GameObject* marker = die.GetChild(static_cast<std::size_t>(wanted - 1));
        if (!marker) continue;
        // Here the whole die is turned, so a turn left on the model by CorrectRotations would
        // bring a different face to the top.
        if (GameObject* model = die.GetChild(DeterministicDice::kModelChild))
            model->transform.localRotation = Quaternion::Identity();
        const Vector3 spot = i < originalPosition.size() ? originalPosition[i] : die.transform.position();
        // The marker sits at a face centre, so its distance from the die's origin is half an edge.
        // Used as the height, it rests the die on a table whose surface is at 0.
        const float halfEdge = marker->transform.localPosition.Magnitude();
        const Quaternion up = FromToRotation(marker->transform.localPosition, Vector3::Up());
        if (PhysicsBody* body = BodyOf(die); body && body->body()) {
            body->body()->ResetTo({engine::ToPhysics(Vector3{spot.x, halfEdge, spot.z}), engine::ToPhysics(up)});
            body->SetPosition({spot.x, halfEdge, spot.z});
            body->SetRotation(up);
        } else {
            die.transform.SetPosition({spot.x, halfEdge, spot.z});
            die.transform.SetRotation(up);
        }
    }
}

// Makes the wanted number come up without touching the bodies. If 2 was simulated and 6 is wanted,
// the model is turned so that its 6 takes the place of the 2, which the replay brings to the top.
void DeterministicDiceRoller::CorrectRotations() {
    const std::size_t dice = std::min({dicesList.size(), simulatedDiceRoll.size(), wantedRoll.size()});
    for (std::size_t i = 0; i < dice; ++i) {
        GameObject& die = *dicesList[i];
        const int simulated = simulatedDiceRoll[i];
        const int wanted = wantedRoll[i];
        // Without a simulated face there is no target to turn to; PlaceLostDice sets such a die
        // down later.
        if (simulated == 0) {
            engine::Log::Warning("Dice " + die.name +
                                 " did not finish the simulation! Most likely it fell of the board/disappeared. Did you "
                                 "add to much force to it?");
            continue;
        }
        GameObject* model = die.GetChild(DeterministicDice::kModelChild);
        // A wanted number outside 1 to 6 is taken as the nearest valid one, as in PlaceLostDice.
        GameObject* fromMarker = die.GetChild(static_cast<std::size_t>(std::clamp(wanted, 1, 6) - 1));
        GameObject* toMarker = die.GetChild(static_cast<std::size_t>(simulated - 1));
        if (!model || !fromMarker || !toMarker) continue;
        // The model starts from no turn, or the correction of the last roll would be added to this
        // one.
        model->transform.SetLocalEulerAngles(Vector3::Zero());
        defaultVector = Vector3::Zero();
        const Vector3 from = fromMarker->transform.localPosition - defaultVector;
        const Vector3 to = toMarker->transform.localPosition - defaultVector;
        model->transform.localRotation = (model->transform.localRotation * FromToRotation(from, to)).Normalized();
    }
}

// Throws the dice with random forces and leaves the outcome to the live physics, with no recording
// and no use of wantedRoll. It uses the list as it stands, so Start or an earlier roll must have
// filled it.
void DeterministicDiceRoller::NormalRoll() {
    const std::size_t dice = std::min<std::size_t>(dicesList.size(), kMaxDice);
    for (std::size_t i = 0; i < dice; ++i) {
        GameObject& die = *dicesList[i];
        // Undoes the turn of an earlier corrected roll, so the face seen on top is again the one
        // the markers report.
        if (GameObject* model = die.GetChild(DeterministicDice::kModelChild))
            model->transform.SetLocalEulerAngles(Vector3::Zero());
        RestorePosition(die, i);
        if (PhysicsBody* body = BodyOf(die)) body->SetUseGravity(true);
        UseTorque(die);
        UseForce(die);
    }
    engine::Log::Info("Rolling Dice Normally");
}
