/*
 * Throws two dice on a simulated tray and checks that the visible models end on the wanted faces.
 * Setting wantedRoll and then rollDice makes the roller simulate the whole throw within the next
 * frame, record it, and replay it over the following frames while simulationDone stays true. The
 * tests step the harness through the replay and then read the recordings, the shown faces and the
 * logged warnings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/dice/DeterministicDice.h"
#include "games/dice/DeterministicDiceRoller.h"
#include "games/dice/DiceTray.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/physics/scenarios/DiceTable.h"

namespace {

using engine::GameObject;
using engine::Physics;

// Sets up a fresh physics world, a tray and a roller for each test. Physics and the log listener
// are global, so the destructor puts both back for the tests that follow.
struct DiceRoller : ::testing::Test {
    engine::testing::Harness h;
    DeterministicDiceRoller* roller = nullptr;
    std::vector<std::string> warnings;

    DiceRoller() {
        Physics::Reset();
        DICE::SetDicePhysics();
        GameObject& table = GameObject::Create("Table");
        const DICE::DiceTrayObjects tray = DICE::BuildDiceTray(table);
        roller = &table.AddComponent<DeterministicDiceRoller>();
        roller->diceContainer = tray.diceContainer;
        // The listener holds a pointer to this fixture, so it must be cleared before the fixture
        // is destroyed. Otherwise a later log line would write to a dead list.
        engine::Log::SetListener([this](engine::LogLevel level, const std::string& line) {
            if (level == engine::LogLevel::Warning) warnings.push_back(line);
        });
        h.StepFrames(1);
    }
    ~DiceRoller() override {
        engine::Log::SetListener({});
        Physics::Reset();
    }

    // Rolls to the wanted faces and lets the dice come to rest after the replay; the frames the
    // replay took.
    int RollTo(int first, int second) {
        roller->wantedRoll = {first, second};
        roller->rollDice = true;
        int frames = 0;
        // The first frame has to run before simulationDone is read, because the throw starts in
        // that frame. The limit of 2000 frames ends the loop if a replay does not finish.
        do {
            h.StepFrames(1);
            ++frames;
        } while (roller->simulationDone && frames < 2000);
        // The engine's physics carries the dice on from the last pose placed.
        h.StepSeconds(2);
        return frames;
    }

    // The face a player sees on top of die i: the visible model's face that points up.
    int ShownFace(int i) const {
        GameObject& die = *roller->dicesList[static_cast<std::size_t>(i)];
        // Reads the model child and not the die object, since the model is what a player sees and
        // may be turned differently from the body that tumbles.
        const engine::Quaternion model = die.GetChild(DeterministicDice::kModelChild)->transform.rotation();
        int best = 0;
        // Lower than the height of any unit direction, which lies between -1 and 1, so face 1
        // always replaces it.
        float bestUp = -2;
        for (int face = 1; face <= 6; ++face) {
            const engine::Vector3 dir = model * engine::FromPhysics(physics::scenarios::DiceTable::FaceDirection(face));
            if (dir.y > bestUp) {
                bestUp = dir.y;
                best = face;
            }
        }
        // For a unit direction, 0.9 allows a tilt of about 26 degrees. A die leaning on a wall or
        // on the other die fails here instead of passing with a doubtful face.
        EXPECT_GT(bestUp, 0.9f) << "die " << i << " is not lying flat";
        return best;
    }
};

TEST_F(DiceRoller, EveryPairOfFacesIsShownAsWanted) {
    for (int a = 1; a <= 6; ++a) {
        for (int b = 1; b <= 6; ++b) {
            // Gives each pair its own seed, because b stays below 7: (1,6) gives 13 and (2,1)
            // gives 15. The 36 throws are thus repeatable without sharing a seed.
            roller->Seed(static_cast<unsigned>(a * 7 + b));
            RollTo(a, b);
            ASSERT_EQ(roller->simulatedDiceRoll.size(), 2u);
            // A zero here would mean that the simulation found no face for that die.
            EXPECT_NE(roller->simulatedDiceRoll[0], 0);
            EXPECT_NE(roller->simulatedDiceRoll[1], 0);
            EXPECT_EQ(ShownFace(0), a) << "wanted " << a << "," << b;
            EXPECT_EQ(ShownFace(1), b) << "wanted " << a << "," << b;
        }
    }
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(DiceRoller, TheSameDrawsGiveTheSameTumbleWhateverTheWantedFaces) {
    auto record = [&](int face) {
        roller->Seed(42);
        RollTo(face, face);
        std::vector<engine::Vector3> path;
        // The bound is inclusive, because the recording holds a pose for step 0 as well as for the
        // last step.
        for (int s = 0; s <= roller->totalSimulationSteps; ++s)
            for (int i = 0; i < 2; ++i)
                path.push_back(roller->recordings[static_cast<std::size_t>(i)][static_cast<std::size_t>(s)].recordedPosition);
        return path;
    };
    const auto sixes = record(6);
    const auto ones = record(1);
    ASSERT_FALSE(sixes.empty());
    EXPECT_EQ(sixes, ones);
    // The last throw asked for ones. Equal paths together with a shown 1 mean that the wanted face
    // is reached without moving the dice along another path.
    EXPECT_EQ(ShownFace(0), 1);
}

TEST_F(DiceRoller, TheReplayRunsTwoHundredRecordedStepsASecond) {
    roller->Seed(3);
    roller->wantedRoll = {2, 5};
    roller->rollDice = true;
    // One frame is enough to simulate the throw, so the number of steps is known before the replay
    // goes on. That frame belongs to the replay too, which is why the count below starts at 1.
    h.StepFrames(1);
    const int steps = roller->totalSimulationSteps;
    ASSERT_GT(steps, 20);
    int frames = 1;
    while (roller->simulationDone) {
        h.StepFrames(1);
        ++frames;
    }
    // At 60 frames a second, N steps take N / 200 seconds, to within a frame.
    EXPECT_NEAR(frames / 60.0, steps / 200.0, 1.5 / 60.0);
}

TEST_F(DiceRoller, DiceTheSimulationLostAreReportedAndStillShowTheWantedFaces) {
    GameObject* floor = GameObject::Find("Table/Tray/Floor");
    ASSERT_NE(floor, nullptr);
    auto* floorBody = floor->GetComponent<engine::PhysicsBody>();
    // Without its collider the floor cannot stop the dice, so they fall through and do not come to
    // rest in the simulated throw.
    floorBody->SetColliderEnabled(false);
    roller->Seed(5);
    roller->wantedRoll = {3, 4};
    roller->rollDice = true;
    h.StepFrames(1);
    // The throw was simulated through the missing floor; the table is whole again for the rest.
    floorBody->SetColliderEnabled(true);
    while (roller->simulationDone) h.StepFrames(1);
    h.StepSeconds(2);
    // One warning for each of the two dice.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings.front().find("did not finish the simulation!"), std::string::npos);
    EXPECT_EQ(ShownFace(0), 3);
    EXPECT_EQ(ShownFace(1), 4);
}

}  // namespace
