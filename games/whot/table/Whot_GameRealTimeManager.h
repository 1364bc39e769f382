#pragma once

// The online Whot table's link to the session's server script: the user's intents out, the
// server's full-state replies in. A reply is the truth: it is staged whole and applied through
// the dealer's compare-and-apply, so a table never drifts from the server's; a reply that does
// not read, or that belongs to another table, is logged and the state is asked for again.

#include <string>
#include <vector>

#include "games/session/GameRealTimeManager.h"
#include "games/whot/rules/Whot_Cards.h"
#include "platform/engine/Ref.h"

namespace Whot_Game {

class Whot_GameRealTimeManager : public GameRealTimeManager {
public:
    static inline engine::Ref<Whot_GameRealTimeManager> Instance;
    // A bad reply is asked for again after this long, so a server that keeps sending one is not
    // answered with a storm of requests.
    static constexpr float kRetrySeconds = 1;

    Whot_GameRealTimeManager();

    void Awake() override;

    void Send_PickCard(const std::string& playerid);
    void Send_PlayCard(const std::string& playerid, const Whot_CardInfo& cardInfo);
    void Send_PlaySymbol(Whot_CardShap symbol);
    void Receive_AllData(int peerId, const protocol::PacketData& data);
    // False (and the seats left unassigned) at the first empty ID.
    bool formatPlayerList(const std::vector<std::string>& playersOrder);

protected:
    const std::optional<backend::Data>& MatchMessage() const override;
    bool HasGame() const override;
    bool GameStarted() const override;
    bool GameFinished() const override;
    bool IsExistResult() const override;
    void SetGamePaused(bool paused) override;
    std::vector<std::string> PresenceList() const override;
    bool SeatActive(std::size_t index, const std::string& playerId) const override;
    void ShowReconnecting(std::size_t index, const std::string& playerId, bool reconnecting) override;
    void ShowOwnChat(const std::string& message) override;
    void ShowChat(const std::string& playerId, int senderPeerId, const std::string& message) override;
    void SetDisconnectPlayer(const std::string& playerId) override;
    bool ReceiveGamePacket(const backend::RtPacket& packet) override;
};

}  // namespace Whot_Game
