/*
 * Carries a match's relay link from opening to exit. Each Update stamps the whole-second clock
 * and, in multiplayer, sends heartbeats and checks presence. The server's echoes come back through
 * ReceiveRTPacket and write last-seen times into PlayersOnlineTimeDic, which the presence check
 * compares with that clock. The user's own silence goes to the ConnectManager, whose "DisConnect"
 * and "ReConnect" messages open and close the reconnect window. Reset_AllData belongs before a new
 * session is opened, because it disconnects whatever session it finds.
 */
#include "games/session/GameRealTimeManager.h"

#include <algorithm>

#include "core/Backend_Manager.h"
#include "core/CommonCanvasManager.h"
#include "core/ConnectManager.h"
#include "core/DateTime.h"
#include "core/Global.h"
#include "core/LoadSceneManager.h"
#include "core/ShellCalls.h"
#include "games/session/RelaySession.h"
#include "platform/engine/Time.h"
#include "protocol/IdList.h"
#include "protocol/Realtime.h"

GameRealTimeManager::GameRealTimeManager(RtPolicy policy) : policy_(std::move(policy)), log_(policy_.logPrefix) {
    // The connection watcher reaches the manager by these names on "RT_Manager".
    RegisterMessage("DisConnect", [this] { DisConnect(); });
    RegisterMessage("ReConnect", [this] { ReConnect(); });
    TimeStamp_Now = Now();
}

std::int64_t GameRealTimeManager::Now() { return Global::ConvertToTimestamp(DateTime::UtcNow()); }

void GameRealTimeManager::Update() {
    // The stamp comes first: the presence check measures last-seen times against it, and so does
    // the reconnect window through the default WindowNow.
    TimeStamp_Now = Now();
    if (!Global::IsMultiMode) return;
    Send_OnlineStatus();
    Check_OnlineStatus();
}

void GameRealTimeManager::Reset_AllData() {
    // The record goes before the disconnect. Should the session report its link as down, KeepLink
    // then finds no record and dials nothing.
    sessionInfo.reset();
    // A session a previous game scene left open is closed here too.
    if (!realTimeSession && Backend_Manager::Instance) realTimeSession = &Backend_Manager::Instance->RealTimeSession();
    if (realTimeSession) realTimeSession->Disconnect();
    isExit = false;
    Time_Disconnected = 0;
    Flag_Disconnected = false;
    StopRoutine(routine_disconnect);
    // Without old entries, the next presence check enters a player as heard at that moment, so
    // times from an earlier match mark nobody.
    PlayersOnlineTimeDic.clear();
}

engine::Routine GameRealTimeManager::OnReadyOnline() {
    co_await engine::WaitForSeconds{0};
    const std::optional<backend::Data>& message = MatchMessage();
    if (!message) {
        log_.Error("No match-found message to open a session from");
        co_return;
    }
    // The record is built before StartNewRTSession is entered, so a message without a port ends in
    // a log line and leaves sessionInfo as it was.
    try {
        StartNewRTSession(RTSessionInfo(*message));
    } catch (const backend::MalformedData& e) {
        log_.Error(std::string("Match-found message unusable: ") + e.what());
    }
}

void GameRealTimeManager::StartNewRTSession(RTSessionInfo info) {
    // Stored before the session opens, since a handler may call KeepLink, which needs the record.
    // A failed opening leaves realTimeSession null, and SendPacket then drops what it is given.
    sessionInfo = std::move(info);
    realTimeSession = rt::OpenRelaySession(*sessionInfo, rt::HandlersOf(*this), log_);
}

void GameRealTimeManager::OnRTReady(bool isReady) {
    if (!isReady) {
        // A lost link is noticed by the presence check, not here.
        log_.Info("RT Session Disconnected...");
        KeepLink();
        return;
    }
    log_.Info("RT Session Connected...");
    // Runs after a redial too; Send_Ready itself stays quiet once the game has started.
    Send_Ready();
}

