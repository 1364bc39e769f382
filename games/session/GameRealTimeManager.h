#pragma once

// What every game's real-time manager shares: it opens the relay session of a found match,
// announces readiness, sends heartbeats, follows every player's presence by the server's
// echoes, marks unheard seats, lives through a lost link for 30 whole seconds, leaves a match
// once, relays chat, and reacts to start and cancel. Each game derives its own manager (on the
// game scene's object "RT_Manager"), keeps its own static Instance, gives its constant knobs as
// an RtPolicy and fills in the hooks: where its table state lives, what its seats show, its own
// opcodes.
//
// Everything runs on the main thread: Update, the routines and the relay's handlers (which run
// inside the backend client's poll). The relay session outlives the scene; its handlers reach
// the manager through a Ref, so a late packet finds nothing rather than a dead manager.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "games/session/RTSessionInfo.h"
#include "games/session/RelaySession.h"
#include "match/messages/MessageTargets.h"
#include "platform/backend/RealtimeSession.h"
#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"

// What sets one game's session layer apart and never changes while it runs.
struct RtPolicy {
    std::string logPrefix;            // starts every diagnostic line of the manager
    std::int32_t stateOpcode = 50;    // the state request and reply: 50 or 60
    std::uint32_t chatKey = 1;        // the chat line's key: 1 in Whot, 2 elsewhere
    std::uint32_t playerLeftKey = 2;  // the leaver's ID in player left: 1 in Ludo, 2 elsewhere
    bool presencePauses = true;       // an unheard active seat pauses the game (not in Dice)
    bool cancelClosesSession = false;      // cancel game closes the relay session first
    bool dropsPacketsAfterResult = false;  // every packet is dropped once a result shows
    bool logsPresenceEchoes = true;        // echoes (101) get a diagnostic line like any packet
};

class GameRealTimeManager : public engine::Component, public GameStatusReload {
public:
    explicit GameRealTimeManager(RtPolicy policy);

    void Update() override;

    void Reset_AllData();
    engine::Routine OnReadyOnline();
    void StartNewRTSession(RTSessionInfo info);

    void OnRTReady(bool isReady);
    void OnPlayerConnectedToGame(int peerId);
    void OnPlayerDisconnected(int peerId);
    void OnPacketReceived(const backend::RtPacket& packet);

    void Send_Ready();
    void Send_OnlineStatus();
    void Check_OnlineStatus();
    void ReceiveRTPacket(const backend::RtPacket& packet);

    void Send_Message(const std::string& message);
    void ExitGame(bool isPlayAgain);
    // Virtual for the games whose guards differ beyond the hooks below.
    virtual void DisConnect();
    virtual void ReConnect();
    engine::Routine Check_Disconnect();
    engine::Routine LoadGameStatus(float timeLimit);
    // Stops a pending state request and starts LoadGameStatus(timeLimit).
    void StartLoadGameStatus(float timeLimit);
    // A script message says the match's status changed.
    void ReloadGameStatus() override { StartLoadGameStatus(0); }

    // The session state, readable by the game and its tests.
    backend::RealtimeSession* realTimeSession = nullptr;  // the Backend_Manager's; not owned
    std::optional<RTSessionInfo> sessionInfo;
    std::int64_t TimeStamp_Now = 0;
    std::map<std::string, std::int64_t> PlayersOnlineTimeDic;
    float timecount_send = 0;
    float timecount_check = 0;
    bool Flag_Disconnected = false;
    std::int64_t Time_Disconnected = 0;
    bool isExit = false;
    engine::RoutineHandle routine_disconnect;
    engine::RoutineHandle routine_loadgame;

protected:
    // Sends to the server peer (target {0}) or, with toServer false, to every other player.
    void SendPacket(std::int32_t opCode, const protocol::PacketData& data, bool toServer = true);
    // The state request to the server peer.
    virtual void SendStateRequest() { SendPacket(policy_.stateOpcode, {}); }
    const RtPolicy& Policy() const { return policy_; }
    // Whole seconds of the wall clock now.
    static std::int64_t Now();
    // A last-seen entry plus one below now: last heard two or more whole seconds ago.
    bool IsUnheard(std::int64_t lastSeen) const { return lastSeen + 1 < TimeStamp_Now; }
    // Marks every player of Global.PlayerIdList missing from an online-players list as gone.
    void MarkMissingAsGone(const protocol::PacketData& onlinePlayers);
    void ShowOfflinePanel(bool shown);
    const engine::Logger& Log() const { return log_; }

