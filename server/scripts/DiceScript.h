#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "games/dice/rules/DiceMatch.h"
#include "games/dice/rules/DiceRolls.h"
#include "games/dice/wire/DiceWire.h"
#include "server/relay/SessionScript.h"

namespace server::scripts {

struct DiceScriptOptions {
    // The clients' round clock, and the margin the server gives late roll requests on the way.
    std::int64_t roundMs = 30 * 1000;
    std::int64_t graceMs = 2 * 1000;
    // The clients count down this long after a round's result before they open the next round.
    std::int64_t countdownMs = 5 * 1000;
    // The tiles show a roll's score this long after it arrives; a round's result waits for the
    // last one, so no banner names a winner whose dice are still in the air.
    std::int64_t scoreDelayMs = 5 * 1000;
    // Rounds in a row in which no contender rolled before the match is given up: otherwise
    // players who never roll draw at 0 for ever.
    int maxIdleRounds = 3;
    // Dice faces lo..hi; empty: the cryptographic random source.
    DICE::RandomSource dice;
};

// Online Dice: the server rolls every die, takes a roll only from a player who may roll in the
// open round, judges each round when every contender has rolled or the round clock runs out,
// replays draws, takes leavers out, and pays the paid places in place order once they are filled.
class DiceScript final : public relay::SessionScript {
public:
    explicit DiceScript(relay::SessionServices& services, DiceScriptOptions options = {});

    std::optional<std::int32_t> StateOpcode() const override { return DICE::wire::kState; }
    void OnStart() override;
    void OnPacket(relay::PeerId peer, std::int32_t opCode, const protocol::PacketData& data) override;
    void OnStateRequest(relay::PeerId peer) override;
    void OnPlayerLeft(relay::PeerId peer) override;

    const DICE::MatchState& Match() const { return match; }

private:
    using Clock = std::chrono::steady_clock;

    void OpenRound();
    void OnRoll(const std::string& id);
    void CloseRound(DICE::MatchState judged);
    void SendRoundResult();
    void Finish();
    void GiveUp();
    std::int64_t UntilScoresShown() const;
    std::int64_t ElapsedMs() const;
    protocol::PacketData ResultPacket() const;
    void StopTimers();

    relay::SessionServices& services;
    DiceScriptOptions options;
    DICE::MatchState match;
    bool started = false;
    bool settled = false;
    bool rolledThisRound = false;
    int idleRounds = 0;
    // The judged round the next round result announces.
    std::optional<DICE::RoundResult> announced;
    relay::SessionServices::TimerId roundTimer = 0;
    relay::SessionServices::TimerId stepTimer = 0;
    // The round clock's start, or the countdown's once the round's result has gone out.
    Clock::time_point clockStart;
    bool countingDown = false;
    std::optional<Clock::time_point> lastRoll;
};

}  // namespace server::scripts
