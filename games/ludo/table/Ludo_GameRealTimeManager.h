#pragma once

// The online Ludo table's link to the session's server script: the user's roll, move and
// turn-over intents out, and the server's rolls, echoed moves, next players, winner and
// snapshots in. The server's dice and snapshots are the truth: a packet that cannot be read,
// or an echo that does not follow the table, is logged and answered by a state request.

#include <functional>
#include <string>

#include "games/session/GameRealTimeManager.h"
#include "platform/engine/Ref.h"

namespace LUDO {

class LudoGameController;

class Ludo_GameRealTimeManager : public GameRealTimeManager {
public:
    static inline engine::Ref<Ludo_GameRealTimeManager> Instance;

    Ludo_GameRealTimeManager();

    void Awake() override;

    void Send_DiceRoll(bool isAuto);
    void Send_PawnMove(int pawnIndex, int playerindex, int step, int currentpositon);
    void Send_NextPlayerTurn(int playerindex);
    // Points the table's intents at this manager.
    void Connect(LudoGameController& table);

    // The chat bubble of a seat and the closing of the chat panels belong to the scene.
    std::function<void(const std::string& playerId, const std::string& text)> showBubble;
    std::function<void()> hideMenuChat;
    // The first state reply lays the table out: the seat order it names.
    std::function<void(const std::vector<std::string>& seatOrder)> formatPlayerList;

protected:
    const std::optional<backend::Data>& MatchMessage() const override;
    bool HasGame() const override;
    bool GameStarted() const override;
    bool IsExistResult() const override;
    void SetGamePaused(bool paused) override;
    std::vector<std::string> PresenceList() const override;
    bool SeatActive(std::size_t index, const std::string& playerId) const override;
    void ShowReconnecting(std::size_t index, const std::string& playerId, bool reconnecting) override;
    void ShowOwnChat(const std::string& message) override;
    void ShowChat(const std::string& playerId, int senderPeerId, const std::string& message) override;
    void SetDisconnectPlayer(const std::string& playerId) override;
    bool ReceiveGamePacket(const backend::RtPacket& packet) override;

private:
    void Receive_LoadGame(const protocol::PacketData& data);
    void NotUnderstood(const char* what);
};

}  // namespace LUDO