// At most one redial is pending: a drop reported while Relink still waits starts no second one.
void GameRealTimeManager::KeepLink() {
    // The relay keeps a dropped player's seat for its reconnect window; dialling again with the
    // same token is what lets the echoes, and with them "ReConnect", come back.
    if (sessionInfo && !isExit && !routine_relink.IsRunning()) routine_relink = StartCoroutine(Relink());
}

// Dials once and ends. A further attempt needs another "not ready" report through OnRTReady.
engine::Routine GameRealTimeManager::Relink() {
    co_await engine::WaitForSecondsRealtime{rt::kRelinkSeconds};
    // Everything is tested again because the user may have left, the data been reset or the link
    // come back during the wait.
    if (realTimeSession && sessionInfo && !isExit && !realTimeSession->IsReady()) realTimeSession->Connect();
}

void GameRealTimeManager::OnPlayerConnectedToGame(int peerId) { log_.Info("Player Connected, " + std::to_string(peerId)); }

void GameRealTimeManager::OnPlayerDisconnected(int peerId) {
    log_.Info("Player Disconnected, " + std::to_string(peerId));
}

void GameRealTimeManager::OnPacketReceived(const backend::RtPacket& packet) {
    // The relay's handlers run before this component's Update in a frame: stamp with this second.
    TimeStamp_Now = Now();
    ReceiveRTPacket(packet);
}

void GameRealTimeManager::SendPacket(std::int32_t opCode, const protocol::PacketData& data, bool toServer) {
    // Without a session the packet is dropped, not queued for later.
    if (!realTimeSession) return;
    std::vector<std::uint32_t> targets;
    if (toServer) targets.push_back(protocol::kServerPeerId);
    realTimeSession->Send(opCode, data, std::move(targets), true);
}

void GameRealTimeManager::Send_Ready() {
    if (!GameStarted()) SendPacket(protocol::opcode::kReady, ReadyData());
}

void GameRealTimeManager::Send_OnlineStatus() {
    if (!HeartbeatRuns()) return;
    // Time counts only while HeartbeatRuns holds. With frames of 0.125 s the sum reaches 0.375 on
    // the third frame, which sends and starts again from 0.
    timecount_send += engine::Time::deltaTime();
    if (timecount_send < rt::kHeartbeatSeconds) return;
    timecount_send = 0;  // not the remainder: at most one heartbeat a frame
    SendPacket(protocol::opcode::kOnlineStatus, HeartbeatData());
}

void GameRealTimeManager::Check_OnlineStatus() {
    if (!PresenceRuns()) return;
    timecount_check += engine::Time::deltaTime();
    if (timecount_check < rt::kPresenceSeconds) return;
    timecount_check = 0;
    CheckOwnLink();
    // With the user's own link down no echoes arrive, so every other seat would soon look unheard
    // too. Going on would also let CheckSeats lift the pause that DisConnect set.
    if (Flag_Disconnected) return;
    CheckSeats();
}

void GameRealTimeManager::CheckOwnLink() {
    // Reported at every check, not only on a change: the watcher answers with "DisConnect" or
    // "ReConnect", and "ReConnect" acts only while the user is marked.
    std::int64_t lastSeen = PlayersOnlineTimeDic.try_emplace(Global::UserId, TimeStamp_Now).first->second;
    if (!ConnectManager::Instance) return;
    // With the clock at 100, a last echo at 99 still counts as heard (100 < 100 fails), while one
    // at 98 does not (99 < 100).
    if (IsUnheard(lastSeen)) ConnectManager::Instance->Disconnect(CONNECT_SOURCE::REAL_TIME);
    else ConnectManager::Instance->Connect(CONNECT_SOURCE::REAL_TIME);
}

