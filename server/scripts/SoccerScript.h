#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "games/soccer/rules/SoccerChance.h"
#include "games/soccer/rules/SoccerIntents.h"
#include "games/soccer/rules/SoccerMatch.h"
#include "games/soccer/table/SoccerTable.h"
#include "games/soccer/wire/SoccerWire.h"
#include "server/relay/SessionScript.h"

namespace server::scripts {

// The server referees on the same pitch the devices play on.
using SoccerTable = SOCCER::SoccerTable;

struct SoccerScriptOptions {
    // The match's own settings; the turn clock is the clients' 20 seconds.
    SOCCER::MatchSettings match;
    // The server's turn clock runs this much longer than the clients': their own time-out goes
    // first, after the waits of a goal and the way of the packets.
    float turnGraceSeconds = 3;
    // How often the server advances the clocks.
    std::int64_t tickMs = 100;
    // The watcher replays a shot 20 snapshots (320 physics steps) late and then reports its
    // rest; without that report the server hands the turn over this long after it is due.
    std::int64_t handOverGraceMs = 5000;
    // The free places of discs moved out of a goal; none: the cryptographic random source.
    std::optional<std::uint32_t> seed;
};

// Online Soccer refereed by the server. The shooter's device streams its own simulation to the
// watcher for display, but the server takes the shot itself from the shooter's last aim (disc
// and pointer) the moment the first moving snapshot shows it was released, checks it against
// the rules for the side to play, and replays it on its own pitch. When the watcher reports
// its replay at rest, the server sends both devices its rest positions and the hand-over, so
// every goal, kick-off, the end by goals or time and the shoot-out follow from its result.
// Turn-overs and winner claims from the devices are compared and logged; only a turn given up
// by the side to play is taken. Leavers lose; the server pays on its own result only.
class SoccerScript final : public relay::SessionScript {
public:
    explicit SoccerScript(relay::SessionServices& services, SoccerScriptOptions options = {});
    ~SoccerScript() override;

    std::set<std::int32_t> PeerOpcodes() const override;
    std::optional<std::int32_t> StateOpcode() const override { return SOCCER::wire::kState; }
    void OnReady(relay::PeerId peer, const protocol::PacketData& data) override;
    protocol::PacketData StartData() override;
    void OnStart() override;
    void OnPacket(relay::PeerId peer, std::int32_t opCode, const protocol::PacketData& data) override;
    void OnStateRequest(relay::PeerId peer) override;
    void OnPlayerLeft(relay::PeerId peer) override;

    const SOCCER::MatchState& Match() const { return match; }
    const SoccerTable& Table() const { return table; }

private:
    using Clock = std::chrono::steady_clock;

    std::optional<SOCCER::Side> SideOfPeer(relay::PeerId peer) const;
    const std::string& IdOf(SOCCER::Side side) const;
    relay::PeerId PeerOf(SOCCER::Side side) const;
    bool Playing() const { return started && match.stage != SOCCER::Stage::Finished; }
    void Log(const std::string& line) const;

    void OnSnapshot(SOCCER::Side side, const protocol::PacketData& data);
    void TakeShot(SOCCER::Side side);
    void OnStopMovement(SOCCER::Side side);
    void OnKeeper(SOCCER::Side side, const protocol::PacketData& data);
    void OnFormation(SOCCER::Side side, const protocol::PacketData& data);
    void OnTurnOver(SOCCER::Side side, const protocol::PacketData& data);
    void OnWinnerClaim(SOCCER::Side side, const protocol::PacketData& data);

    void HandOver();
    void ConfirmKeeper(float y);
    void PlaceForTurn();
    // The server's table and whose turn it is, to one device or both.
    void SendTable(std::optional<SOCCER::Side> only = std::nullopt);
    void Tick();
    void AfterFinish(std::optional<SOCCER::FinishOutcome> outcome);
    void Finish();
    void SendStatus(const std::vector<relay::PeerId>& to);
    void StopHandOverTimer();

    relay::SessionServices& services;
    SoccerScriptOptions options;
    std::unique_ptr<SOCCER::Chance> chance;
    SOCCER::MatchState match;
    SoccerTable table;
    std::array<SOCCER::GAME_FORMATION, 2> announced{SOCCER::GAME_FORMATION::FORMATION_122,
                                                    SOCCER::GAME_FORMATION::FORMATION_122};
    bool started = false;
    bool settled = false;
    std::optional<SOCCER::wire::Aim> lastAim;          // of the side to play, this turn
    bool shotRefused = false;                          // since the last aim
    std::optional<SOCCER::Vec3> claimedBall;           // the shooter's own rest of the ball
    relay::SessionServices::TimerId tickTimer = 0;
    relay::SessionServices::TimerId handOverTimer = 0;
    Clock::time_point lastTick;
};

}  // namespace server::scripts
