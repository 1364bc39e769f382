#pragma once

// The penalty shoot-out's record and stopping rule. Kicks alternate, the owner first. After
// each finished kick the kicking side's shoot-out total is appended to its history; the
// shoot-out is decided after three kicks each when the totals differ, and after that kick for
// kick (sudden death) whenever both sides have kicked equally often and one leads.

#include <array>
#include <vector>

#include "games/soccer/rules/SoccerTypes.h"

namespace SOCCER {

inline constexpr int kShootOutKicks = 3;

enum class KickResult : int { NotTaken = -1, Missed = 0, Scored = 1 };

struct ShootOut {
    // By side: the side's shoot-out total after each of its finished kicks.
    std::array<std::vector<int>, 2> goalHistoies;

    const std::vector<int>& History(Side side) const { return goalHistoies[static_cast<std::size_t>(Index(side))]; }
    void RecordKick(Side kicker, int totalAfterKick);
    int KicksTaken(Side side) const { return static_cast<int>(History(side).size()); }

    KickResult ResultOf(Side side, int kick) const;
    bool InSuddenDeath() const;
    // The stopping rule: the shoot-out has a winner.
    bool Decided() const;
    // The kicks a side's marks show: kicks 0..2 before sudden death, then only the latest
    // round's kick (NotTaken while that side has still to take it).
    std::vector<KickResult> ShownKicks(Side side) const;
};

}  // namespace SOCCER