void GameRealTimeManager::CheckSeats() {
    const bool pauses = policy_.presencePauses;
    // Lifted first and set again below for an unheard active seat, so the pause ends by itself at
    // the first check that finds none.
    if (pauses) SetGamePaused(false);
    const std::vector<std::string> players = PresenceList();
    for (std::size_t i = 0; i < players.size(); ++i) {
        const std::string& id = players[i];
        // A player with no entry yet starts as heard now instead of at 0, which would read as
        // unheard at once. An existing time is not overwritten.
        std::int64_t lastSeen = PlayersOnlineTimeDic.try_emplace(id, TimeStamp_Now).first->second;
        // A seat that left shows its own mark; the check leaves it alone.
        if (!SeatActive(i, id)) continue;
        // The result is passed on whether true or false, so the same call also takes the mark off
        // a seat that is heard again.
        const bool unheard = IsUnheard(lastSeen) && !CountsAsHeard(id);
        if (unheard && pauses) SetGamePaused(true);
        ShowReconnecting(i, id, unheard);
    }
}

// Shared opcodes are handled here first, so ReceiveGamePacket never sees them. Under
// dropsPacketsAfterResult even a cancel is dropped once a result shows.
void GameRealTimeManager::ReceiveRTPacket(const backend::RtPacket& packet) {
    if (policy_.dropsPacketsAfterResult && IsExistResult()) return;
    if (policy_.logsPresenceEchoes || packet.opCode != protocol::opcode::kOnlineStatus) log_.Info(std::to_string(packet.opCode) + ":" + std::to_string(packet.sender));
    switch (packet.opCode) {
        case protocol::opcode::kChat: return Receive_Message(packet);
        case protocol::opcode::kPlayerLeft: return ReceiveExitPlayer(packet.data);
        case protocol::opcode::kOnlinePlayers: return Receive_OnlinePlayers(packet.data);
        case protocol::opcode::kStartGame: return Receive_StartGame(packet.data);
        case protocol::opcode::kOnlineStatus: return Receive_FromServer(packet.data);
        case protocol::opcode::kCancelGame: return Receive_CancelGame();
        default: ReceiveGamePacket(packet);  // an opcode the game does not know is ignored
    }
}

void GameRealTimeManager::Receive_Message(const backend::RtPacket& packet) {
    auto text = packet.data.GetString(policy_.chatKey);
    const auto& peers = Global::PlayerPeerIdList;
    // The peer and player lists run in parallel: a sender found at index 2 of the peers is the
    // player at index 2 of the IDs. An unknown sender, or an index past the ID list, shows
    // nothing.
    auto at = std::find(peers.begin(), peers.end(), static_cast<std::int32_t>(packet.sender));
    if (!text || at == peers.end()) return;
    const auto index = static_cast<std::size_t>(at - peers.begin());
    if (index >= Global::PlayerIdList.size()) return;
    ShowChat(Global::PlayerIdList[index], static_cast<int>(packet.sender), *text);
}

void GameRealTimeManager::ReceiveExitPlayer(const protocol::PacketData& data) {
    if (PlayerLeftIgnored()) return;
    auto id = data.GetString(policy_.playerLeftKey);
    if (!id) return;
    SetDisconnectPlayer(*id);
    PlayersOnlineTimeDic[*id] = 0;  // unheard at every later check
}

void GameRealTimeManager::MarkMissingAsGone(const protocol::PacketData& onlinePlayers) {
    const std::vector<std::string> online = protocol::SplitIds(onlinePlayers.GetString(1).value_or(""));
    for (const std::string& id : Global::PlayerIdList) {
        // Players on the list are skipped, not restored: this method only ever marks seats as
        // gone.
        if (std::find(online.begin(), online.end(), id) != online.end()) continue;
        SetDisconnectPlayer(id);
        PlayersOnlineTimeDic[id] = 0;
    }
}

void GameRealTimeManager::Receive_StartGame(const protocol::PacketData& data) {
    log_.Info("START GAME SIGNAL");
    if (!GameStarted()) StartSignalBeforeStart(data);
}

void GameRealTimeManager::Receive_FromServer(const protocol::PacketData& data) {
    if (auto id = data.GetString(3)) PlayersOnlineTimeDic[*id] = TimeStamp_Now;
    // By default this asks for the state, so a client that missed the start signal still requests
    // the table.
    if (!GameStarted()) EchoBeforeStart();
}

void GameRealTimeManager::Receive_CancelGame() {
    log_.Info("CANCEL GAME SIGNAL");
    if (policy_.cancelClosesSession && realTimeSession) realTimeSession->Disconnect();
    LoadSceneManager::IsPlayAgain = false;
    rt::LoadMainScene();
}

