/*
 * Runs a cup's lobby up to its start or cancellation. Start either begins a cup already under way
 * or opens the relay session, whose ready report sends the ready packet; the server then answers
 * with start or cancel. isStarted and isExit let each outcome act only once.
 */
#include "games/session/TournamentRTManager.h"

#include "core/LoadSceneManager.h"
#include "games/session/RelaySession.h"
#include "protocol/Realtime.h"

void TournamentRTManager::Start() {
    // A round other than 0 means the cup is under way: no session is opened, and realTimeSession
    // keeps its null.
    if (TournamentRound() != 0) {
        isStarted = true;
        StartTournament();
        return;
    }
    const std::optional<backend::Data>& message = MatchMessage();
    if (!message) {
        log_.Error("No match-found message to open the lobby from");
        return;
    }
    try {
        sessionInfo.emplace(*message);
    } catch (const backend::MalformedData& e) {
        log_.Error(std::string("Match-found message unusable: ") + e.what());
        return;
    }
    realTimeSession = rt::OpenRelaySession(*sessionInfo, rt::HandlersOf(*this), log_);
}

void TournamentRTManager::OnDisable() { CloseSession(); }

void TournamentRTManager::CloseSession() {
    if (realTimeSession) realTimeSession->Disconnect();
}

void TournamentRTManager::OnRTReady(bool isReady) {
    log_.Info(isReady ? "RT Session Connected..." : "RT Session Disconnected...");
    if (isReady) Send_Ready();
}

void TournamentRTManager::OnPlayerConnectedToGame(int peerId) { log_.Info("Player Connected, " + std::to_string(peerId)); }

void TournamentRTManager::OnPlayerDisconnected(int peerId) {
    log_.Info("Player Disconnected, " + std::to_string(peerId));
}

void TournamentRTManager::Send_Ready() {
    if (isStarted || !realTimeSession) return;
    realTimeSession->Send(protocol::opcode::kReady, {}, {protocol::kServerPeerId}, true);
}

void TournamentRTManager::OnPacketReceived(const backend::RtPacket& packet) {
    log_.Info(std::to_string(packet.opCode) + " : " + std::to_string(packet.sender));
    if (packet.opCode == protocol::opcode::kStartGame) {
        if (isStarted) return;
        // Set before StartTournament, so a repeated start signal cannot begin the cup twice.
        isStarted = true;
        if (ClosesSessionBeforeStart()) CloseSession();
        StartTournament();
    } else if (packet.opCode == protocol::opcode::kCancelGame) {
        if (CancelClosesSession()) CloseSession();
        // A repeated cancel may close the session again but loads the main scene only once.
        if (isExit) return;
        isExit = true;
        LoadSceneManager::IsPlayAgain = false;
        rt::LoadMainScene();
    }
}
