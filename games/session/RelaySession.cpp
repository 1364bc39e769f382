/*
 * Turns a session record back into request data, configures the backend's one relay session with
 * it and connects; it also holds the managers' shared way back to the main scene.
 */
#include "games/session/RelaySession.h"

#include "core/Backend_Manager.h"
#include "core/LoadSceneManager.h"

namespace rt {

backend::RealtimeSession* OpenRelaySession(const RTSessionInfo& info, backend::RtHandlers handlers,
                                           const engine::Logger& log) {
    log.Info("Creating New RT Session Instance...");
    backend::Data response(protocol::Json{{"port", info.GetPortID()},
                                          {"host", info.GetHostURL()},
                                          {"accessToken", info.GetAccessToken()}});
    if (!Backend_Manager::Instance) {
        log.Error("No backend session to open the relay session on");
        return nullptr;
    }
    backend::RealtimeSession& session = Backend_Manager::Instance->RealTimeSession();
    try {
        // Handlers are handed over before Connect, so the first ready report already finds them.
        // Malformed data ends in nullptr and no connection attempt.
        session.Configure(response, std::move(handlers));
    } catch (const backend::MalformedData& e) {
        log.Error(std::string("Relay session not configured: ") + e.what());
        return nullptr;
    }
    session.Connect();
    return &session;
}

void LoadMainScene() {
    if (LoadSceneManager::Instance) LoadSceneManager::Instance->LoadMainScene();
}

}  // namespace rt
