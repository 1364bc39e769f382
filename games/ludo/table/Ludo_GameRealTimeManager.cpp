/*
 * Carries the table's intents out as packets and applies the server's packets to the controller.
 * Connect binds the controller's callbacks to the Send_ methods, which send only in multi mode.
 * ReceiveGamePacket picks a reader by opcode and passes the decoded values on; a refused roll or
 * move leads to a state request, whose reply Receive_LoadGame applies, laying the table out first
 * where needed. Seat indexes become player ids through the shared Global_Ludo::OrderPlayerIdList,
 * so that list has to keep the controller's seat order.
 */
#include "games/ludo/table/Ludo_GameRealTimeManager.h"

#include "core/Global.h"
#include "games/ludo/Ludo_GameManager.h"
#include "games/ludo/table/LudoGameController.h"
#include "games/ludo/wire/LudoWire.h"
#include "match/contexts/Global_Ludo.h"
#include "platform/engine/Device.h"

namespace LUDO {
namespace {

// Looked up afresh at each use and null until a controller exists, so callers test the result.
LudoGameController* Table() { return LudoGameController::Instance.get(); }

// An index outside the list gives an empty id instead of reading past the end: with two seats, -1
// and 2 both do.
std::string SeatId(int index) {
    const auto& order = Global_Ludo::OrderPlayerIdList;
    return index >= 0 && index < static_cast<int>(order.size()) ? order[static_cast<std::size_t>(index)] : std::string();
}

}  // namespace

Ludo_GameRealTimeManager::Ludo_GameRealTimeManager()
    : GameRealTimeManager(RtPolicy{.logPrefix = "LUDO_RT",
                                   .stateOpcode = wire::kState,
                                   .chatKey = 2,
                                   .playerLeftKey = 1,
                                   .cancelClosesSession = true,
                                   .logsPresenceEchoes = false}) {}

void Ludo_GameRealTimeManager::Awake() {
    Instance = this;
    engine::Device::SetKeepAwake(true);
}

// The lambdas hold a bare `this`, so the manager must outlive the table's use of these intents.
void Ludo_GameRealTimeManager::Connect(LudoGameController& table) {
    table.intents.roll = [this](bool automatic) { Send_DiceRoll(automatic); };
    // The intent and the sender order their four ints differently, and the compiler cannot catch a
    // swap: seat 1, seed 2, from 5, steps 6 becomes Send_PawnMove(2, 1, 6, 5).
    table.intents.move = [this](int seat, int seed, int from, int steps) { Send_PawnMove(seed, seat, steps, from); };
    table.intents.turnOver = [this](int seat) { Send_NextPlayerTurn(seat); };
}

// Carries only the automatic flag; the dice values arrive later in a kRoll packet.
void Ludo_GameRealTimeManager::Send_DiceRoll(bool isAuto) {
    if (Global::IsMultiMode) SendPacket(wire::kRoll, wire::WriteRollRequest({isAuto}));
}

void Ludo_GameRealTimeManager::Send_PawnMove(int pawnIndex, int playerindex, int step, int currentpositon) {
    if (Global::IsMultiMode) SendPacket(wire::kMove, wire::WriteMove({SeatId(playerindex), pawnIndex, currentpositon, step}));
}

void Ludo_GameRealTimeManager::Send_NextPlayerTurn(int playerindex) {
    if (Global::IsMultiMode) SendPacket(wire::kNextPlayer, wire::WritePlayer(SeatId(playerindex)));
}

const std::optional<backend::Data>& Ludo_GameRealTimeManager::MatchMessage() const { return Global_Ludo::MatchMessage; }

bool Ludo_GameRealTimeManager::HasGame() const { return Table() != nullptr; }

bool Ludo_GameRealTimeManager::GameStarted() const { return Ludo_GameManager::Instance().gameStarted; }

bool Ludo_GameRealTimeManager::IsExistResult() const { return Table() && Table()->IsExistResult(); }

void Ludo_GameRealTimeManager::SetGamePaused(bool paused) { Ludo_GameManager::Instance().gamePause = paused; }

std::vector<std::string> Ludo_GameRealTimeManager::PresenceList() const { return Global_Ludo::OrderPlayerIdList; }

// Goes by index alone, so the caller's index must follow the order of the controller's players. No
// table, or an index past its players, counts as inactive.
bool Ludo_GameRealTimeManager::SeatActive(std::size_t index, const std::string&) const {
    const LudoGameController* table = Table();
    return table && index < table->State().players.size() && table->State().players[index].inGame;
}

void Ludo_GameRealTimeManager::ShowReconnecting(std::size_t, const std::string&, bool) {}

// Both callbacks are tested because calling an empty std::function throws.
void Ludo_GameRealTimeManager::ShowOwnChat(const std::string& message) {
    if (showBubble) showBubble(Global::UserId, message);
    if (hideMenuChat) hideMenuChat();
}

void Ludo_GameRealTimeManager::ShowChat(const std::string& playerId, int, const std::string& message) {
    if (showBubble) showBubble(playerId, message);
}

void Ludo_GameRealTimeManager::SetDisconnectPlayer(const std::string& playerId) {
    if (LudoGameController* table = Table()) table->PlayerDisconnected(playerId);
}

// The answer comes back as a kState packet. Receive_LoadGame does not call this when that answer
// fails to read, which keeps a bad reply from setting off request after request.
void Ludo_GameRealTimeManager::NotUnderstood(const char* what) {
    Log().Warning(std::string(what) + " not understood; asking for the state");
    SendStateRequest();
}

// True means the opcode belongs to Ludo, even when its payload was unreadable or there was no
// table to apply it to; false leaves the packet to the caller.
bool Ludo_GameRealTimeManager::ReceiveGamePacket(const backend::RtPacket& packet) {
    LudoGameController* table = Table();
    switch (packet.opCode) {
        case wire::kRoll: {
            const auto roll = wire::ReadRoll(packet.data);
            if (!roll) return NotUnderstood("roll"), true;
            // Without a table a readable roll is dropped quietly; only a refusal by an existing
            // table asks for the state.
            if (table && !table->ServerRoll(roll->playerId, roll->first, roll->second)) NotUnderstood("roll");
            return true;
        }
        case wire::kMove: {
            const auto move = wire::ReadMove(packet.data);
            if (!move) return NotUnderstood("move"), true;
            if (table && !table->ServerMove(move->playerId, move->seed, move->from, move->steps)) NotUnderstood("move");
            return true;
        }
        case wire::kNextPlayer: {
            const auto next = wire::ReadPlayer(packet.data);
            if (!next) return NotUnderstood("next player"), true;
            if (table) table->ServerNextPlayer(*next);
            return true;
        }
        case wire::kWinner: {
            const auto winner = wire::ReadPlayer(packet.data);
            if (!winner) return NotUnderstood("winner"), true;
            if (table) table->ServerWinner(*winner);
            return true;
        }
        case wire::kState:
            Receive_LoadGame(packet.data);
            return true;
        default:
            return false;
    }
}

void Ludo_GameRealTimeManager::Receive_LoadGame(const protocol::PacketData& data) {
    const auto snapshot = wire::ReadSnapshot(data);
    if (!snapshot || snapshot->seats.empty()) {
        Log().Warning("state reply not understood");
        return;
    }
    std::vector<std::string> order;
    for (const wire::SeatRecord& seat : snapshot->seats) order.push_back(seat.playerId);
    LudoGameController* table = Table();
    // Before the start, a new seat order lays the table out again: a table seated A, B that
    // receives B, A is rebuilt. Once the game has started an existing table is kept, and the
    // snapshot goes straight to ServerState.
    if (!table || (!Ludo_GameManager::Instance().gameStarted && table->SeatOrder() != order)) {
        // Stored before the callback runs, so anything the layout looks up by seat already sees
        // the new order.
        Global_Ludo::OrderPlayerIdList = order;
        if (formatPlayerList) formatPlayerList(order);
        // The callback may have created or replaced the controller, so the earlier pointer must
        // not be used past this point.
        table = Table();
        if (!table) return;
    }
    // A snapshot without a winner leaves the stored transaction id untouched.
    if (!snapshot->winner.empty()) Global_Ludo::TransactionID = snapshot->transactionId;
    std::vector<LudoGameController::SeatView> seats;
    for (const wire::SeatRecord& seat : snapshot->seats) seats.push_back({seat.playerId, seat.inGame, seat.positions});
    // The wire counts the used turn time in whole milliseconds and the table takes seconds;
    // dividing as float keeps the fraction, so 2500 becomes 2.5.
    if (!table->ServerState(snapshot->current, snapshot->awaitingRoll, snapshot->steps,
                            static_cast<float>(snapshot->turnUsedMs) / 1000.0f, seats, snapshot->winner))
        Log().Warning("state reply does not fit the table");
    // Reached after a refused state too, while the early returns above leave the pause as it was.
    SetGamePaused(false);
}

}  // namespace LUDO
