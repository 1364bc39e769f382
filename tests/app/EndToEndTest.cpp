// The client against the real server binary on loopback: splash, intro, login, home, a wrong
// password, a second device taking the session over, and the server restarting.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>

#include "app/Scenes.h"
#include "core/Backend_Manager.h"
#include "core/CommonCanvasManager.h"
#include "core/Global.h"
#include "platform/backend/Requests.h"
#include "platform/backend/testing/PollUntil.h"
#include "platform/engine/Harness.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/testing/UiHarness.h"
#include "tests/support/ServerProcess.h"
#include "tests/support/StepUntil.h"

namespace {

namespace fs = std::filesystem;
namespace harness = engine::ui::harness;
constexpr const char* kPhone = "08031234567";
constexpr const char* kPassword = "abc123";

// Each test gets its own server process and data folder inside the harness's folder. Members are
// destroyed in reverse order, so the server handle goes before the harness whose folder it was
// given.
class EndToEndTest : public ::testing::Test {
protected:
    // The order matters: the port is known only once Start returns, and the scenes are registered
    // last because their config carries that port and the server's CA file.
    void SetUp() override {
        serverDir_ = harness_.dataDir() / "server";
        fs::create_directories(serverDir_);
        server_ = std::make_unique<test_support::ServerProcess>(
            serverDir_, std::vector<std::string>{"--shared-database", "true"});  // the test reads the last scene
        // Zero means the start failed. The port is kept because the config is set once: a restart
        // must come back on the same port for the client to find it.
        port_ = server_->Start();
        ASSERT_NE(port_, 0);
        playerId_ = server_->CreatePlayer(kPhone, "Ade", kPassword);
        ASSERT_FALSE(playerId_.empty());
        app::AppConfig config;
        config.shell.serverPort = port_;
        config.shell.caFile = server_->CaFile();
        app::RegisterScenes(config);
    }
    // The scene registry is static and outlives the fixture, so it is emptied to keep scenes
    // holding this server's port out of the next test.
    void TearDown() override { engine::SceneManager::ClearRegistry(); }

    // The limit counts frames, not seconds. The yield is passed because the answers come from
    // another process, which needs time of its own between frames.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        return test_support::StepUntil(harness_, done, maxFrames, test_support::kOtherProcessYield);
    }
    // Reads the server's database directly, through a read-only connection. An unopened database,
    // an unknown player and a NULL column all give an empty string, so a caller that polls simply
    // keeps waiting.
    std::string LastScene(const std::string& playerId) const {
        sqlite3* db = nullptr;
        std::string scene;
        if (sqlite3_open_v2(server_->DatabasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, "SELECT last_scene_name FROM players WHERE id = ?", -1, &st, nullptr);
            // SQLITE_TRANSIENT has SQLite take its own copy of the id.
            sqlite3_bind_text(st, 1, playerId.c_str(), -1, SQLITE_TRANSIENT);
            // A NULL column comes back as a null pointer, from which a string must not be built,
            // hence the second test.
            if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
                scene = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            // The statement is finalized before the close, since sqlite3_close refuses a
            // connection that still has one.
            sqlite3_finalize(st);
        }
        // Runs after a failed open too, because SQLite normally hands back a handle even then.
        sqlite3_close(db);
        return scene;
    }
    static std::string Scene() { return engine::SceneManager::ActiveSceneName(); }
    static std::string Notice() { return CommonCanvasManager::Instance->NotificationText(); }
    static bool OfflineShown() { return CommonCanvasManager::Instance->Panel_Offline->activeSelf(); }

    // From the first scene, as a player starts the app: the persistent managers come with it.
    void ReachLogin() {
        harness_.LoadScene("1_Splash_Logo");
        ASSERT_TRUE(StepUntil([] { return Scene() == "3_Login&Register"; }, 1200));
        ASSERT_TRUE(StepUntil([] { return Global::IsOnline && !CommonCanvasManager::Instance->IsLoadingShown(); }));
        ASSERT_TRUE(harness::Click("Canvas_Intro/BTN_Login"));
        ASSERT_TRUE(StepUntil([] { return Scene() == "4_Login"; }));
    }

