/*
 * Carries the online match between the server and the table. Roll requests go out through
 * Send_Roll; incoming packets reach ReceiveGamePacket, which picks a reader by opcode and turns
 * the result into calls on the table. A roll moves the dice and the score, a round result sets
 * places and then ends the match, names a winner or shows a draw, and a state reply brings a
 * returning client up to date. The remaining overrides answer questions about the table and its
 * tiles, and cope with the table being absent.
 */
#include "games/dice/Dice_GameRealTimeManager.h"

#include "core/CommonCanvasManager.h"
#include "core/Global.h"
#include "games/dice/Dice_GameController.h"
#include "games/dice/Dice_GameDiceController.h"
#include "games/dice/wire/DiceWire.h"
#include "match/contexts/Global_Dice.h"
#include "platform/engine/Device.h"
#include "platform/engine/GameObject.h"
#include "protocol/IdList.h"

namespace DICE {
namespace {

// Null when no table exists, so callers test it before use.
Dice_GameController* Table() { return Dice_GameController::Instance.get(); }

}  // namespace

Dice_GameRealTimeManager::Dice_GameRealTimeManager()
    : GameRealTimeManager(RtPolicy{.logPrefix = "DICE_RT", .stateOpcode = wire::kState, .chatKey = 2, .presencePauses = false}) {}

void Dice_GameRealTimeManager::Awake() {
    Instance = this;
    engine::Device::SetKeepAwake(true);
}

void Dice_GameRealTimeManager::Send_Roll() {
    if (Global::IsMultiMode) SendPacket(wire::kRoll, {});
}

const std::optional<backend::Data>& Dice_GameRealTimeManager::MatchMessage() const { return Global_Dice::MatchMessage; }

bool Dice_GameRealTimeManager::HasGame() const { return Table() != nullptr; }

bool Dice_GameRealTimeManager::GameStarted() const { return Table() && Table()->gameStarted; }

// With no callback wired, no result counts as shown.
bool Dice_GameRealTimeManager::IsExistResult() const { return isExistResult && isExistResult(); }

void Dice_GameRealTimeManager::SetGamePaused(bool paused) {
    if (Table()) Table()->gamePaused = paused;
}

protocol::PacketData Dice_GameRealTimeManager::HeartbeatData() const {
    protocol::PacketData data;
    // Key 1 carries this client's round clock in seconds, or 0 without a table.
    data.SetFloat(1, Table() ? Table()->TimeCount : 0.0f);
    return data;
}

std::vector<std::string> Dice_GameRealTimeManager::PresenceList() const { return Global::PlayerIdList; }

bool Dice_GameRealTimeManager::SeatActive(std::size_t, const std::string& playerId) const {
    // The tile is found by player id and the seat index is ignored; a player without a tile counts
    // as inactive.
    const Dice_GamePlayerItem* tile = Table() ? Table()->TileOf(playerId) : nullptr;
    return tile && tile->Active;
}

void Dice_GameRealTimeManager::ShowReconnecting(std::size_t, const std::string& playerId, bool reconnecting) {
    Dice_GamePlayerItem* tile = Table() ? Table()->TileOf(playerId) : nullptr;
    if (!tile) return;
    // The end of a reconnect goes through PlayerConnected, which leaves a tile already marked
    // disconnected untouched.
    if (!reconnecting) return tile->PlayerConnected();
    if (tile->OBJ_Reconnect) tile->OBJ_Reconnect->SetActive(true);
}

// A player who holds a place has finished playing, so silence from them is not held against them.
bool Dice_GameRealTimeManager::CountsAsHeard(const std::string& playerId) const {
    return Table() && Table()->IsPlaced(playerId);
}

void Dice_GameRealTimeManager::ShowOwnChat(const std::string& message) {
    if (showBubble) showBubble(Global::UserId, message);
    if (hideMenuChat) hideMenuChat();
}

void Dice_GameRealTimeManager::ShowChat(const std::string& playerId, int, const std::string& message) {
    if (showBubble) showBubble(playerId, message);
}

void Dice_GameRealTimeManager::SetDisconnectPlayer(const std::string& playerId) {
    if (Dice_GamePlayerItem* tile = Table() ? Table()->TileOf(playerId) : nullptr) tile->PlayerDisconnected();
}

// A match that missed the start signal starts on the first presence echo.
void Dice_GameRealTimeManager::StartSignalBeforeStart(const protocol::PacketData&) {
    // The flag is tested here and in EchoBeforeStart, so a match already running is not started
    // again by either path.
    if (Table() && !Table()->gameStarted) Table()->StartGame();
}

void Dice_GameRealTimeManager::EchoBeforeStart() {
    if (Table() && !Table()->gameStarted) Table()->StartGame();
}

bool Dice_GameRealTimeManager::ReConnectEndsAtOnce() const { return !Global::IsMultiMode || IsExistResult(); }

// True means the opcode belongs to this game, even if its data could not be read; false leaves the
// packet to the caller.
bool Dice_GameRealTimeManager::ReceiveGamePacket(const backend::RtPacket& packet) {
    switch (packet.opCode) {
        case wire::kRoll: Receive_Roll(packet.data); return true;
        case wire::kRoundResult: Receive_GameResultFromServer(packet.data); return true;
        case wire::kState: Receive_State(packet.data); return true;
        default: return false;
    }
}

void Dice_GameRealTimeManager::Receive_Roll(const protocol::PacketData& data) {
    const auto roll = wire::ReadRoll(data);
    Dice_GameController* table = Table();
    if (!roll || !table) {
        Log().Warning("roll result not understood");
        return;
    }
    // Only the user's own roll moves the physics dice; other players get just the rolling mark and
    // the score.
    if (roll->playerId == Global::UserId && Dice_GameDiceController::Instance)
        Dice_GameDiceController::Instance->Roll(roll->dice.first, roll->dice.second);
    table->Roll_Player(roll->playerId);
    // The score is the sum of both dice, so 3 and 5 give 8.
    table->Update_Score(roll->playerId, roll->dice.Sum());
}

void Dice_GameRealTimeManager::Receive_GameResultFromServer(const protocol::PacketData& data) {
    // Once the user's result exists, later round results must not change the table behind it.
    if (IsExistResult()) return;
    const auto result = wire::ReadRoundResult(data);
    Dice_GameController* table = Table();
    if (!result || !table) {
        Log().Warning("round result not understood");
        return;
    }
    Log().Info(std::to_string(result->topScore) + "--" + protocol::JoinIds(result->tied) + "--" +
               protocol::JoinIds(result->placed) + "--" + std::to_string(result->rounds));
    Global_Dice::TransactionID = result->transactionId;
    int placed = 0;
    if (!result->placed.empty()) {
        // The packet lists all places so far, so the old list is dropped and rebuilt. An empty
        // list skips this and keeps the places already known.
        table->Winner_List.clear();
        for (std::size_t k = 0; k < result->placed.size(); ++k) {
            // The index is the place, so an empty slot is passed over without moving the others
            // up: a, empty, b gives places 0 and 2, with placed at 2.
            if (result->placed[k].empty()) continue;
            table->Set_Winner(result->placed[k], static_cast<int>(k));
            ++placed;
        }
    }
    // The second test keeps back() from being called on an empty list when the winner count is 0.
    if (placed >= Global_Dice::Game_Count_Winner && placed > 0) {
        table->Finish_Game(table->Winner_List.back());
    } else if (result->tied.size() == 1) {
        // A single top scorer wins the round. The next round is for the next place: with one place
        // taken, Round becomes 2.
        table->Round = placed + 1;
        table->Show_Round_Winner(result->tied.front(), result->topScore);
    } else if (result->tied.size() > 1) {
        table->Show_Round_Draw(result->tied, result->topScore);
    }
}

void Dice_GameRealTimeManager::Receive_State(const protocol::PacketData& data) {
    const auto reply = wire::ReadState(data);
    Dice_GameController* table = Table();
    if (!reply || !table) {
        Log().Warning("state reply not understood");
        return;
    }
    // A match that is over on the server is left at once, before anything on the table changes.
    if (!reply->goesOn) return ExitGame(false);
    // The server sends milliseconds and the table counts seconds, so 12000 becomes 12.
    table->TimeCount = reply->elapsedMs / 1000;
    for (const wire::PlayerScore& s : reply->scores) table->Update_Score(s.playerId, s.score);
    if (!reply->placed.empty()) {
        for (std::size_t k = 0; k < reply->placed.size(); ++k)
            if (!reply->placed[k].empty()) table->Set_Winner(reply->placed[k], static_cast<int>(k));
        table->Round = static_cast<int>(table->Winner_List.size()) + 1;
    }
    if (CommonCanvasManager::Instance) CommonCanvasManager::Instance->Hide_Loading();
    // The pause is lifted last, when clock, scores and places already match the server.
    table->gamePaused = false;
}

}  // namespace DICE
