#pragma once

// The Soccer scene's link to the session's server script ("RT_Manager"): ready with the chosen
// formation, the start packet's formations, the shot stream between shooter and watcher, the
// aim, the keeper's place, formation changes, the referee's rest and turn-over, the winner
// claim and the match status reply that alone shows a result. In practice it opens nothing and
// only shows the end of the match.

#include <string>

#include "games/session/GameRealTimeManager.h"
#include "games/soccer/rules/SoccerTypes.h"
#include "games/soccer/wire/SoccerWire.h"
#include "platform/engine/Ref.h"

namespace SOCCER {

class Soccer_GameRealTimeManager : public GameRealTimeManager {
public:
    static inline engine::Ref<Soccer_GameRealTimeManager> Instance;

    Soccer_GameRealTimeManager();

    void Awake() override;
    void OnDestroy() override;

    void Send_Pos_Vel_Ang(const wire::Snapshot& snapshot);
    void Send_StopMovement();
    void Send_GoalKeeperPos(float y);
    void Send_GameFinish(bool isMine);
    void Send_IndicatorInfo(int unitIndex, Vec3 pointer);
    void Send_Formation();
    void Send_NextTurn(bool isMyTurn);

protected:
    const std::optional<backend::Data>& MatchMessage() const override;
    bool HasGame() const override;
    bool GameStarted() const override;
    bool IsExistResult() const override;
    void SetGamePaused(bool paused) override;
    protocol::PacketData ReadyData() const override;
    std::vector<std::string> PresenceList() const override;
    bool SeatActive(std::size_t index, const std::string& playerId) const override;
    void ShowReconnecting(std::size_t index, const std::string& playerId, bool reconnecting) override;
    void ShowOwnChat(const std::string& message) override;
    void ShowChat(const std::string& playerId, int senderPeerId, const std::string& message) override;
    void SetDisconnectPlayer(const std::string& playerId) override;
    void Receive_OnlinePlayers(const protocol::PacketData& data) override { MarkMissingAsGone(data); }
    void StartSignalBeforeStart(const protocol::PacketData& data) override;
    void EchoBeforeStart() override;
    bool ReceiveGamePacket(const backend::RtPacket& packet) override;
    bool ReConnectEndsAtOnce() const override;

private:
    void Receive_LoadGame(const protocol::PacketData& data);
    void ShowResult(const std::string& winner);
};

}  // namespace SOCCER
