/*
 * Reads the whole shoot-out from each side's running totals. RecordKick appends one after a
 * finished kick, and results, sudden death and the winner are worked out afresh on each call. A
 * kick's place in its side's history is therefore its number.
 */
#include "games/soccer/rules/SoccerShootOut.h"

#include <algorithm>

namespace SOCCER {

void ShootOut::RecordKick(Side kicker, int totalAfterKick) {
    goalHistoies[static_cast<std::size_t>(Index(kicker))].push_back(totalAfterKick);
}

KickResult ShootOut::ResultOf(Side side, int kick) const {
    const std::vector<int>& history = History(side);
    if (kick < 0 || kick >= static_cast<int>(history.size())) return KickResult::NotTaken;
    const int before = kick == 0 ? 0 : history[static_cast<std::size_t>(kick - 1)];
    // Totals of 1, 1, 2 read as Scored, Missed, Scored.
    return history[static_cast<std::size_t>(kick)] - before > 0 ? KickResult::Scored : KickResult::Missed;
}

bool ShootOut::InSuddenDeath() const {
    return KicksTaken(Side::Owner) > kShootOutKicks || KicksTaken(Side::Other) > kShootOutKicks;
}

bool ShootOut::Decided() const {
    const std::vector<int>& owner = History(Side::Owner);
    const std::vector<int>& other = History(Side::Other);
    if (owner.size() != other.size() || owner.empty()) return false;
    // InSuddenDeath turns true only with a fourth kick, so the round of three needs its own test.
    if (!InSuddenDeath() && owner.size() != static_cast<std::size_t>(kShootOutKicks)) return false;
    return owner.back() != other.back();
}

std::vector<KickResult> ShootOut::ShownKicks(Side side) const {
    if (!InSuddenDeath()) {
        std::vector<KickResult> shown;
        for (int kick = 0; kick < kShootOutKicks; ++kick) shown.push_back(ResultOf(side, kick));
        return shown;
    }
    const int round = std::max(KicksTaken(Side::Owner), KicksTaken(Side::Other));
    // With four kicks against three the round is 4, and the side with three gets NotTaken for
    // index 3.
    return {ResultOf(side, round - 1)};
}

}  // namespace SOCCER
