#pragma once

// The cup scenes' lobby session: the same session record and opening as a game's manager, then
// only ready, start and cancel. No heartbeat, presence, chat or reconnect handling. Each cup
// derives its own lobby manager and says where its context is and how its cup starts.

#include <cstdint>
#include <optional>
#include <string>

#include "games/session/RTSessionInfo.h"
#include "platform/backend/RealtimeSession.h"
#include "platform/engine/Component.h"
#include "platform/engine/Log.h"

class TournamentRTManager : public engine::Component {
public:
    explicit TournamentRTManager(std::string logPrefix) : log_(std::move(logPrefix)) {}

    // The cup scene starts: a cup already under way starts at once, a new one opens its lobby.
    void Start() override;
    // The lobby's session does not outlive its component.
    void OnDisable() override;

    void OnRTReady(bool isReady);
    void OnPlayerConnectedToGame(int peerId);
    void OnPlayerDisconnected(int peerId);
    void OnPacketReceived(const backend::RtPacket& packet);
    void Send_Ready();

    backend::RealtimeSession* realTimeSession = nullptr;  // the Backend_Manager's; not owned
    std::optional<RTSessionInfo> sessionInfo;
    bool isStarted = false;
    bool isExit = false;

protected:
    // The cup's match context: its entry match's message and the user's cup round.
    virtual const std::optional<backend::Data>& MatchMessage() const = 0;
    virtual std::int32_t TournamentRound() const = 0;
    virtual void StartTournament() = 0;
    // Dice closes its lobby before the cup starts and keeps it open on cancel.
    virtual bool ClosesSessionBeforeStart() const { return false; }
    virtual bool CancelClosesSession() const { return true; }

private:
    void CloseSession();

    engine::Logger log_;
};
