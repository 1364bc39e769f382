/*
 * Carries the user's moves to the server as intent packets and brings full-state replies back to
 * the dealer. Receive_AllData checks a reply, drops the seats that have left, and then either lays
 * out the first state or stages a later one for the dealer to animate. The dealer's gameStarted
 * flag picks between the two, so it must not be raised before the first layout. The remaining
 * overrides answer the session base class from the dealer's fields and the shared play order.
 */
#include "games/whot/table/Whot_GameRealTimeManager.h"

#include <algorithm>

#include "core/CommonCanvasManager.h"
#include "core/Global.h"
#include "core/ShellCalls.h"
#include "games/whot/table/Whot_DealerSystem.h"
#include "games/whot/table/Whot_GameViewManager.h"
#include "games/whot/table/Whot_PlayerSystem.h"
#include "games/whot/table/Whot_TableParts.h"
#include "games/whot/wire/Whot_Wire.h"
#include "match/contexts/Global_Whot.h"
#include "platform/engine/Device.h"

namespace Whot_Game {
namespace {

Whot_DealerSystem* Dealer() { return Whot_DealerSystem::Instance.get(); }

// A missing dealer and an unknown ID both give null, so callers have one pointer to test.
Whot_PlayerSystem* SeatOf(const std::string& playerId) {
    Whot_DealerSystem* dealer = Dealer();
    const int index = dealer ? dealer->IndexOf(playerId) : -1;
    return index < 0 ? nullptr : dealer->PlayerSystemList[static_cast<std::size_t>(index)];
}

}  // namespace

Whot_GameRealTimeManager::Whot_GameRealTimeManager()
    : GameRealTimeManager(RtPolicy{.logPrefix = "WHOT_RT", .stateOpcode = wire::kState, .chatKey = 1,
                                   .dropsPacketsAfterResult = true}) {}

void Whot_GameRealTimeManager::Awake() {
    Instance = this;
    // Other players' turns pass without a touch on this device, so the screen must not go to
    // sleep.
    engine::Device::SetKeepAwake(true);
}

// The ID is unused; the packet is built from the intent alone.
void Whot_GameRealTimeManager::Send_PickCard(const std::string&) {
    if (!Global::IsMultiMode) return;
    const wire::IntentPacket packet = wire::WriteIntent(Whot_Intent::Pick());
    SendPacket(packet.opCode, packet.data);
}

void Whot_GameRealTimeManager::Send_PlayCard(const std::string&, const Whot_CardInfo& cardInfo) {
    if (!Global::IsMultiMode) return;
    const wire::IntentPacket packet = wire::WriteIntent(Whot_Intent::Play(cardInfo));
    SendPacket(packet.opCode, packet.data);
}

void Whot_GameRealTimeManager::Send_PlaySymbol(Whot_CardShap symbol) {
    if (!Global::IsMultiMode) return;
    const wire::IntentPacket packet = wire::WriteIntent(Whot_Intent::CallShape(symbol));
    SendPacket(packet.opCode, packet.data);
}

// The shared order is rebuilt in place. On an empty ID it keeps the IDs read so far, and the
// dealer is not told to seat anyone.
bool Whot_GameRealTimeManager::formatPlayerList(const std::vector<std::string>& playersOrder) {
    Global_Whot::OrderPlayerIdList.clear();
    for (const std::string& id : playersOrder) {
        if (id.empty()) return false;
        Global_Whot::OrderPlayerIdList.push_back(id);
    }
    if (Dealer()) Dealer()->format_playerList();
    return true;
}

void Whot_GameRealTimeManager::Receive_AllData(int, const protocol::PacketData& data) {
    Whot_DealerSystem* dealer = Dealer();
    if (!dealer) return;
    std::optional<wire::StateReply> reply = wire::ReadState(data);
    if (!reply) {
        Log().Warning("state reply not understood; asking again");
        return StartLoadGameStatus(kRetrySeconds);
    }
    // The first reply fixes the play order for the whole game. Later ones must repeat it exactly,
    // because the indices below are used for both the reply's seats and the dealer's.
    if (!dealer->gameStarted) {
        if (!formatPlayerList(reply->seatIds)) return;
    } else if (reply->seatIds != Global_Whot::OrderPlayerIdList) {
        Log().Warning("state reply of another seat order; asking again");
        return StartLoadGameStatus(kRetrySeconds);
    }
    const bool over = reply->table.gameFinished;
    // Milliseconds become seconds and are capped at a full turn, so 7500 gives 7.5 and a very late
    // reply does not run past the turn's end.
    const float seconds = std::min(static_cast<float>(reply->turnUsedMs) / 1000.0f, Whot_PlayerSystem::kTurnSeconds);
    Log().Info("turn time used: " + std::to_string(seconds));
    Global_Whot::TransactionID = reply->transactionId;
    const Whot_TableState& next = reply->table;
    const int user = dealer->IndexOf(Global::UserId);
    // A user without an active seat leaves the table, except when the game is over and the result
    // still has to be shown.
    if (user < 0 || !next.seats[static_cast<std::size_t>(user)].isActive) {
        Log().Info("Disconnected");
        if (!over) return ExitGame(false);
    }
    // This has to come before gameFinished is raised below, since the dealer ignores a disconnect
    // once the game is finished. Seats already inactive are passed over there.
    for (std::size_t k = 0; k < dealer->PlayerSystemList.size() && k < next.seats.size(); ++k)
        if (!next.seats[k].isActive) dealer->SetDisconnectPlayer(dealer->PlayerSystemList[k]->PlayerId);
    const std::string& mover = reply->seatIds[static_cast<std::size_t>(next.currentPlayerIndex)];
    if (over) {
        shell::HideLoading();
        // Raised before the comparison, so the commit ends in scoring and not in another turn.
        dealer->gameFinished = true;
        // An empty winner leaves Winner_ID as it was.
        if (!reply->winner.empty()) {
            Log().Info("End");
            dealer->Winner_ID = reply->winner;
        }
        if (reply->dealtAnew) {
            // The play-off's new cards fly in from empty hands.
            dealer->table.playedCard = next.playedCard;
            // table takes the new specials and, further down, the new piles ahead of the
            // comparison, so the cleared hands are what is left to differ from staged.
            dealer->table.specialNumber = next.specialNumber;
            dealer->table.specialSymbol = next.specialSymbol;
            dealer->SetPlayerTurn(mover, 0);
            for (std::size_t k = 0; k < dealer->PlayerSystemList.size() && k < next.seats.size(); ++k) {
                if (!next.seats[k].isActive) continue;
                Log().Info(dealer->PlayerSystemList[k]->PlayerId + " : " + CardListText(next.seats[k].playerCardList));
                dealer->table.seats[k].playerCardList.clear();
                dealer->PlayerSystemList[k]->Reset_Cards({});
            }
            dealer->table.marketCardList = next.marketCardList;
            dealer->table.playedCardList = next.playedCardList;
        }
    }
    const bool userMoves = next.currentPlayerIndex == user;
    if (dealer->gameStarted) {
        shell::HideLoading();
        // The staged state, the time and the shape flag are all written before Compare_NewAndLast,
        // whose flights and commit read them.
        dealer->staged = next;
        dealer->Timer_New = seconds;
        // Only the server's table says whether the user's shape is still awaited.
        dealer->IsPrepare_Symbol = next.isPrepareSymbol && userMoves;
        // Closes a shape panel that is still open when the server no longer waits for this user's
        // call.
        if (!dealer->IsPrepare_Symbol && Whot_GameViewManager::Instance) Whot_GameViewManager::Instance->Hide_Symbol();
        dealer->Compare_NewAndLast();
        return;
    }
    // The first state has nothing to be compared with, so it is laid out without flights.
    // PROCESS_START comes last because it raises gameStarted, which sends later replies down the
    // branch above.
    dealer->LayOut(next);
    dealer->IsPrepare_Symbol = next.isPrepareSymbol && userMoves;
    dealer->SetPlayerTurn(mover, 0);
    dealer->PROCESS_START();
}

const std::optional<backend::Data>& Whot_GameRealTimeManager::MatchMessage() const { return Global_Whot::MatchMessage; }

bool Whot_GameRealTimeManager::HasGame() const { return Dealer() != nullptr; }

bool Whot_GameRealTimeManager::GameStarted() const { return Dealer() && Dealer()->gameStarted; }

bool Whot_GameRealTimeManager::GameFinished() const { return Dealer() && Dealer()->gameFinished; }

bool Whot_GameRealTimeManager::IsExistResult() const {
    return Whot_GameWinLoseManager::Instance && Whot_GameWinLoseManager::Instance->IsExistResult;
}

void Whot_GameRealTimeManager::SetGamePaused(bool paused) {
    if (Dealer()) Dealer()->gamePaused = paused;
}

// The position in this list is the index that SeatActive and ShowReconnecting use on
// PlayerSystemList, so both must stay in the same order.
std::vector<std::string> Whot_GameRealTimeManager::PresenceList() const { return Global_Whot::OrderPlayerIdList; }

bool Whot_GameRealTimeManager::SeatActive(std::size_t index, const std::string&) const {
    const Whot_DealerSystem* dealer = Dealer();
    return dealer && index < dealer->PlayerSystemList.size() && dealer->PlayerSystemList[index]->IsActive;
}

void Whot_GameRealTimeManager::ShowReconnecting(std::size_t index, const std::string&, bool reconnecting) {
    const Whot_DealerSystem* dealer = Dealer();
    if (!dealer || index >= dealer->PlayerSystemList.size()) return;
    if (auto& mark = dealer->PlayerSystemList[index]->OBJ_Reconnect) mark->SetActive(reconnecting);
}

void Whot_GameRealTimeManager::ShowOwnChat(const std::string& message) {
    if (Whot_PlayerSystem* seat = SeatOf(Global::UserId); seat && seat->Chat_Item) seat->Chat_Item->SetProperties(message);
    if (Whot_GameViewManager::Instance) Whot_GameViewManager::Instance->Hide_AllMenuChat();
}

void Whot_GameRealTimeManager::ShowChat(const std::string& playerId, int, const std::string& message) {
    if (Whot_PlayerSystem* seat = SeatOf(playerId); seat && seat->Chat_Item) seat->Chat_Item->SetProperties(message);
}

void Whot_GameRealTimeManager::SetDisconnectPlayer(const std::string& playerId) {
    if (Dealer()) Dealer()->SetDisconnectPlayer(playerId);
}

// False tells the caller that the packet was not a game state. A state that could not be read
// still counts as handled, because Receive_AllData asks for it again itself.
bool Whot_GameRealTimeManager::ReceiveGamePacket(const backend::RtPacket& packet) {
    if (packet.opCode != wire::kState) return false;
    Receive_AllData(static_cast<int>(packet.sender), packet.data);
    return true;
}

}  // namespace Whot_Game
