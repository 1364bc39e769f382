/*
 * Collects tagged contact reports into the record of one shot and answers two questions about it.
 * Reports are appended as they arrive, so triggers must be reported in the order the balls drop.
 */
#include "games/snooker/rules/SnookerShot.h"

#include <algorithm>
#include <array>
#include <utility>

#include "games/snooker/rules/SnookerBalls.h"

namespace SNOOKER {

bool ShotEvents::CueBallPotted() const {
    return std::any_of(pots.begin(), pots.end(), [](const Pot& p) { return p.ball == kCueBall; });
}

int ShotEvents::DistinctCushionBalls() const {
    std::array<bool, kBallCount> seen{};
    int count = 0;
    for (int ball : cushionBalls) {
        // The range test comes first because it also guards the array index. Touches 3, 3, 0, 12
        // count as 2.
        if (!IsObjectBall(ball) || seen[static_cast<std::size_t>(ball)]) continue;
        seen[static_cast<std::size_t>(ball)] = true;
        ++count;
    }
    return count;
}

void ShotRecorder::OnCollision(std::string_view selfTag, std::string_view otherTag) {
    const std::optional<int> self = BallNumberFromTag(selfTag);
    if (!self) return;
    if (otherTag == kCushionTag) {
        if (IsObjectBall(*self)) events_.cushionBalls.push_back(*self);
        return;
    }
    const std::optional<int> other = BallNumberFromTag(otherTag);
    // Only the earliest contact is kept; later ones must not replace it.
    if (*self == kCueBall && other && IsObjectBall(*other) && !events_.firstContact) {
        events_.firstContact = *other;
    }
}

void ShotRecorder::OnTrigger(std::string_view ballTag, std::string_view triggerTag) {
    const std::optional<int> ball = BallNumberFromTag(ballTag);
    if (!ball || !IsPocketTag(triggerTag)) return;
    events_.pots.push_back({*ball, PocketNumberFromTag(triggerTag)});
}

void ShotRecorder::OnCueBallRest(TablePoint cueBall) { events_.cueBallOffTable = CueBallOffTable(cueBall); }

// Leaves an empty record behind, so the next shot does not inherit this one's first contact or
// pots.
ShotEvents ShotRecorder::Take() { return std::exchange(events_, {}); }

}  // namespace SNOOKER
