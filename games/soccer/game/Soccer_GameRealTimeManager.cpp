/*
 * Carries an online match between the real-time session and the match manager. The Send methods
 * wrap values in wire packets and do nothing in practice, except that Send_GameFinish then shows
 * the result itself. Incoming game packets pass through ReceiveGamePacket, which reads them and
 * calls the manager, while a status reply goes to Receive_LoadGame and may end the match. The
 * remaining overrides answer the session layer's questions about the game, the badges and the
 * chat. The match, the top bar and the result view are looked up at each use, because they may not
 * exist.
 */
#include "games/soccer/game/Soccer_GameRealTimeManager.h"

#include <algorithm>

#include "core/CommonCanvasManager.h"
#include "core/Global.h"
#include "games/soccer/game/Soccer_GameManager.h"
#include "games/soccer/game/Soccer_GameTopViewManager.h"
#include "games/soccer/game/Soccer_GameViewManager_WinLose.h"
#include "games/soccer/game/Soccer_PlayerAvartarController.h"
#include "match/contexts/Global_Soccer.h"
#include "match/ingame/InGameFrame.h"
#include "platform/engine/Device.h"

namespace SOCCER {
namespace {

Soccer_GameManager* Match() { return Soccer_GameManager::_instance.get(); }
Soccer_GameTopViewManager* Bar() { return Soccer_GameTopViewManager::Instance.get(); }

// Finds a badge by player ID rather than by seat. The result is null when the bar is missing or no
// badge has that ID, so callers must test it.
Soccer_PlayerAvartarController* BadgeOf(const std::string& playerId) {
    Soccer_GameTopViewManager* bar = Bar();
    if (!bar) return nullptr;
    for (auto* badge : {bar->playerItem_A, bar->playerItem_B})
        if (badge && badge->ID == playerId) return badge;
    return nullptr;
}

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

Soccer_GameRealTimeManager::Soccer_GameRealTimeManager()
    : GameRealTimeManager(RtPolicy{.logPrefix = "SOCCER_RT", .stateOpcode = wire::kState, .chatKey = 2}) {}

void Soccer_GameRealTimeManager::Awake() {
    Instance = this;
    engine::Device::SetKeepAwake(true);
}

void Soccer_GameRealTimeManager::OnDestroy() {
    // A newer instance that has registered itself in the meantime stays in place.
    if (Instance.get() == this) Instance = nullptr;
}

// --- Match packets out -----------------------------------------------------------------------

void Soccer_GameRealTimeManager::Send_Pos_Vel_Ang(const wire::Snapshot& snapshot) {
    if (Global::IsMultiMode) SendPacket(wire::kSnapshot, wire::WriteSnapshot(snapshot), false);
}

void Soccer_GameRealTimeManager::Send_StopMovement() {
    if (Global::IsMultiMode) SendPacket(wire::kStopMovement, {}, false);
}

void Soccer_GameRealTimeManager::Send_GoalKeeperPos(float y) {
    if (Global::IsMultiMode) SendPacket(wire::kKeeperPos, wire::WriteKeeperPos(y), false);
}

void Soccer_GameRealTimeManager::Send_IndicatorInfo(int unitIndex, Vec3 pointer) {
    if (Global::IsMultiMode) SendPacket(wire::kAim, wire::WriteAim({unitIndex, pointer}), false);
}

void Soccer_GameRealTimeManager::Send_Formation() {
    if (Global::IsMultiMode) SendPacket(wire::kFormation, wire::WriteFormation(Global_Soccer::GameFormation), false);
}

void Soccer_GameRealTimeManager::Send_NextTurn(bool isMyTurn) {
    if (Global::IsMultiMode) SendPacket(wire::kNextTurn, wire::WriteNextTurn(isMyTurn), false);
}

// Turns the outcome into a winner's ID. Online this is only a claim and nothing is shown yet; in
// practice the result appears straight away.
void Soccer_GameRealTimeManager::Send_GameFinish(bool isMine) {
    const std::string winner = isMine ? Global::UserId : (Match() ? Match()->Opponent_ID : "");
    if (Global::IsMultiMode) {
        // Only the referee's status reply shows a result.
        SendPacket(wire::kWinnerClaim, wire::WriteWinnerClaim(winner));
        return;
    }
    // Drops an ID that an earlier status reply may have left, so a practice result doesn't carry
    // it.
    Global_Soccer::TransactionID = "";
    ShowResult(winner);
}

void Soccer_GameRealTimeManager::ShowResult(const std::string& winner) {
    Soccer_GameViewManager_WinLose* results = Soccer_GameViewManager_WinLose::Instance.get();
    // A result already on screen is kept, so another status reply naming a winner doesn't open a
    // second one.
    if (!results || results->IsExistResult) return;
    if (winner == Global::UserId) StartCoroutine(results->Show_Win());
    else StartCoroutine(results->Show_Lose(winner));
}

// --- Hooks of the session layer --------------------------------------------------------------

const std::optional<backend::Data>& Soccer_GameRealTimeManager::MatchMessage() const { return Global_Soccer::MatchMessage; }

bool Soccer_GameRealTimeManager::HasGame() const { return Match() != nullptr; }

bool Soccer_GameRealTimeManager::GameStarted() const { return Match() && Match()->gameStarted; }

bool Soccer_GameRealTimeManager::IsExistResult() const {
    return Soccer_GameViewManager_WinLose::Instance && Soccer_GameViewManager_WinLose::Instance->IsExistResult;
}

void Soccer_GameRealTimeManager::SetGamePaused(bool paused) {
    if (Match()) Match()->gamePaused = paused;
}

protocol::PacketData Soccer_GameRealTimeManager::ReadyData() const { return wire::WriteReady(Global_Soccer::GameFormation); }

std::vector<std::string> Soccer_GameRealTimeManager::PresenceList() const { return Global::PlayerIdList; }

// The seat number is ignored. A player without a badge counts as inactive.
bool Soccer_GameRealTimeManager::SeatActive(std::size_t, const std::string& playerId) const {
    const Soccer_PlayerAvartarController* badge = BadgeOf(playerId);
    return badge && badge->IsActive;
}

void Soccer_GameRealTimeManager::ShowReconnecting(std::size_t, const std::string& playerId, bool reconnecting) {
    Soccer_PlayerAvartarController* badge = BadgeOf(playerId);
    if (!badge) return;
    if (reconnecting) badge->Reconnecting();
    else badge->Connected();
}

void Soccer_GameRealTimeManager::ShowOwnChat(const std::string& message) {
    Soccer_GameTopViewManager* bar = Bar();
    if (!bar) return;
    const auto& ids = Global::PlayerIdList;
    const bool first = !ids.empty() && ids[0] == Global::UserId;
    // The slot follows the player list: a user who is first in it speaks from 0, otherwise from 1.
    // ShowChat uses the opposite slot for the other player, so an owner's own messages go to 0 and
    // the opponent's to 1.
    bar->Show_Chat(first ? 0 : 1, message);
    if (bar->frame) bar->frame->Hide_AllMenuChat();
}

void Soccer_GameRealTimeManager::ShowChat(const std::string&, int, const std::string& message) {
    if (Soccer_GameTopViewManager* bar = Bar()) bar->Show_Chat(Match() && Match()->IsOwner ? 1 : 0, message);
}

void Soccer_GameRealTimeManager::SetDisconnectPlayer(const std::string& playerId) {
    if (Soccer_PlayerAvartarController* badge = BadgeOf(playerId)) badge->Disconnected();
}

void Soccer_GameRealTimeManager::StartSignalBeforeStart(const protocol::PacketData& data) {
    Soccer_GameManager* match = Match();
    if (!match) return;
    // The formations known so far are the defaults. A side the packet doesn't mention keeps its
    // own, and an unreadable packet still starts the match with both.
    GAME_FORMATION own = Global_Soccer::GameFormation, opponent = match->Formation_Opponent;
    if (const auto players = wire::ReadStart(data)) {
        // The conditional picks which variable is assigned, so an ID other than the user's sets
        // the opponent's formation.
        for (const wire::PlayerFormation& p : *players) (p.playerId == Global::UserId ? own : opponent) = p.formation;
    } else {
        Log().Warning("start packet not understood");
    }
    // Set before the start, while the match still waits, so that the first kick-off placement
    // already uses them.
    match->SetFormations(own, opponent);
    match->Start_Game();
}

void Soccer_GameRealTimeManager::EchoBeforeStart() {
    // The other device already plays: this one missed the start and joins with what it knows.
    SendStateRequest();
    // Does nothing if the match has already left its waiting stage.
    if (Match()) Match()->Start_Game();
}

// Practice has no session to get back to, and a match whose result is showing no longer needs one.
bool Soccer_GameRealTimeManager::ReConnectEndsAtOnce() const { return !Global::IsMultiMode || IsExistResult(); }

// The return value tells whether the op code is one of the game's, not whether the packet was
// used. A packet that can't be read, or that comes while there is no match, is dropped and still
// returns true.
bool Soccer_GameRealTimeManager::ReceiveGamePacket(const backend::RtPacket& packet) {
    Soccer_GameManager* match = Match();
    const protocol::PacketData& data = packet.data;
    switch (packet.opCode) {
        case wire::kSnapshot:
            if (const auto snapshot = wire::ReadSnapshot(data); snapshot && match) match->Receive_Pos_Vel_Ang(*snapshot);
            return true;
        case wire::kKeeperPos:
            if (const auto y = wire::ReadKeeperPos(data); y && match) match->Get_GoalKeeperPos(*y);
            return true;
        case wire::kAim:
            if (const auto aim = wire::ReadAim(data); aim && match) match->Receive_OpponentIndicator(aim->unitIndex, aim->pointer);
            return true;
        case wire::kFormation:
            if (const auto formation = wire::ReadFormation(data); formation && match) match->Receive_Formation(*formation);
            return true;
        case wire::kNextTurn:
            if (match) match->Receive_NextTurn(wire::ReceiverPlays(data));
            return true;
        case wire::kState: Receive_LoadGame(data); return true;
        default: return false;
    }
}

// Brings this device in line with the server's view of the match. The checks run in order: a user
// no longer in the match leaves, even if a winner is named; then a winner ends the match; only
// then is the opponent's absence looked at.
void Soccer_GameRealTimeManager::Receive_LoadGame(const protocol::PacketData& data) {
    const auto status = wire::ReadStatus(data);
    // An unreadable reply returns before the offline panel and the loading screen are hidden, so
    // they stay as they are.
    if (!status) {
        Log().Warning("status reply not understood");
        return;
    }
    ShowOfflinePanel(false);
    if (CommonCanvasManager::Instance) CommonCanvasManager::Instance->Hide_Loading();
    if (!Contains(status->inMatch, Global::UserId)) return ExitGame(false);
    if (!status->winner.empty()) {
        // Stored before the result is shown, so that it is in place when the result view starts.
        Global_Soccer::TransactionID = status->transactionId;
        return ShowResult(status->winner);
    }
    // An opponent missing from the list only has the badge marked as disconnected; the match
    // itself goes on until a winner is named.
    if (Match() && !Contains(status->inMatch, Match()->Opponent_ID))
        if (Soccer_PlayerAvartarController* badge = BadgeOf(Match()->Opponent_ID)) badge->Disconnected();
}

}  // namespace SOCCER
