#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "games/snooker/rules/SnookerReferee.h"
#include "games/snooker/rules/SnookerShot.h"
#include "platform/physics/scenarios/PoolTable.h"

namespace SNOOKER {
namespace {

using physics::ContactEvent;
using physics::EventKind;
using physics::scenarios::PoolTable;

// One break on a fresh rack, every contact event fed to a recorder by the bodies' tags.
struct PlayedBreak {
    PoolTable table;
    ShotEvents events;
    int steps = 0;

    PlayedBreak(float strength, float angle) {
        ShotRecorder recorder;
        table.SetEventObserver([&recorder](const ContactEvent& e) {
            if (e.kind == EventKind::CollisionEnter) recorder.OnCollision(e.self->Tag(), e.other->Tag());
            if (e.kind == EventKind::TriggerEnter) recorder.OnTrigger(e.self->Tag(), e.other->Tag());
        });
        const float impulse = PoolTable::kFullStrike * strength;
        table.Strike({impulse * std::cos(angle), impulse * std::sin(angle), 0});
        steps = table.StepUntilRest(1500);
        table.SetEventObserver({});
        if (!table.Potted(kCueBall)) {
            const physics::Vec3 p = table.Ball(kCueBall).Position();
            recorder.OnCueBallRest({p.x, p.y});
        }
        events = recorder.Take();
    }

    bool Dropped(int ball) const {
        return std::any_of(events.pots.begin(), events.pots.end(), [&](const Pot& p) { return p.ball == ball; });
    }
};

// The recorded events say what the table did, and the verdict is the one the break rule gives
// for them: a break that pots an object ball or drives four distinct object balls to the
// cushions counts, any other is a foul that sends the cue ball back to the head spot.
void CheckBreak(const PlayedBreak& shot, const Judgement& judged) {
    const ShotEvents& events = shot.events;
    const Verdict& verdict = judged.verdict;
    ASSERT_GT(shot.steps, 0);
    for (int ball = 0; ball < kBallCount; ++ball) {
        EXPECT_EQ(shot.table.Potted(ball), shot.Dropped(ball)) << "ball " << ball;
    }
    for (const Pot& pot : events.pots) {
        EXPECT_GE(pot.pocket, 1);
        EXPECT_LE(pot.pocket, kPocketCount);
    }
    ASSERT_TRUE(events.firstContact.has_value());
    EXPECT_TRUE(IsObjectBall(*events.firstContact));
    EXPECT_TRUE(verdict.firstBallTouched);
    EXPECT_LE(static_cast<int>(events.cushionBalls.size()), shot.table.CushionTouches());
    EXPECT_EQ(events.cueBallOffTable, !shot.table.Potted(kCueBall) && !shot.table.OnTable(kCueBall));

    std::vector<int> objectPots;
    for (const Pot& pot : events.pots) {
        if (IsObjectBall(pot.ball) && std::find(objectPots.begin(), objectPots.end(), pot.ball) == objectPots.end()) {
            objectPots.push_back(pot.ball);
        }
    }
    EXPECT_EQ(verdict.potted, objectPots);
    if (shot.Dropped(kEightBall)) {
        // The 8 on the break: the breaker has no group cleared, so the game is lost.
        EXPECT_TRUE(verdict.iLost);
        EXPECT_EQ(judged.state.winner, Opponent(verdict.shooter));
        return;
    }
    const bool valid = !objectPots.empty() || events.DistinctCushionBalls() > 3;
    EXPECT_TRUE(verdict.breakJudged);
    EXPECT_TRUE(judged.state.ballsStriked);
    EXPECT_EQ(verdict.invalidBreak, !valid);
    if (!valid) {
        EXPECT_TRUE(verdict.wasFault);
        EXPECT_FALSE(verdict.faultMessage.empty());
        EXPECT_EQ(verdict.respot, CueBallSpot::HeadSpot);
    }
    if (events.CueBallPotted()) {
        EXPECT_TRUE(verdict.wasFault);
    }
    if (verdict.wasFault) {
        EXPECT_EQ(verdict.nextPlayer, Opponent(verdict.shooter));
    }
}

TEST(SnookerTableBreak, RefereeVerdictMatchesTheTableAcrossSeedsAndStrengths) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> jitterDegrees(-0.3f, 0.3f);
    int invalidBreaks = 0, validBreaks = 0;
    for (float strength : {1.0f, 0.5f, 0.15f}) {
        for (int seed = 0; seed < 4; ++seed) {
            SCOPED_TRACE(testing::Message() << "strength " << strength << " seed " << seed);
            const PlayedBreak shot(strength, jitterDegrees(rng) * 3.14159265f / 180);
            const Judgement judged = JudgeShot(NewMatch(false), shot.events);
            CheckBreak(shot, judged);
            if (judged.verdict.breakJudged) (judged.verdict.invalidBreak ? invalidBreaks : validBreaks)++;
        }
    }
    // The soft breaks leave the rack short of the cushions, so both sides of the rule are met.
    EXPECT_GT(validBreaks, 0);
    EXPECT_GT(invalidBreaks, 0);
}

}  // namespace
}  // namespace SNOOKER
