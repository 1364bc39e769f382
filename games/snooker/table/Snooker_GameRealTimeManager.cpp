/*
 * Links the table to the online session in both directions. Start fits the cue controller and the
 * clocks with send hooks, and each Send method writes its value into a packet when a multiplayer
 * match is on. Incoming packets pass through ReceiveGamePacket, which decodes them by opcode and
 * hands them to the cue controller, the spin control or the opponent's clock. The game begins
 * through StartTable online and directly from Start in practice. Either way the end runs through
 * ShowResult, which starts the win or lose screen once.
 */
#include "games/snooker/table/Snooker_GameRealTimeManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/CommonCanvasManager.h"
#include "core/Global.h"
#include "games/snooker/rules/Snooker_StaticStrings.h"
#include "games/snooker/table/Snooker_GameManager.h"
#include "games/snooker/table/Snooker_GameViews.h"
#include "games/snooker/table/Snooker_Table.h"
#include "match/contexts/Global_Snooker.h"
#include "platform/engine/Device.h"
#include "platform/engine/GameObject.h"
#include "protocol/Realtime.h"

namespace SNOOKER {
namespace {

Snooker_CueController* Cue() { return Snooker_CueController::Instance.get(); }
Snooker_GameManager& GM() { return Snooker_GameManager::Instance(); }
Snooker_GameViewManager_WinLose* Results() { return Snooker_GameViewManager_WinLose::Instance.get(); }

// Null when there is no top bar, and the bar's own pointer may be null as well, so callers test
// the result.
Snooker_Avartar_Controller* Badge(bool own) {
    auto* top = Snooker_GameTopViewManager::Instance.get();
    if (!top) return nullptr;
    return own ? top->PLAYER_MY : top->PLAYER_OPPONENT;
}

}  // namespace

Snooker_GameRealTimeManager::Snooker_GameRealTimeManager()
    : GameRealTimeManager(RtPolicy{.logPrefix = "SNOOKER_RT", .stateOpcode = wire::kState, .chatKey = 2}) {}

void Snooker_GameRealTimeManager::Awake() {
    Instance = this;
    engine::Device::SetKeepAwake(true);
}

// The table's packets go out through this client; the scene start opens the session online
// and starts the practice game at once.
void Snooker_GameRealTimeManager::Start() {
    Snooker_CueController* cue = Cue();
    // The table outlives nothing it sends through: each hook finds this client or does nothing.
    const engine::Ref<Snooker_GameRealTimeManager> self(*this);
    // Wraps a Send method in a callable that looks the client up through the Ref on each call, so
    // a hook left in the cue controller after this object is gone does nothing. The arguments are
    // forwarded unchanged, which lets one helper serve every hook signature here.
    auto via = [self](auto send) {
        return [self, send](auto&&... args) {
            if (Snooker_GameRealTimeManager* rt = self.get()) (rt->*send)(std::forward<decltype(args)>(args)...);
        };
    };
    // The hooks go in before StartGame or the ready coroutine below, so whatever the table sends
    // from its first moment already has a way out.
    if (cue) {
        auto& s = cue->send;
        s.GameFinish = via(&Snooker_GameRealTimeManager::Send_GameFinish);
        s.Snapshot = via(&Snooker_GameRealTimeManager::Send_Snapshot);
        s.CuePose = via(&Snooker_GameRealTimeManager::Send_Cue_Rotation_Position);
        s.FirstShot = via(&Snooker_GameRealTimeManager::Send_FirstShot);
        s.WhiteBallLimit = via(&Snooker_GameRealTimeManager::Send_WhiteBallLimite);
        s.WhiteBallPosition = via(&Snooker_GameRealTimeManager::Send_WhiteBallPosition);
        s.CallPocket = via(&Snooker_GameRealTimeManager::Send_CallPocket);
        s.SpinPosition = via(&Snooker_GameRealTimeManager::Send_CueSpinPosition);
        s.FaultMessage = via(&Snooker_GameRealTimeManager::Send_FaultMessage);
    }
    if (auto* clocks = Snooker_GameControllerScript::Instance.get())
        clocks->sendTotalClock = via(&Snooker_GameRealTimeManager::Send_TotalClock);
    // Online the loading panel stays up until StartTable hides it; practice has no one to wait for
    // and starts in this same call.
    if (Global::IsMultiMode) {
        if (Snooker_GameViewManager::Instance) Snooker_GameViewManager::Instance->Show_Loading();
        StartCoroutine(OnReadyOnline());
        return;
    }
    if (Snooker_GameViewManager::Instance) Snooker_GameViewManager::Instance->Hide_Loading();
    if (cue) cue->StartGame();
}

// isMine tells whether this device's player won, and it picks the id that is sent or shown. In
// practice no server answers, so the result is shown from here.
void Snooker_GameRealTimeManager::Send_GameFinish(bool isMine) {
    const std::string winner = isMine ? GM().idMy : GM().idOpponent;
    if (Global::IsMultiMode) {
        // A claim: the server pays on its own replay of the shot.
        SendPacket(wire::kGameFinish, wire::WriteText(winner));
        return;
    }
    Global_Snooker::TransactionID = "";
    ShowResult(winner);
}

void Snooker_GameRealTimeManager::ShowResult(const std::string& winner) {
    Snooker_GameViewManager_WinLose* results = Results();
    // Show_Win and Show_Lose raise IsExistResult before their first wait, so a repeated state
    // reply or finish does not start a second result screen.
    if (!results || results->IsExistResult) return;
    if (winner == Global::UserId) StartCoroutine(results->Show_Win());
    else StartCoroutine(results->Show_Lose(winner));
}

// Snapshots, cue poses, limits, spin and clock values pass false as SendPacket's last argument.
// The strike, the ball's placement, the pocket call, the fault text and the finish leave it at its
// default, so a new Send method has to choose between the two groups.
void Snooker_GameRealTimeManager::Send_Snapshot(const wire::Snapshot& snapshot) {
    if (Global::IsMultiMode) SendPacket(wire::kSnapshot, wire::WriteSnapshot(snapshot), false);
}
void Snooker_GameRealTimeManager::Send_Cue_Rotation_Position(const wire::CuePose& pose) {
    if (Global::IsMultiMode) SendPacket(wire::kCuePose, wire::WriteCuePose(pose), false);
}
void Snooker_GameRealTimeManager::Send_FirstShot(const wire::ShotImpulse& shot) {
    if (Global::IsMultiMode) SendPacket(wire::kShotImpulse, wire::WriteShotImpulse(shot));
}
void Snooker_GameRealTimeManager::Send_WhiteBallLimite(bool isShow) {
    if (Global::IsMultiMode) SendPacket(wire::kCueBallLimits, wire::WriteFlag(isShow), false);
}
void Snooker_GameRealTimeManager::Send_WhiteBallPosition(protocol::Vector3 position) {
    if (Global::IsMultiMode) SendPacket(wire::kCueBallPosition, wire::WriteVector(position));
}
void Snooker_GameRealTimeManager::Send_CallPocket(int index) {
    // Pockets are counted from 0 in the table and from 1 on the wire: index 0 travels as 1, and
    // the receiving case takes the 1 off again. Both ends must change together.
    if (Global::IsMultiMode) SendPacket(wire::kCalledPocket, wire::WriteCalledPocket(index + 1));
}
void Snooker_GameRealTimeManager::Send_CueSpinPosition(protocol::Vector3 position) {
    if (Global::IsMultiMode) SendPacket(wire::kSpinPosition, wire::WriteVector(position), false);
}
void Snooker_GameRealTimeManager::Send_TotalClock(int seconds) {
    if (Global::IsMultiMode) SendPacket(wire::kTotalClock, wire::WriteNumber(seconds), false);
}
void Snooker_GameRealTimeManager::Send_FaultMessage(const std::string& text) {
    if (Global::IsMultiMode) SendPacket(wire::kFaultMessage, wire::WriteText(text));
}

const std::optional<backend::Data>& Snooker_GameRealTimeManager::MatchMessage() const { return Global_Snooker::MatchMessage; }
bool Snooker_GameRealTimeManager::HasGame() const { return Cue() != nullptr; }
bool Snooker_GameRealTimeManager::GameStarted() const { return GM().gameStarted; }
bool Snooker_GameRealTimeManager::IsExistResult() const { return Results() && Results()->IsExistResult; }
void Snooker_GameRealTimeManager::SetGamePaused(bool paused) { GM().gamePaused = paused; }

std::vector<std::string> Snooker_GameRealTimeManager::PresenceList() const { return Global::PlayerIdList; }

bool Snooker_GameRealTimeManager::SeatActive(std::size_t, const std::string& playerId) const {
    // The seat index is not used: with two badges, the player id alone decides between the own one
    // and the opponent's. A missing badge counts as inactive.
    const Snooker_Avartar_Controller* badge = Badge(playerId == Global::UserId);
    return badge && badge->IsActive;
}

void Snooker_GameRealTimeManager::ShowReconnecting(std::size_t, const std::string& playerId, bool reconnecting) {
    Snooker_Avartar_Controller* badge = Badge(playerId == Global::UserId);
    if (!badge) return;
    if (reconnecting) badge->Reconnecting();
    else badge->Connected();
    // The rest concerns the opponent only; the own player's reconnecting changes the badge and
    // nothing more.
    if (playerId != GM().idOpponent) return;
    // The bubble counts down from the moment the opponent falls silent; hearing them again
    // ends the count.
    const bool wasActive = std::exchange(GM().opponentActive, !reconnecting);
    // Only the step from heard to silent shows the bubble. A second silent report finds
    // opponentActive already false and so does not restart the count. The flag has to be cleared
    // before showMessage, because the bubble's WaitingCount runs only while it is false.
    if (wasActive && reconnecting)
        if (auto* clocks = Snooker_GameControllerScript::Instance.get()) clocks->showMessage(Snooker_StaticStrings::waitingForOpponent);
}

void Snooker_GameRealTimeManager::ShowOwnChat(const std::string& message) {
    if (showBubble) showBubble(true, message);
    // Sending a message closes the chat panels; a message received through ShowChat leaves them as
    // they are.
    if (hideMenuChat) hideMenuChat();
}

void Snooker_GameRealTimeManager::ShowChat(const std::string& playerId, int, const std::string& message) {
    if (showBubble) showBubble(playerId == Global::UserId, message);
}

void Snooker_GameRealTimeManager::SetDisconnectPlayer(const std::string& playerId) {
    if (Snooker_Avartar_Controller* badge = Badge(playerId == Global::UserId)) badge->Disconnected();
}

void Snooker_GameRealTimeManager::StartTable() {
    if (Snooker_GameViewManager::Instance) Snooker_GameViewManager::Instance->Hide_Loading();
    // The start signal and the first echo can both lead here, and gameStarted keeps the later one
    // from starting a running game again.
    if (Cue() && !GM().gameStarted) Cue()->StartGame();
}

void Snooker_GameRealTimeManager::StartSignalBeforeStart(const protocol::PacketData& data) {
    // The start data reaches the cue controller before StartTable begins the game. A packet that
    // cannot be read skips that step, yet the table still starts.
    if (const auto start = wire::ReadStart(data); start && Cue()) Cue()->R_Start(*start);
    StartTable();
}

// A client that missed the start asks for the state and starts on the first echo.
void Snooker_GameRealTimeManager::EchoBeforeStart() {
    SendStateRequest();
    StartTable();
}

// Practice has no session to come back to, and once a result is up there is no game left to
// rejoin.
bool Snooker_GameRealTimeManager::ReConnectEndsAtOnce() const { return !Global::IsMultiMode || IsExistResult(); }

// True means the opcode belongs to this game, even when its payload could not be read: such a
// packet is dropped here and counts as handled. False is returned for other opcodes, and for
// everything while there is no table.
bool Snooker_GameRealTimeManager::ReceiveGamePacket(const backend::RtPacket& packet) {
    Snooker_CueController* cue = Cue();
    if (!cue) return false;
    const protocol::PacketData& data = packet.data;
    switch (packet.opCode) {
        case wire::kSnapshot:
            if (const auto s = wire::ReadSnapshot(data)) cue->R_PosVelAng(*s);
            return true;
        case wire::kCuePose:
            if (const auto p = wire::ReadCuePose(data)) cue->R_CueRotPos(*p);
            return true;
        case wire::kSpinPosition:
            // Only the watching device moves its marker by this packet. NaN or infinite
            // coordinates are dropped before they reach the spin control, and z is ignored.
            if (const auto p = wire::ReadVector(data);
                p && std::isfinite(p->x) && std::isfinite(p->y) && !cue->isServer && Snooker_SpinController::Instance)
                Snooker_SpinController::Instance->changePositionOpponent({p->x, p->y});
            return true;
        case wire::kCueBallLimits:
            if (const auto f = wire::ReadFlag(data)) cue->R_WhiteBallLimit(*f);
            return true;
        case wire::kCueBallPosition:
            if (const auto p = wire::ReadVector(data)) cue->R_WhiteBallPosition(*p);
            return true;
        case wire::kCalledPocket:
            if (const auto n = wire::ReadCalledPocket(data)) cue->R_CallPocked(*n - 1);
            return true;
        case wire::kShotImpulse:
            if (const auto s = wire::ReadShotImpulse(data)) cue->R_FirstShot(*s);
            return true;
        case wire::kTable:
            if (const auto t = wire::ReadTable(data)) cue->R_Table(*t);
            return true;
        case wire::kGameFinish:
            // Only the server announces the winner; the result screens follow its state reply,
            // which carries the payout's transaction.
            if (const auto w = wire::ReadText(data); w && packet.sender == protocol::kServerPeerId) {
                // The flag is true when someone else won, the opposite sense of Send_GameFinish's
                // isMine.
                cue->R_GameFinish(*w != Global::UserId);
                StartLoadGameStatus(0);
            }
            return true;
        case wire::kTotalClock:
            // This is the opponent's chess clock. RunChessClock does not count it down on this
            // device, so the figure shown moves when these packets arrive.
            if (const auto n = wire::ReadNumber(data); n && Snooker_GameControllerScript::Instance)
                Snooker_GameControllerScript::Instance->totalclock2 = static_cast<float>(*n);
            return true;
        case wire::kState: Receive_State(data); return true;
        default: return false;
    }
}

// The checks run in order of weight: an unreadable reply changes nothing, a user missing from the
// match leaves it, a known winner brings up the result, and only a match still open looks at
// whether the opponent is there.
void Snooker_GameRealTimeManager::Receive_State(const protocol::PacketData& data) {
    const auto reply = wire::ReadState(data);
    if (!reply) {
        Log().Warning("state reply not understood");
        return;
    }
    ShowOfflinePanel(false);
    if (CommonCanvasManager::Instance) CommonCanvasManager::Instance->Hide_Loading();
    const auto& in = reply->playersInMatch;
    // This comes before the winner is looked at, so a device no longer listed exits without a
    // result screen.
    if (std::find(in.begin(), in.end(), Global::UserId) == in.end()) return ExitGame(false);
    if (!reply->winner.empty()) {
        // Stored before ShowResult, so the payout's id is in place by the time the result screens
        // run.
        Global_Snooker::TransactionID = reply->transactionId;
        ShowResult(reply->winner);
        return;
    }
    // Nothing in this client clears the flag again; resetAllData does so before the next game. It
    // also ends the bubble's waiting count.
    if (std::find(in.begin(), in.end(), GM().idOpponent) == in.end()) GM().opponentDisconnected = true;
}

}  // namespace SNOOKER