void GameRealTimeManager::Send_Message(const std::string& message) {
    // The packet goes to the other players only, so the user's own line has to be shown locally.
    ShowOwnChat(message);
    SendPacket(protocol::opcode::kChat, protocol::PacketData().SetString(policy_.chatKey, message), false);
}

void GameRealTimeManager::ExitGame(bool isPlayAgain) {
    if (isExit) return;
    // Set before anything else: it makes a second call return at once and keeps KeepLink and
    // Relink from dialling again.
    isExit = true;
    StopAllCoroutines();
    ShowOfflinePanel(false);
    shell::HideLoading();
    // Sent before the scene changes, while this manager can still reach the session.
    if (Global::IsMultiMode) SendPacket(protocol::opcode::kPlayerLeft, {});
    LoadSceneManager::IsPlayAgain = isPlayAgain;
    rt::LoadMainScene();
}

bool GameRealTimeManager::DisConnectApplies() const {
    return Global::IsMultiMode && HasGame() && GameStarted() && !GameFinished();
}

bool GameRealTimeManager::ReConnectEndsAtOnce() const { return !Global::IsMultiMode || GameFinished(); }

void GameRealTimeManager::DisConnect() {
    // A second "DisConnect" keeps the first mark: the window counts from it.
    if (IsMarked() || !DisConnectApplies()) return;
    // The mark must stand before the routine starts, because Check_Disconnect loops only while
    // IsMarked holds.
    Flag_Disconnected = true;
    Time_Disconnected = WindowNow();
    // ReConnect does not lift this pause itself; where presencePauses is set, the next CheckSeats
    // does.
    SetGamePaused(true);
    StopRoutine(routine_disconnect);
    routine_disconnect = StartCoroutine(Check_Disconnect());
}

engine::Routine GameRealTimeManager::Check_Disconnect() {
    while (IsMarked()) {
        // Marked at 100, the match is kept at 130 (30 > 30 fails) and left at the first pass from
        // 131 on.
        if (WindowNow() - Time_Disconnected > rt::kReconnectWindowSeconds) {
            ExitGame(false);
            co_return;
        }
        ShowOfflinePanel(true);
        co_await engine::WaitForSeconds{1};
    }
}

void GameRealTimeManager::ReConnect() {
    StopRoutine(routine_disconnect);
    if (ReConnectEndsAtOnce()) {
        ShowOfflinePanel(false);
        shell::HideLoading();
        return;
    }
    // CheckOwnLink reports a healthy link at every check, so unmarked calls are normal and must
    // end here without a state request.
    if (!HasGame() || !GameStarted() || !IsMarked()) return;
    // Tested here as well, since the routine looks only about once a second and was stopped above.
    if (WindowNow() - Time_Disconnected > rt::kReconnectWindowSeconds) return ExitGame(false);
    Time_Disconnected = 0;
    Flag_Disconnected = false;
    ShowOfflinePanel(false);
    RequestStateAfterReconnect();
}

engine::Routine GameRealTimeManager::LoadGameStatus(float timeLimit) {
    co_await engine::WaitForSeconds{timeLimit};
    SendStateRequest();
}

void GameRealTimeManager::StartLoadGameStatus(float timeLimit) {
    // A newer call replaces a waiting one, so calls in quick succession end in a single request,
    // timed from the last.
    StopRoutine(routine_loadgame);
    routine_loadgame = StartCoroutine(LoadGameStatus(timeLimit));
}

void GameRealTimeManager::StopRoutine(engine::RoutineHandle& handle) {
    if (handle.IsRunning()) StopCoroutine(handle);
    // Cleared even when the routine had already ended by itself.
    handle = {};
}

void GameRealTimeManager::ShowOfflinePanel(bool shown) {
    if (CommonCanvasManager::Instance && CommonCanvasManager::Instance->Panel_Offline)
        CommonCanvasManager::Instance->Panel_Offline->SetActive(shown);
}
