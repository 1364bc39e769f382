#pragma once
#include <chrono>
#include <cstdint>
#include <string>

#include "games/ludo/rules/LudoIntents.h"
#include "games/ludo/wire/LudoWire.h"
#include "server/relay/SessionScript.h"

namespace server::scripts {

// Ludo's authoritative side of a session: the server rolls, every roll, move and turn-over is
// checked against the rules for the sender's seat before it is echoed to all, the turn clock
// plays a stalled turn on automatically, leavers are taken out, and the first player home wins
// the pot. The current player's device drives its turn; the server only accepts or ignores.
class LudoScript final : public relay::SessionScript {
public:
    struct Options {
        // The clients' own clock; they play a timed-out turn themselves when it runs out.
        std::int64_t turnMs = 20 * 1000;
        // The server steps in only this long after the clients' clock, so a live device's own
        // automatic play (and the 2-second table set-up before the first turn) goes first.
        std::int64_t graceMs = 3 * 1000;
        // Between the steps of a turn the server plays, so every device can show each one.
        std::int64_t autoStepMs = 1000;
        // Dice faces lo..hi; empty: the cryptographic random source.
        LUDO::RandomSource dice;
    };

    explicit LudoScript(relay::SessionServices& services) : LudoScript(services, Options{}) {}
    LudoScript(relay::SessionServices& services, Options options);

    std::optional<std::int32_t> StateOpcode() const override { return LUDO::wire::kState; }
    void OnStart() override;
    void OnPacket(relay::PeerId peer, std::int32_t opCode, const protocol::PacketData& data) override;
    void OnStateRequest(relay::PeerId peer) override;
    void OnPlayerLeft(relay::PeerId peer) override;

    // The complete table as the state reply carries it.
    protocol::PacketData Snapshot() const;

private:
    int SeatOfPeer(relay::PeerId peer) const;
    int SeatOfId(const std::string& id) const;
    const std::string& IdOf(int seat) const;
    bool Playing() const { return started && game.phase != LUDO::TurnPhase::Finished; }

    void OnRoll(int seat, const protocol::PacketData& data);
    void OnMove(int seat, const protocol::PacketData& data);
    void OnTurnOver(int seat, const protocol::PacketData& data);
    // Applies an intent of the current player when the rules allow it, and tells everyone.
    bool Play(int seat, const LUDO::Intent& intent, int maxFace = LUDO::kDieFaces);
    void Announce(const LUDO::Transition& step);
    void Finish();

    void NewTurn();
    void NameCurrentPlayer();
    void OnTurnTimeOut();
    void AutoStep();
    void StopTimer();

    relay::SessionServices& services;
    Options options;
    LUDO::GameState game;
    bool started = false;
    relay::SessionServices::TimerId timer = 0;
    std::chrono::steady_clock::time_point turnStart;
};

}  // namespace server::scripts
