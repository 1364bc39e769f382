/*
 * Drives a cup lobby, TestLobby, against the in-process server and checks when it starts the cup
 * and what happens to its relay session. Each case sets the lobby's static switches first, then
 * EnterMatch makes a match and loads the lobby scene, and the opponent's readiness decides between
 * start and cancel. The switches must be set before EnterMatch, because the component is created
 * by that scene load.
 */
#include <algorithm>

#include "core/Backend_Manager.h"
#include "core/LoadSceneManager.h"
#include "tests/games/session/SessionFixture.h"

namespace session::testing {
namespace {

using LobbyTest = SessionFixture;

backend::RealtimeSession& Relay() { return Backend_Manager::Instance->RealTimeSession(); }

TEST_F(LobbyTest, ANewCupOpensItsLobbyStartsOnceAndClosesTheSessionWithTheComponent) {
    EnterMatch("WHOT_Tournament");
    ASSERT_TRUE(TestLobby::Instance);
    ASSERT_TRUE(StepUntil([&] { return Relay().IsReady(); }));
    OpponentJoins(true);
    ASSERT_TRUE(StepUntil([&] { return TestLobby::Instance->starts > 0; }));
    EXPECT_TRUE(TestLobby::Instance->isStarted);
    EXPECT_TRUE(TestLobby::Instance->sessionOpenAtStart);
    EXPECT_TRUE(std::find(logLines.begin(), logLines.end(), "[TEST_CUP] 100 : 0") != logLines.end());
    // Half a second more gives a repeated start the chance to show up in the count.
    StepSimSeconds(0.5);
    EXPECT_EQ(TestLobby::Instance->starts, 1);
    TestLobby::Instance->SetEnabled(false);
    EXPECT_FALSE(Relay().IsReady());
    ASSERT_TRUE(StepUntil([&] { return !opponent->disconnected.empty(); }));
}

TEST_F(LobbyTest, TheDiceLobbyClosesBeforeTheCupStarts) {
    TestLobby::DiceLike = true;
    EnterMatch("WHOT_Tournament");
    ASSERT_TRUE(TestLobby::Instance);
    OpponentJoins(true);
    ASSERT_TRUE(StepUntil([&] { return TestLobby::Instance->starts > 0; }));
    EXPECT_FALSE(TestLobby::Instance->sessionOpenAtStart);
}

TEST_F(LobbyTest, ACupUnderWayStartsAtOnceWithoutASession) {
    // Any opponent is left out here: with round 2 the start comes within two frames and no session
    // object is made.
    TestLobby::Round = 2;
    EnterMatch("WHOT_Tournament");
    ASSERT_TRUE(TestLobby::Instance);
    harness.StepFrames(2);
    EXPECT_EQ(TestLobby::Instance->starts, 1);
    EXPECT_EQ(TestLobby::Instance->realTimeSession, nullptr);
    EXPECT_FALSE(TestLobby::Instance->sessionInfo.has_value());
}

TEST_F(LobbyTest, ACancelledLobbyClosesItsSessionAndGoesBackToTheMainScene) {
    EnterMatch("WHOT_Tournament");
    ASSERT_TRUE(TestLobby::Instance);
    // The opponent connects but never reports ready, so the server's ready timeout cancels the
    // match.
    OpponentJoins(false);
    LoadSceneManager::IsPlayAgain = true;
    ASSERT_TRUE(StepUntil([&] { return TestLobby::Instance->isExit; }, 20000));
    EXPECT_FALSE(Relay().IsReady());
    EXPECT_FALSE(LoadSceneManager::IsPlayAgain);
    EXPECT_EQ(TestLobby::Instance->starts, 0);
    ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "WHOT_Main"; }));
}

}  // namespace
}  // namespace session::testing
