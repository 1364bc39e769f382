#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "games/whot/rules/Whot_Cards.h"
#include "games/whot/rules/Whot_Rules.h"
#include "games/whot/wire/Whot_Wire.h"
#include "server/relay/SessionScript.h"

namespace server::scripts {

struct WhotScriptOptions {
    std::int64_t turnMs = 20 * 1000;
    // The tables fly the cards of a move one after another and give the turn a moment after the
    // last one lands; the server's clock for the next turn starts when the table's does, so no
    // player loses the animation time from the turn.
    std::int64_t flightMs = 500;
    std::int64_t settleMs = 1000;
    // The deal, the seat order, time-out shapes, the play-off winner and the market's order in
    // each reply. Empty: the cryptographic source.
    Whot_Game::Whot_RandomIndex random;
};

// Online Whot: deals, takes only the mover's legal intents, times the turns, puts leavers out,
// decides the winner (a tied count is broken by the play-off deal) and sends every player the
// complete table after each change.
class WhotScript final : public relay::SessionScript {
public:
    explicit WhotScript(relay::SessionServices& services, WhotScriptOptions options = {});

    std::optional<std::int32_t> StateOpcode() const override { return Whot_Game::wire::kState; }
    void OnStart() override;
    void OnPacket(relay::PeerId peer, std::int32_t opCode, const protocol::PacketData& data) override;
    void OnStateRequest(relay::PeerId peer) override;
    void OnPlayerLeft(relay::PeerId peer) override;

private:
    using Clock = std::chrono::steady_clock;

    std::optional<int> SeatOf(relay::PeerId peer) const;
    void Apply(Whot_Game::Whot_TableState next);
    void StartTurn(std::int64_t delayMs);
    void StopTurn();
    void OnTurnOver();
    void Finish();
    void Broadcast(const protocol::PacketData& reply);
    protocol::PacketData CurrentReply() const;
    protocol::PacketData Reply(const Whot_Game::Whot_TableState& shown, const std::string& winner, bool dealtAnew) const;
    std::int32_t TurnUsedMs() const;

    relay::SessionServices& services;
    WhotScriptOptions options;
    std::vector<std::string> seatIds;          // play order
    std::vector<relay::PeerId> seatPeers;      // the same order
    Whot_Game::Whot_TableState table;
    bool started = false;
    bool finished = false;
    // A tied count is shown first; the play-off deal answers every state request after it.
    std::optional<Whot_Game::Whot_TableState> playOff;
    std::string winnerId;
    relay::SessionServices::TimerId turnTimer = 0;
    Clock::time_point turnStart;
};

}  // namespace server::scripts