    // --- Hooks of the game ---------------------------------------------------------------
    // The match-found message of the game's match context.
    virtual const std::optional<backend::Data>& MatchMessage() const = 0;
    // The game's table state: its controller exists, started, finished, result shown.
    virtual bool HasGame() const = 0;
    virtual bool GameStarted() const = 0;
    virtual bool GameFinished() const { return false; }
    virtual bool IsExistResult() const = 0;
    virtual void SetGamePaused(bool paused) = 0;

    virtual bool HeartbeatRuns() const { return HasGame() && GameStarted() && !GameFinished() && !IsExistResult(); }
    virtual bool PresenceRuns() const { return HasGame() && GameStarted() && !GameFinished() && !IsExistResult(); }
    virtual protocol::PacketData HeartbeatData() const { return {}; }
    virtual protocol::PacketData ReadyData() const { return {}; }

    // Presence: the players the check walks, in seat order, and what a seat shows.
    virtual std::vector<std::string> PresenceList() const = 0;
    virtual bool SeatActive(std::size_t index, const std::string& playerId) const = 0;
    virtual void ShowReconnecting(std::size_t index, const std::string& playerId, bool reconnecting) = 0;
    // A player counted as heard whatever the table says (Dice: players already placed).
    virtual bool CountsAsHeard(const std::string& playerId) const { (void)playerId; return false; }

    // Chat: the user's own bubble (and closing the panels), a received line.
    virtual void ShowOwnChat(const std::string& message) = 0;
    virtual void ShowChat(const std::string& playerId, int senderPeerId, const std::string& message) = 0;

    // Player left (98) and online players (99).
    virtual bool PlayerLeftIgnored() const { return GameFinished() || IsExistResult(); }
    virtual void SetDisconnectPlayer(const std::string& playerId) = 0;
    virtual void Receive_OnlinePlayers(const protocol::PacketData& data) { (void)data; }

    // Start (100) and echoes (101) before the start: by default both ask for the state.
    virtual void StartSignalBeforeStart(const protocol::PacketData& data) { (void)data; SendStateRequest(); }
    virtual void EchoBeforeStart() { SendStateRequest(); }

    // The game's own opcodes, the state reply among them; false when not the game's.
    virtual bool ReceiveGamePacket(const backend::RtPacket& packet) = 0;

    // "DisConnect" and "ReConnect": when they apply, and the state request on coming back.
    virtual bool DisConnectApplies() const;
    virtual bool ReConnectEndsAtOnce() const;
    virtual void RequestStateAfterReconnect() { StartLoadGameStatus(0); }
    // The reconnect window's clock and mark (Soccer: a fresh reading, a non-zero mark time).
    virtual std::int64_t WindowNow() const { return TimeStamp_Now; }
    virtual bool IsMarked() const { return Flag_Disconnected; }

private:
    void Receive_Message(const backend::RtPacket& packet);
    void ReceiveExitPlayer(const protocol::PacketData& data);
    void Receive_StartGame(const protocol::PacketData& data);
    void Receive_FromServer(const protocol::PacketData& data);
    void Receive_CancelGame();
    void CheckOwnLink();
    void CheckSeats();
    void KeepLink();
    engine::Routine Relink();
    void StopRoutine(engine::RoutineHandle& handle);

    const RtPolicy policy_;
    engine::Logger log_;
    engine::RoutineHandle routine_relink;
};
