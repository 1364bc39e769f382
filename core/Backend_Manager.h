#pragma once

// The persistent owner of the player's backend session: the backend client itself (polled
// every frame), the player record load, the status reports, the push registration and the
// return to login when the account is blocked or the session is taken over by another device.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/backend/Client.h"
#include "platform/backend/RealtimeSession.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class Backend_Manager : public engine::Component {
public:
    static engine::Ref<Backend_Manager> Instance;

    // Set in the scene from the app's settings.
    std::string serverHost = "127.0.0.1";
    std::uint16_t serverPort = 0;
    std::string caFile;
    std::string updatePageUrl;

    Backend_Manager();
    ~Backend_Manager() override;

    void Awake() override;
    void Start() override;
    void Update() override;

    backend::Client& Client() { return *client_; }
    // The backend client's real-time relay session, on the client's own loop so that its
    // handlers run inside Update. One for the app: each game scene configures and opens it.
    backend::RealtimeSession& RealTimeSession();

    void LoadData_Player(std::function<void(bool)> action = {});
    void UpdatePlayerStatus(const std::string& scene_name, const std::string& game_id);
    void PushRegister();

private:
    void OnPlayerStatusReply(const std::string& scene_name, const backend::Reply& reply);
    void OnSessionTerminated();

    std::unique_ptr<backend::Client> client_;
    std::unique_ptr<backend::RealtimeSession> realTimeSession_;  // after client_: closed first
    backend::MessageListeners::Subscription sessionTerminated_;
};
