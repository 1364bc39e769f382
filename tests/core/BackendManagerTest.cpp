/*
 * Runs the backend manager inside a stepped app against a scripted server and reads the outcome
 * from Global, the notification text and the active scene. Where a reply matters it is scripted
 * before the request goes out, since the request is answered while frames are stepped. The tests
 * cover loading the player record, reporting the player's status and being told that the session
 * was taken over. Global is static state, so the values a test depends on are set after the
 * fixture exists and before the call under test.
 */
#include <gtest/gtest.h>

#include <optional>

#include "core/Backend_Manager.h"
#include "core/Global.h"
#include "protocol/Messages.h"
#include "tests/support/ShellFixture.h"

namespace {

using shell::testing::Json;
using shell::testing::ShellFixture;

// The inner pair starts with a string, so the braces build an object with one key, not an array.
Json ScriptData(Json data) { return Json{{"scriptData", std::move(data)}}; }
Json Errors(Json errors) { return Json{{"error", std::move(errors)}}; }

struct Loaded {
    // Three outcomes: empty means the callback never ran, false that it ran and reported failure,
    // true that the load succeeded. A plain bool could not tell the first two apart.
    std::optional<bool> result;
};

// The callback writes through a reference, so loaded must stay alive while frames run. Some
// replies never reach the callback, so the wait is for the request to be recorded, and ten more
// frames then let the reply take effect.
void Load(ShellFixture& f, Loaded& loaded) {
    Backend_Manager::Instance->LoadData_Player([&loaded](bool ok) { loaded.result = ok; });
    f.StepUntil([&] { return !f.RequestsFor("LOAD_DATA_PLAYER").empty(); });
    f.Step(10);
}

TEST(BackendManagerTest, RecordLoadFillsGlobalAndCallsBackTrue) {
    ShellFixture f;
    f.Enter("TEST_Lobby");
    ASSERT_TRUE(f.WaitOnline());
    f.Script("LOAD_DATA_PLAYER", ScriptData({{"PlayerData", ShellFixture::Record()}}));
    Loaded loaded;
    Load(f, loaded);
    ASSERT_EQ(loaded.result, true);
    EXPECT_EQ(Global::UserId, "P-1");
    EXPECT_EQ(Global::UserName, "Ade");
    EXPECT_EQ(Global::LoadDeviceID, "dev-1");
    EXPECT_EQ(Global::KZ_Coins, 150);
    EXPECT_EQ(Global::Real_Coins, 2500);
    EXPECT_EQ(Global::TotalWinning, 9000);
    EXPECT_TRUE(Global::FirstDeposit);
    EXPECT_EQ(Global::UserStatus, 1);
    // The request names no player: its attributes are empty.
    EXPECT_TRUE(f.RequestsFor("LOAD_DATA_PLAYER")[0]["attributes"].empty());
}

// A refused load is the one case that calls back, with false. A blocked record gives a notice and
// returns to login without calling back, while a record lacking KZCoins, or no record at all, is
// dropped silently and the scene stays.
TEST(BackendManagerTest, FailedBlockedOrMalformedLoadsLeaveGlobalAlone) {
    Json malformed = ShellFixture::Record();
    malformed.erase("KZCoins");
    struct Case {
        Json reply;
        std::optional<bool> callback;
        const char* notification;
        const char* scene;
    };
    const Case cases[] = {
        {Errors({{"error", "unknownPlayer"}}), false, "", "TEST_Lobby"},
        {ScriptData({{"PlayerData", ShellFixture::Record(0)}}), std::nullopt, "Your account is blocked", "4_Login"},
        {ScriptData({{"PlayerData", malformed}}), std::nullopt, "", "TEST_Lobby"},
        {ScriptData(Json::object()), std::nullopt, "", "TEST_Lobby"},
    };
    for (const Case& c : cases) {
        ShellFixture f;
        f.Enter("TEST_Lobby");
        ASSERT_TRUE(f.WaitOnline());
        f.Script("LOAD_DATA_PLAYER", c.reply);
        // Differs from the 150 a good record brings, so a load that wrote the coins would show.
        Global::KZ_Coins = 7;
        Loaded loaded;
        Load(f, loaded);
        EXPECT_EQ(loaded.result, c.callback) << c.reply.dump();
        EXPECT_EQ(Global::KZ_Coins, 7);
        EXPECT_EQ(Global::UserId, "");
        EXPECT_EQ(f.Notification(), c.notification);
        EXPECT_EQ(f.ActiveScene(), c.scene);
    }
}

TEST(BackendManagerTest, StatusReportCarriesItsAttributesInOrder) {
    ShellFixture f;
    f.Enter("TEST_Lobby");
    ASSERT_TRUE(f.WaitOnline());
    Global::UserDeviceID = "dev-9";
    // Both reports are made before any frame is stepped, with GameName changed in between. The
    // first must still say NONE, so each report takes its values when it is called.
    Backend_Manager::Instance->UpdatePlayerStatus("HOME", "");
    Global::GameName = GAME_NAME::DICE;
    Backend_Manager::Instance->UpdatePlayerStatus("GAME", "match-3");
    ASSERT_TRUE(f.StepUntil([&] { return f.RequestsFor("PLAYER_STATUS_UPDATE").size() == 2; }));
    auto reports = f.RequestsFor("PLAYER_STATUS_UPDATE");
    // Comparing the dumped text checks the order of the keys as well as their values;
    // LastSceneName stands before LastGameID, which is not alphabetical.
    EXPECT_EQ(reports[0]["attributes"].dump(),
              R"({"DeviceID":"dev-9","LastGameName":"NONE","LastSceneName":"HOME","LastGameID":"","Version":"2.24.0"})");
    EXPECT_EQ(reports[1]["attributes"]["LastGameName"], "DICE");
    EXPECT_EQ(reports[1]["attributes"]["LastGameID"], "match-3");
}

// An action in the error sends the player to login, even an unknown one such as Other, which shows
// no notice. The exception is a Version action answering a LOGIN report, which is ignored. An
// error without an action changes nothing, and a returned record matters only when it is blocked.
TEST(BackendManagerTest, StatusRepliesDecideNoticeAndReturnToLogin) {
    const std::string update =
        "Your Version is 2.24.0\nPlease Update Version To 2.30.0\n<color=blue>Download update From "
        "https://example.com/update</color>";
    struct Case {
        // The scene name put in the report, not the scene that is running, which is TEST_Lobby in
        // every case.
        const char* scene;
        Json reply;
        std::string notification;
        const char* landsIn;
    };
    const Case cases[] = {
        {"LOGIN", Errors({{"action", "Version"}, {"value", "2.30.0"}}), "", "TEST_Lobby"},
        {"HOME", Errors({{"error", "malformed"}}), "", "TEST_Lobby"},
        {"HOME", Errors({{"action", "Version"}, {"value", "2.30.0"}}), update, "4_Login"},
        {"HOME", Errors({{"action", "Version"}}), "Please Update Version", "4_Login"},
        {"MAIN", Errors({{"action", "Block"}}), "Your account is blocked", "4_Login"},
        {"GAME", Errors({{"action", "Other"}}), "", "4_Login"},
        {"HOME", ScriptData({{"PlayerData", ShellFixture::Record(0)}}), "Your account is blocked", "4_Login"},
        {"HOME", ScriptData({{"PlayerData", ShellFixture::Record(1)}}), "", "TEST_Lobby"},
    };
    for (const Case& c : cases) {
        ShellFixture f;
        f.Enter("TEST_Lobby");
        ASSERT_TRUE(f.WaitOnline());
        f.Script("PLAYER_STATUS_UPDATE", c.reply);
        Backend_Manager::Instance->UpdatePlayerStatus(c.scene, "");
        f.StepUntil([&] { return !f.RequestsFor("PLAYER_STATUS_UPDATE").empty(); });
        // A fixed number of frames, because half the cases expect no notice and several expect no
        // scene change, so there is no event to wait for.
        f.Step(12);
        EXPECT_EQ(f.Notification(), c.notification) << c.scene << " " << c.reply.dump();
        EXPECT_EQ(f.ActiveScene(), c.landsIn) << c.scene << " " << c.reply.dump();
    }
}

// The message is pushed with no request behind it. The notice is read after the scene has changed,
// so it has to survive the move to login.
TEST(BackendManagerTest, SessionTakenOverReturnsToLoginWithItsNotice) {
    ShellFixture f;
    f.Enter("TEST_Lobby");
    ASSERT_TRUE(f.WaitOnline());
    f.Step();  // the listener is installed on the manager's first frame
    f.Push(protocol::MakeSessionTerminatedMessage());
    ASSERT_TRUE(f.StepUntil([&] { return f.ActiveScene() == "4_Login"; }));
    EXPECT_EQ(f.Notification(), "You were logged out because you logged in on another device");
}

}  // namespace
