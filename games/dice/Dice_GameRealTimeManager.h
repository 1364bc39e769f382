#pragma once

// The online Dice match's link to the session's server script: the roll request, and the roll,
// round and state replies turned into calls on the table. The server rolls every die and judges
// every round; this client never computes a score online.

#include <functional>
#include <string>

#include "games/session/GameRealTimeManager.h"
#include "platform/engine/Ref.h"

namespace DICE {

class Dice_GameRealTimeManager : public GameRealTimeManager {
public:
    static inline engine::Ref<Dice_GameRealTimeManager> Instance;

    Dice_GameRealTimeManager();

    void Awake() override;

    void Send_Roll();

    // The chat bubble of a tile and the closing of the chat panels belong to the table's views.
    std::function<void(const std::string& playerId, const std::string& text)> showBubble;
    std::function<void()> hideMenuChat;
    // The table's result flag.
    std::function<bool()> isExistResult;

protected:
    const std::optional<backend::Data>& MatchMessage() const override;
    bool HasGame() const override;
    bool GameStarted() const override;
    bool IsExistResult() const override;
    void SetGamePaused(bool paused) override;
    protocol::PacketData HeartbeatData() const override;
    std::vector<std::string> PresenceList() const override;
    bool SeatActive(std::size_t index, const std::string& playerId) const override;
    void ShowReconnecting(std::size_t index, const std::string& playerId, bool reconnecting) override;
    bool CountsAsHeard(const std::string& playerId) const override;
    void ShowOwnChat(const std::string& message) override;
    void ShowChat(const std::string& playerId, int senderPeerId, const std::string& message) override;
    void SetDisconnectPlayer(const std::string& playerId) override;
    void StartSignalBeforeStart(const protocol::PacketData& data) override;
    void EchoBeforeStart() override;
    bool ReceiveGamePacket(const backend::RtPacket& packet) override;
    bool ReConnectEndsAtOnce() const override;
    // Back within the window the state is asked for at once; the table stays paused until it comes.
    void RequestStateAfterReconnect() override { SendStateRequest(); }

private:
    void Receive_Roll(const protocol::PacketData& data);
    void Receive_GameResultFromServer(const protocol::PacketData& data);
    void Receive_State(const protocol::PacketData& data);
};

}  // namespace DICE
