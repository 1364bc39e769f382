#pragma once

// The online 8-ball match's link to the session's server script. The shooter's aim, ball
// stream and ball-in-hand moves go to the watcher for display; the strike, the placement and
// the pocket call go to the server, which checks them, replays the strike and answers with its
// table: that packet, not either device's physics, decides pots, fouls, groups and the turn.
// In practice nothing is sent and the game finish goes straight to the result screens.

#include <functional>
#include <string>

#include "games/session/GameRealTimeManager.h"
#include "games/snooker/wire/SnookerWire.h"
#include "platform/engine/Ref.h"

namespace SNOOKER {

class Snooker_GameRealTimeManager : public GameRealTimeManager {
public:
    static inline engine::Ref<Snooker_GameRealTimeManager> Instance;

    Snooker_GameRealTimeManager();
    void Awake() override;
    void Start() override;

    void Send_GameFinish(bool isMine);
    void Send_Snapshot(const wire::Snapshot& snapshot);
    void Send_Cue_Rotation_Position(const wire::CuePose& pose);
    void Send_FirstShot(const wire::ShotImpulse& shot);
    void Send_WhiteBallLimite(bool isShow);
    void Send_WhiteBallPosition(protocol::Vector3 position);
    void Send_CallPocket(int index);
    void Send_CueSpinPosition(protocol::Vector3 position);
    void Send_FaultMessage(const std::string& text);
    void Send_TotalClock(int seconds);

    // The badges' bubbles and the closing of the chat panels belong to the table's views.
    std::function<void(bool own, const std::string& text)> showBubble;
    std::function<void()> hideMenuChat;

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
    void StartSignalBeforeStart(const protocol::PacketData& data) override;
    void EchoBeforeStart() override;
    bool ReceiveGamePacket(const backend::RtPacket& packet) override;
    bool ReConnectEndsAtOnce() const override;

private:
    void StartTable();
    void Receive_State(const protocol::PacketData& data);
    void ShowResult(const std::string& winner);
};

}  // namespace SNOOKER
