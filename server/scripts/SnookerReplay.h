#pragma once
#include <array>
#include <vector>

#include "games/snooker/rules/SnookerIntents.h"
#include "games/snooker/rules/SnookerReferee.h"
#include "platform/physics/scenarios/PoolTable.h"
#include "protocol/PacketData.h"

namespace server::scripts {

// The server's own 8-ball table: the match state and every ball where the last replay left it.
// A strike is replayed on the same pool-table physics the devices run, to rest, and judged by
// the rules module's referee; nothing a device reports about a shot enters it.
class SnookerReplay {
public:
    struct Shot {
        SNOOKER::Judgement judged;
        int steps = 0;  // physics steps until every ball rested
    };

    // Replays stop after this many physics steps (30 real seconds); balls still rolling then
    // are stopped where they are.
    static constexpr int kMaxSteps = 3000;

    SnookerReplay(int breaker, const physics::scenarios::PoolTable::SpotChooser& rack);
    // A game already under way: the balls the state counts as potted are off the table, the
    // others at their points.
    SnookerReplay(const SNOOKER::MatchState& state, const std::array<SNOOKER::TablePoint, SNOOKER::kBallCount>& balls);

    const SNOOKER::MatchState& State() const { return state; }
    std::array<protocol::Vector3, SNOOKER::kBallCount> Balls() const;

    SNOOKER::IntentCheck CheckStrike(int player, protocol::Vector3 force, protocol::Vector3 point) const;
    // Only after CheckStrike said Legal.
    Shot Strike(protocol::Vector3 force, protocol::Vector3 point);
    SNOOKER::IntentCheck PlaceCueBall(int player, SNOOKER::TablePoint target);
    SNOOKER::IntentCheck CallPocket(int player, int pocket);
    SNOOKER::Judgement TimeOut();
    // The game ends without a shot (the other player left, a chess clock ran out).
    void Award(int winner) { state.winner = winner; }

private:
    std::vector<SNOOKER::TablePoint> ObjectBalls(bool onTableOnly) const;
    void Respot(SNOOKER::CueBallSpot spot);

    physics::scenarios::PoolTable table;
    SNOOKER::MatchState state;
};

}  // namespace server::scripts
