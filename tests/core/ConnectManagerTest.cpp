/*
 * Checks how reports of a lost or regained connection change the online flag, the offline panel
 * and the messages a game receives, depending on the kind of scene and on who reports. The first
 * test sets the state by hand and calls the connect manager directly, one case at a time. The
 * later ones also stop and restart the server or send pause events, to follow the whole path.
 * Coming back online with an authenticated client reloads the player record, and the device named
 * in it decides whether the player stays or goes to login.
 */
#include <gtest/gtest.h>
#include "platform/backend/Requests.h"

#include "core/Backend_Manager.h"
#include "core/CommonCanvasManager.h"
#include "core/ConnectManager.h"
#include "core/Global.h"
#include "tests/support/ShellFixture.h"

namespace {

using shell::testing::Json;
using shell::testing::ShellFixture;

enum class Kind { PreLogin, Lobby, Game };

// One report and its expected outcome. The source says who reports, while available is the real
// state of the backend client; the two are independent, so a REAL_TIME loss can come while the
// backend is up.
struct Case {
    Kind kind;
    CONNECT_SOURCE source;
    bool lost;  // Disconnect, else Connect
    bool available;
    // Mostly the opposite of what a wrongly handled report would leave, so that a report which
    // should be ignored shows up if it is not.
    bool onlineBefore;
    bool onlineAfter;
    bool offlinePanel;
    const char* rtMessage;  // "" for none
};

const char* SceneOf(Kind kind) {
    return kind == Kind::PreLogin ? "4_Login" : kind == Kind::Lobby ? "TEST_Lobby" : "TEST_Game";
}

TEST(ConnectManagerTest, SceneKindTimesSourceTimesAvailability) {
    using S = CONNECT_SOURCE;
    // Before login the direction of the report does not count: APP_PAUSE lost with the backend up
    // stays online, and APP_PAUSE back with it down goes offline. In a game REAL_TIME back goes
    // online even with the backend down.
    const Case cases[] = {
        // Before login every report only mirrors the backend.
        {Kind::PreLogin, S::APP_PAUSE, true, true, true, true, false, ""},
        {Kind::PreLogin, S::REAL_TIME, true, false, true, false, false, ""},
        {Kind::PreLogin, S::BACKEND, false, true, false, true, false, ""},
        {Kind::PreLogin, S::APP_PAUSE, false, false, true, false, false, ""},
        // A game follows its own link and pause, never the backend.
        {Kind::Game, S::REAL_TIME, true, true, true, false, true, "DisConnect"},
        {Kind::Game, S::APP_PAUSE, true, true, true, false, true, "DisConnect"},
        {Kind::Game, S::BACKEND, true, false, true, true, false, ""},
        {Kind::Game, S::REAL_TIME, false, false, false, true, false, "ReConnect"},
        {Kind::Game, S::APP_PAUSE, false, true, false, true, false, "ReConnect"},
        {Kind::Game, S::BACKEND, false, true, false, false, false, ""},
        // The lobby follows the backend and pause, never a game's link.
        {Kind::Lobby, S::BACKEND, true, false, true, false, true, ""},
        {Kind::Lobby, S::APP_PAUSE, true, true, true, false, true, ""},
        {Kind::Lobby, S::REAL_TIME, true, false, true, true, false, ""},
        {Kind::Lobby, S::BACKEND, false, true, false, true, false, ""},
        {Kind::Lobby, S::APP_PAUSE, false, true, false, true, false, ""},
        {Kind::Lobby, S::REAL_TIME, false, true, false, false, false, ""},
    };
    for (const Case& c : cases) {
        ShellFixture f;
        f.Enter(SceneOf(c.kind));
        ASSERT_TRUE(f.WaitAvailable());
        if (!c.available) {
            f.StopServer();
            // The client notices the stopped server only as frames run, and the call under test
            // must find it already unavailable.
            ASSERT_TRUE(f.StepUntil([] { return !Backend_Manager::Instance->Client().IsAvailable(); }));
        }
        // Set only after the server has been stopped, because losing the backend can itself change
        // the flag and raise the offline panel, which would then be taken for the result of the
        // call below.
        Global::IsOnline = c.onlineBefore;
        ShellFixture::RtMessages().clear();
        CommonCanvasManager::Instance->Panel_Offline->SetActive(false);  // measure this call alone
        if (c.kind == Kind::PreLogin) f.harness().StepFrames(20);  // settle the loading panel
        if (c.lost) ConnectManager::Instance->Disconnect(c.source);
        else ConnectManager::Instance->Connect(c.source);
        std::string label = std::string(SceneOf(c.kind)) + " " + std::string(ToString(c.source)) +
                            (c.lost ? " lost" : " back") + (c.available ? " available" : " unavailable");
        EXPECT_EQ(Global::IsOnline, c.onlineAfter) << label;
        EXPECT_EQ(f.OfflineShown(), c.offlinePanel) << label;
        std::vector<std::string> expected;
        if (*c.rtMessage) expected.push_back(c.rtMessage);
        // The whole list is compared, so an unexpected or repeated message fails as well as a
        // missing one.
        EXPECT_EQ(ShellFixture::RtMessages(), expected) << label;
        if (c.kind == Kind::PreLogin) {
            // The loading panel follows the backend before login, so it needs frames to appear or
            // go; the flag and the messages are checked right after the call.
            f.Step(20);
            EXPECT_EQ(f.LoadingShown(), !c.available) << label;
            if (!c.available) {
                EXPECT_EQ(f.LoadingText(), "Connecting") << label;
            }
        }
    }
}

// The client must be authenticated before the server stops, since a reconnect without a login
// reloads nothing. The session is then resumed and the record loaded again, with the player still
// in the lobby.
TEST(ConnectManagerTest, LobbyLosesAndRegainsTheBackendAndReloadsTheRecord) {
    ShellFixture f;
    f.Enter("TEST_Lobby");
    f.Script("authenticationRequest", Json{{"userId", "P-1"}, {"authToken", "t"}, {"scriptData", Json::object()}});
    f.Script("SessionResumeRequest", Json{{"userId", "P-1"}});
    ASSERT_TRUE(f.WaitOnline());
    backend::AuthenticationRequest(Backend_Manager::Instance->Client()).SetScriptData({{"action", "authenticationRequest"}}).Send([](const backend::Reply&) {});
    ASSERT_TRUE(f.StepUntil([] { return Backend_Manager::Instance->Client().IsAuthenticated(); }));

    f.StopServer();
    ASSERT_TRUE(f.StepUntil([] { return !Global::IsOnline; }));
    EXPECT_TRUE(f.OfflineShown());

    Json record = ShellFixture::Record();
    // The record must name this device; with the default one the reload would end at login.
    record["DeviceID"] = engine::testing::Harness::kDeviceId;
    f.StartServer();
    f.Script("SessionResumeRequest", Json{{"userId", "P-1"}});
    f.Script("LOAD_DATA_PLAYER", Json{{"scriptData", {{"PlayerData", record}}}});
    ASSERT_TRUE(f.StepUntil([] { return Global::IsOnline; }, 3000));
    EXPECT_FALSE(f.OfflineShown());
    // The loading panel is up as soon as the app is online again and goes away once the record is
    // in, so the user id is read only after that.
    EXPECT_EQ(f.LoadingText(), "Connecting");
    ASSERT_TRUE(f.StepUntil([&] { return !f.LoadingShown(); }));
    EXPECT_EQ(Global::UserId, "P-1");
    EXPECT_EQ(f.ActiveScene(), "TEST_Lobby");
}

// The server stays up here; the flag is cleared by hand and the return reported directly, which
// leaves the device in the record as the reason for going to login.
TEST(ConnectManagerTest, ReconnectingToAnotherDevicesRecordGoesToLogin) {
    ShellFixture f;
    f.Enter("TEST_Lobby");
    f.Script("authenticationRequest", Json{{"userId", "P-1"}, {"authToken", "t"}, {"scriptData", Json::object()}});
    ASSERT_TRUE(f.WaitOnline());
    backend::AuthenticationRequest(Backend_Manager::Instance->Client()).SetScriptData({{"action", "authenticationRequest"}}).Send([](const backend::Reply&) {});
    ASSERT_TRUE(f.StepUntil([] { return Backend_Manager::Instance->Client().IsAuthenticated(); }));
    f.Script("LOAD_DATA_PLAYER", Json{{"scriptData", {{"PlayerData", ShellFixture::Record()}}}});  // "dev-1"
    Global::IsOnline = false;
    ConnectManager::Instance->Connect(CONNECT_SOURCE::APP_PAUSE);
    ASSERT_TRUE(f.StepUntil([&] { return f.ActiveScene() == "4_Login"; }));
}

TEST(ConnectManagerTest, ReconnectingBeforeAnyLoginReloadsNothing) {
    ShellFixture f;
    f.Enter("TEST_Lobby");
    ASSERT_TRUE(f.WaitOnline());
    Global::IsOnline = false;
    ConnectManager::Instance->Connect(CONNECT_SOURCE::APP_PAUSE);
    // Nothing is expected to happen, so the frames give a mistaken reload time to send its
    // request.
    f.Step(30);
    EXPECT_TRUE(f.RequestsFor("LOAD_DATA_PLAYER").empty());
    EXPECT_FALSE(f.LoadingShown());
}

// No frame is stepped between or after the two events, so each message must reach the game before
// its call returns, and in this order.
TEST(ConnectManagerTest, PauseAndResumeReachTheGame) {
    ShellFixture f;
    f.Enter("TEST_Game");
    ASSERT_TRUE(f.WaitAvailable());
    engine::Runner::SendApplicationPause(true);
    engine::Runner::SendApplicationPause(false);
    EXPECT_EQ(ShellFixture::RtMessages(), (std::vector<std::string>{"DisConnect", "ReConnect"}));
}

}  // namespace
