#pragma once

// Opening the relay session of a found match, shared by the game managers and the cup lobbies:
// request data from the session record, the Backend_Manager's relay session configured with it
// and the manager's four handlers, then connected.

#include <cstdint>

#include "games/session/RTSessionInfo.h"
#include "platform/backend/RealtimeSession.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "protocol/SessionOpcodes.h"

namespace rt {

inline constexpr float kHeartbeatSeconds = 0.3f;
inline constexpr float kPresenceSeconds = 1.0f;
inline constexpr std::int64_t kReconnectWindowSeconds = 30;
// A lost link is dialled again this often while the manager still wants its session.
inline constexpr float kRelinkSeconds = 1.0f;

// The Backend_Manager's relay session, configured and connecting; nullptr (logged) when there
// is no backend session or the record cannot configure it.
backend::RealtimeSession* OpenRelaySession(const RTSessionInfo& info, backend::RtHandlers handlers,
                                           const engine::Logger& log);

// The game's MAIN scene through the scene loader, when there is one.
void LoadMainScene();

// The four handlers of a manager with OnRTReady, OnPlayerConnectedToGame, OnPlayerDisconnected
// and OnPacketReceived. The session outlives the scene: a handler that finds the manager gone
// does nothing.
template <class Manager>
backend::RtHandlers HandlersOf(Manager& manager) {
    engine::Ref<Manager> self(&manager);
    backend::RtHandlers handlers;
    handlers.onReady = [self](bool ready) {
        if (self) self->OnRTReady(ready);
    };
    handlers.onPlayerConnected = [self](std::uint32_t peer) {
        if (self) self->OnPlayerConnectedToGame(static_cast<int>(peer));
    };
    handlers.onPlayerDisconnected = [self](std::uint32_t peer) {
        if (self) self->OnPlayerDisconnected(static_cast<int>(peer));
    };
    handlers.onPacket = [self](const backend::RtPacket& packet) {
        if (self) self->OnPacketReceived(packet);
    };
    return handlers;
}

}  // namespace rt
