#pragma once

// A test bed for the shell: a clean engine, the persistent managers built by a boot scene and
// pointed at a scripted fake backend, and empty stand-ins for the scenes the managers load.
// The fake answers each cloud-code event with the reply scripted for its key and each
// authentication or registration request with the reply scripted for its action; unscripted
// requests stay unanswered.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>

#include "platform/backend/testing/FakeServer.h"
#include "platform/engine/FrameHook.h"
#include "platform/engine/Harness.h"
#include "protocol/Json.h"

namespace shell::testing {

using protocol::Json;

class ShellFixture {
public:
    // extraScenes: builders registered besides the stand-ins (a real scene under test).
    explicit ShellFixture(std::map<std::string, std::function<void()>> extraScenes = {});
    ~ShellFixture();

    engine::testing::Harness& harness() { return harness_; }
    backend::testing::FakeServer& server() { return *server_; }

    // Replies, as the fields of the reply ({"scriptData": ...} or {"error": {...}}).
    void Script(const std::string& eventKeyOrAction, Json fields) { replies_[eventKeyOrAction] = std::move(fields); }
    // Every request received, in order.
    const std::vector<Json>& Requests() const { return server_->Requests(); }
    std::vector<Json> RequestsFor(const std::string& eventKeyOrAction) const;

    // Loads a scene through the engine now (as a test's starting point).
    void Enter(const std::string& scene);
    void Step(long long frames = 1);
    // Steps frames (briefly yielding to the network) until done() holds; false after maxFrames.
    bool StepUntil(const std::function<bool()>& done, long long maxFrames = 600);
    bool WaitOnline();
    bool WaitAvailable();
    // Stops the fake backend (the client loses it) and starts a new one on the same port.
    void StopServer();
    void StartServer();
    // Pushes a message to every connection.
    void Push(const Json& message) { server_->Broadcast(message); }

    std::string ActiveScene() const;
    std::string Notification() const;
    std::string LoadingText() const;
    bool LoadingShown() const;
    bool OfflineShown() const;
    // Messages the stand-in "RT_Manager" of the "TEST_Game" scene received.
    static std::vector<std::string>& RtMessages();

    // A record as the server sends it.
    static Json Record(int status = 1);

private:
    void PollServer();
    void Handle(backend::testing::FakeServer& server, std::size_t connection, const Json& request);

    engine::testing::Harness harness_;
    boost::asio::io_context io_;
    std::unique_ptr<backend::testing::FakeServer> server_;
    std::uint16_t port_ = 0;
    std::map<std::string, Json> replies_;
    engine::FrameHook pollServer_;
};

}  // namespace shell::testing