    // Needs the login scene to be active: the fields are found by path and used without a null
    // check. A failed ASSERT returns from this helper only, not from the test.
    void TypeLogin(const std::string& password) {
        auto field = [](const char* path) { return harness::FindByPath(path)->GetComponent<engine::ui::InputField>(); };
        ASSERT_TRUE(StepUntil([] { return Global::IsOnline && !CommonCanvasManager::Instance->IsLoadingShown(); }));
        field("Canvas_Login/Panel_Login/Input_PhoneNumber")->SetText(kPhone);
        field("Canvas_Login/Panel_Login/Input_Password")->SetText(password);
        ASSERT_TRUE(harness::Click("Canvas_Login/Panel_Login/BTN_Next"));
    }

    engine::testing::Harness harness_;
    fs::path serverDir_;
    // A pointer, because the server's folder is known only in SetUp.
    std::unique_ptr<test_support::ServerProcess> server_;
    std::uint16_t port_ = 0;
    std::string playerId_;
};

TEST_F(EndToEndTest, SplashToHomeTakeoverAndServerRestart) {
    ReachLogin();

    TypeLogin("wrong1");
    // Waits for any message and compares the text afterwards, so a wrong message shows up in the
    // failure output.
    ASSERT_TRUE(StepUntil([] { return !Notice().empty(); }));
    EXPECT_EQ(Notice(), "Incorrect Phone Number or Password code \n please try again");
    EXPECT_EQ(Scene(), "4_Login");

    TypeLogin(kPassword);
    ASSERT_TRUE(StepUntil([] { return Scene() == "6_Home"; }));
    EXPECT_EQ(Global::UserId, playerId_);
    EXPECT_EQ(Global::UserName, "Ade");
    EXPECT_EQ(Global::UserPhone, kPhone);
    EXPECT_EQ(engine::PlayerPrefs::GetString("USER_PHONENUMBER"), kPhone);
    // The database is polled because the server records the scene in its own time, after the
    // client is already at home.
    ASSERT_TRUE(StepUntil([&] { return LastScene(playerId_) == "HOME"; }));

    // A second device: a bare client of the backend library logging in to the same account.
    backend::Settings settings;
    settings.port = port_;
    settings.caFile = server_->CaFile();
    backend::Client other(settings);
    other.Start();
    bool answered = false;
    backend::AuthenticationRequest(other)
        .SetUserName(kPhone)
        .SetPassword(kPassword)
        .SetScriptData({{"action", "authenticationRequest"}, {"device_id", "other-device"}, {"version", "2.24.0"}, {"push_token", ""}})
        .Send([&](const backend::Reply& reply) { answered = !reply.HasErrors(); });
    // The harness does not step the second client, so the wait polls it. Both halves must hold:
    // the other login was accepted and this client is back at the login scene.
    ASSERT_TRUE(StepUntil([&] {
        other.Poll();
        return answered && Scene() == "4_Login";
    }));
    EXPECT_EQ(Notice(), "You were logged out because you logged in on another device");

    // Back in on this device, then the server goes away and comes back.
    StepUntil([] { return Notice().empty(); });
    TypeLogin(kPassword);
    ASSERT_TRUE(StepUntil([] { return Scene() == "6_Home"; }));
    server_->Stop();
    ASSERT_TRUE(StepUntil([] { return !Global::IsOnline; }));
    EXPECT_TRUE(OfflineShown());
    server_->Start(port_);
    // Twice the usual number of frames, to leave room for the client to reconnect.
    ASSERT_TRUE(StepUntil([] { return Global::IsOnline; }, 6000));
    // Checked as soon as IsOnline turns true: the loading text still reads "Connecting" while the
    // offline panel is already gone.
    EXPECT_EQ(CommonCanvasManager::Instance->LoadingText(), "Connecting");
    EXPECT_FALSE(OfflineShown());
}

// The session outlives a server restart: the resumed session is accepted, so the player is
// not sent to the login as if someone had logged in elsewhere.
TEST_F(EndToEndTest, AServerRestartKeepsThePlayerAtHome) {
    ReachLogin();
    TypeLogin(kPassword);
    ASSERT_TRUE(StepUntil([] { return Scene() == "6_Home"; }));
    server_->Stop();
    // Without this wait the next one could pass at once on the old connection, before the client
    // has noticed the stop.
    ASSERT_TRUE(StepUntil([] { return !Global::IsOnline; }));
    server_->Start(port_);
    ASSERT_TRUE(StepUntil([] { return Global::IsOnline && !CommonCanvasManager::Instance->IsLoadingShown(); }, 6000));
    // A logout could arrive shortly after the reconnect, so some more frames pass before the scene
    // is checked.
    harness_.StepFrames(60);
    EXPECT_EQ(Scene(), "6_Home");
    EXPECT_EQ(Global::UserId, playerId_);
}

}  // namespace
