#pragma once

// What happened in one shot, as plain data: the referee judges these once all balls have
// stopped. A physics re-run and a device's recording of its own table fill the same record,
// either field by field or through ShotRecorder from the tags of colliding bodies.

#include <optional>
#include <string_view>
#include <vector>

#include "games/snooker/rules/SnookerTable.h"

namespace SNOOKER {

struct Pot {
    int ball = 0;    // 0 is the cue ball
    int pocket = 0;  // the trigger's number ("Pot" n); 0 for a pocket without a number
    friend bool operator==(const Pot&, const Pot&) = default;
};

struct ShotEvents {
    // The object ball the cue ball met first; none when it met no object ball. It is taken as
    // happening before any pot of the shot.
    std::optional<int> firstContact;
    // Every ball that entered a pocket, in the order they dropped (repeats are allowed: a ball
    // that touches a pocket twice counts once).
    std::vector<Pot> pots;
    // Object balls that touched a cushion, in any order, repeats allowed.
    std::vector<int> cushionBalls;
    // The cue ball came to rest outside the table's bounds.
    bool cueBallOffTable = false;

    bool CueBallPotted() const;
    // How many distinct object balls touched a cushion.
    int DistinctCushionBalls() const;
};

// Builds ShotEvents from collision and trigger reports named by tag, as a table's contact
// callbacks deliver them. Reports that concern no rule (ball on ball without the cue ball,
// the cue ball on a cushion, triggers that are not pockets) are dropped.
class ShotRecorder {
public:
    // A collision reported to the body tagged selfTag against otherTag. Both bodies of a pair
    // may report it; the cue ball's own report is the one that counts for the first contact.
    void OnCollision(std::string_view selfTag, std::string_view otherTag);
    // The body tagged ballTag entered the trigger tagged triggerTag.
    void OnTrigger(std::string_view ballTag, std::string_view triggerTag);
    void OnCueBallRest(TablePoint cueBall);

    const ShotEvents& Events() const { return events_; }
    ShotEvents Take();

private:
    ShotEvents events_;
};

}  // namespace SNOOKER
