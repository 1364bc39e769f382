#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "games/snooker/wire/SnookerWire.h"
#include "server/relay/SessionScript.h"
#include "server/scripts/SnookerReplay.h"

namespace server::scripts {

// Online 8-ball with the server as referee: it racks, takes a strike, a ball-in-hand placement
// or a pocket call only from the player to shoot and only within the rules and the controls'
// reach, replays every strike on its own table to rest and judges it, and sends its table and
// verdict to both players. It times the turn clocks (and a cup game's chess clocks), gives the
// game to the player who stays when the other leaves, and pays on its own result only. What a
// device says about a shot it judged itself is a claim, compared and noted, never acted on.
class SnookerScript final : public relay::SessionScript {
public:
    struct Options {
        // The devices' turn clock: 60 game seconds at the table's time scale 2.
        std::int64_t turnMs = 30 * 1000;
        // The server ends a turn only this long after the devices' clock would have.
        std::int64_t graceMs = 3 * 1000;
        // A cup game's chess clock per player, spent while that player's turn clock runs.
        std::int64_t chessMs = 180 * 1000;
        // Real time of one physics step (0.02 game seconds at time scale 2), and how far the
        // watcher's replay runs behind the shooter (20 snapshots of 16 steps): the next turn's
        // clock starts once both devices have shown the shot.
        std::int64_t stepMs = 10;
        std::int64_t replayLagMs = 320 * 10;
        // Picks the free spots of the rack's random balls; empty: the cryptographic source.
        physics::scenarios::PoolTable::SpotChooser rack;
        // The table the game starts on, given the breaker; empty: the rack.
        std::function<std::unique_ptr<SnookerReplay>(int breaker)> table;
        // Refused intents and claims that differ from the server's result; empty: stderr.
        std::function<void(const std::string&)> note;
    };

    explicit SnookerScript(relay::SessionServices& services) : SnookerScript(services, Options{}) {}
    SnookerScript(relay::SessionServices& services, Options options);

    std::set<std::int32_t> PeerOpcodes() const override;
    std::optional<std::int32_t> StateOpcode() const override { return SNOOKER::wire::kState; }
    protocol::PacketData StartData() override;
    void OnStart() override;
    void OnPacket(relay::PeerId peer, std::int32_t opCode, const protocol::PacketData& data) override;
    void OnStateRequest(relay::PeerId peer) override;
    void OnPlayerLeft(relay::PeerId peer) override;

private:
    using Clock = std::chrono::steady_clock;

    int PlayerOfPeer(relay::PeerId peer) const;  // 1 or 2; 0 for none
    const std::string& IdOf(int player) const;
    relay::PeerId PeerOf(int player) const;
    bool Playing() const { return started && !SNOOKER::IsOver(replay->State()); }

    void OnCueBallPosition(int player, const protocol::PacketData& data);
    void OnCalledPocket(int player, const protocol::PacketData& data);
    void OnStrike(int player, const protocol::PacketData& data);
    void OnSnapshot(int player, const protocol::PacketData& data);
    void OnClaim(int player, std::int32_t opCode, const protocol::PacketData& data);
    void Refuse(int player, std::int32_t opCode, SNOOKER::IntentCheck why);

    void Announce(const SNOOKER::Judgement& judged, int steps);
    void Finish(int winner);
    SNOOKER::wire::Table TableNow() const;
    void StartTurnClock(std::int64_t shownInMs);
    void SpendChessClock(std::int64_t ms);
    void OnTurnClock();
    void StopTimer();
    void Note(const std::string& text) const;

    relay::SessionServices& services;
    Options options;
    std::unique_ptr<SnookerReplay> replay;
    bool started = false;
    std::optional<SNOOKER::Verdict> lastVerdict;
    relay::SessionServices::TimerId timer = 0;
    Clock::time_point turnShown;  // when the devices start the running turn clock
    std::array<std::int64_t, 2> chessLeft{};
};

}  // namespace server::scripts
