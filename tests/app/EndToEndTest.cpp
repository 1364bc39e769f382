// The client against the real server binary on loopback: splash, intro, login, home, a wrong
// password, a second device taking the session over, and the server restarting.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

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

namespace {

namespace fs = std::filesystem;
namespace harness = engine::ui::harness;
const std::string kServer = std::string(TARMOLIN_BINARY_DIR) + "/server/tarmolin-server";
constexpr const char* kPhone = "08031234567";
constexpr const char* kPassword = "abc123";

class ServerProcess {
public:
    explicit ServerProcess(fs::path dataDir) : dataDir_(std::move(dataDir)) {}
    ~ServerProcess() { Stop(); }

    std::uint16_t Start(std::uint16_t port) {
        fs::remove(dataDir_ / "ports.json");
        std::string portText = std::to_string(port);
        std::string dir = dataDir_.string();
        pid_ = fork();
        if (pid_ == 0) {
            execl(kServer.c_str(), kServer.c_str(), "--data-dir", dir.c_str(), "--port", portText.c_str(), "--http-port",
                  "0", "--relay-port", "0", "--hash-ops", "1", "--hash-mem-kib", "8192", static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 500 && !fs::exists(dataDir_ / "ports.json"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(dataDir_ / "ports.json");
        return static_cast<std::uint16_t>(nlohmann::json::parse(in).at("api").get<int>());
    }

    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    std::string CreatePlayer() const {
        std::string command = std::string("echo ") + kPassword + " | " + kServer + " admin --data-dir " + dataDir_.string() +
                              " --hash-ops 1 --hash-mem-kib 8192 create-player --phone " + kPhone + " --nickname Ade";
        FILE* out = popen(command.c_str(), "r");
        char line[128] = {};
        if (!out || !fgets(line, sizeof line, out)) return "";
        pclose(out);
        std::string id = line;
        while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
        return id;
    }

    std::string LastScene(const std::string& playerId) const {
        sqlite3* db = nullptr;
        std::string scene;
        if (sqlite3_open_v2((dataDir_ / "tarmolin.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, "SELECT last_scene_name FROM players WHERE id = ?", -1, &st, nullptr);
            sqlite3_bind_text(st, 1, playerId.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
                scene = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return scene;
    }

private:
    fs::path dataDir_;
    pid_t pid_ = -1;
};

class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        serverDir_ = harness_.dataDir() / "server";
        fs::create_directories(serverDir_);
        server_ = std::make_unique<ServerProcess>(serverDir_);
        port_ = server_->Start(0);
        playerId_ = server_->CreatePlayer();
        ASSERT_FALSE(playerId_.empty());
        app::AppConfig config;
        config.shell.serverPort = port_;
        app::RegisterScenes(config);
    }
    void TearDown() override { engine::SceneManager::ClearRegistry(); }

    bool StepUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            harness_.StepFrames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return done();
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

    void TypeLogin(const std::string& password) {
        auto field = [](const char* path) { return harness::FindByPath(path)->GetComponent<engine::ui::InputField>(); };
        ASSERT_TRUE(StepUntil([] { return Global::IsOnline && !CommonCanvasManager::Instance->IsLoadingShown(); }));
        field("Canvas_Login/Panel_Login/Input_PhoneNumber")->SetText(kPhone);
        field("Canvas_Login/Panel_Login/Input_Password")->SetText(password);
        ASSERT_TRUE(harness::Click("Canvas_Login/Panel_Login/BTN_Next"));
    }

    engine::testing::Harness harness_;
    fs::path serverDir_;
    std::unique_ptr<ServerProcess> server_;
    std::uint16_t port_ = 0;
    std::string playerId_;
};

TEST_F(EndToEndTest, SplashToHomeTakeoverAndServerRestart) {
    ReachLogin();

    TypeLogin("wrong1");
    ASSERT_TRUE(StepUntil([] { return !Notice().empty(); }));
    EXPECT_EQ(Notice(), "Incorrect Phone Number or Password code \n please try again");
    EXPECT_EQ(Scene(), "4_Login");

    TypeLogin(kPassword);
    ASSERT_TRUE(StepUntil([] { return Scene() == "6_Home"; }));
    EXPECT_EQ(Global::UserId, playerId_);
    EXPECT_EQ(Global::UserName, "Ade");
    EXPECT_EQ(Global::UserPhone, kPhone);
    EXPECT_EQ(engine::PlayerPrefs::GetString("USER_PHONENUMBER"), kPhone);
    ASSERT_TRUE(StepUntil([&] { return server_->LastScene(playerId_) == "HOME"; }));

    // A second device: a bare client of the backend library logging in to the same account.
    backend::Settings settings;
    settings.port = port_;
    backend::Client other(settings);
    other.Start();
    bool answered = false;
    backend::AuthenticationRequest(other)
        .SetUserName(kPhone)
        .SetPassword(kPassword)
        .SetScriptData({{"action", "authenticationRequest"}, {"device_id", "other-device"}, {"version", "2.24.0"}, {"push_token", ""}})
        .Send([&](const backend::Reply& reply) { answered = !reply.HasErrors(); });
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
    ASSERT_TRUE(StepUntil([] { return Global::IsOnline; }, 6000));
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
    ASSERT_TRUE(StepUntil([] { return !Global::IsOnline; }));
    server_->Start(port_);
    ASSERT_TRUE(StepUntil([] { return Global::IsOnline && !CommonCanvasManager::Instance->IsLoadingShown(); }, 6000));
    harness_.StepFrames(60);
    EXPECT_EQ(Scene(), "6_Home");
    EXPECT_EQ(Global::UserId, playerId_);
}

}  // namespace
