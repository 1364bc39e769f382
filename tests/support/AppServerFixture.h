#pragma once

// The app's engine against the real server in process, on one thread as in production: each
// frame polls the server's io_context and the test's own backend clients. A test either boots
// the shell's persistent managers (BootShell) or registers every scene of the app
// (RegisterApp). Header-only: a test that includes it links server_app and the app libraries
// it uses.

#include <functional>
#include <optional>
#include <string>

#include "app/Scenes.h"
#include "core/Backend_Manager.h"
#include "core/Global.h"
#include "core/ShellObjects.h"
#include "platform/backend/Requests.h"
#include "platform/engine/FrameHook.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Scene.h"
#include "tests/server/integration/ServerFixture.h"
#include "tests/support/StepUntil.h"

namespace test_support {

class AppServerFixture : public server::testing::ServerFixture {
protected:
    void TearDown() override {
        engine::SceneManager::ClearRegistry();
        ServerFixture::TearDown();
    }

    ShellSettings Shell() const {
        ShellSettings settings;
        settings.serverPort = server->ApiPort();
        return settings;
    }

    // Loads a first scene holding the shell's managers, pointed at this server, and whatever
    // addObjects adds beside them.
    void BootShell(const std::function<void()>& addObjects = {}) {
        engine::SceneManager::Register("TEST_Boot", [this, addObjects](engine::Scene&) {
            AddShellObjects(Shell());
            if (addObjects) addObjects();
        });
        harness.LoadScene("TEST_Boot");
    }

    // Every scene of the app, pointed at this server; the test loads the first one.
    void RegisterApp(app::AppConfig config = {}) {
        config.shell.serverPort = server->ApiPort();
        app::RegisterScenes(config);
    }

    bool StepUntil(const std::function<bool()>& done, long long maxFrames = 1200) {
        return test_support::StepUntil(harness, done, maxFrames);
    }

    // The app's own session logged in, as its login screen leaves it (Global is the test's).
    backend::Reply LogInTheApp(const std::string& phone, const std::string& password = "abc123",
                               const std::string& device = "device-1") {
        std::optional<backend::Reply> reply;
        backend::AuthenticationRequest(Backend_Manager::Instance->Client())
            .SetUserName(phone)
            .SetPassword(password)
            .SetScriptData({{"action", "authenticationRequest"}, {"device_id", device}, {"version", Global::VERSION},
                            {"push_token", ""}})
            .Send([&](const backend::Reply& r) { reply = r; });
        EXPECT_TRUE(StepUntil([&] { return reply.has_value(); }));
        return reply.value_or(backend::Reply(protocol::Json::object()));
    }

    engine::testing::Harness harness;
    engine::FrameHook pollServer{engine::FramePhase::EarlyUpdate, [this] {
                                     if (io.stopped()) io.restart();
                                     io.poll();
                                     for (auto& client : clients) client->Poll();
                                 }};
};

}  // namespace test_support
