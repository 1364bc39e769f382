/*
 * Checks the rule helpers that work without the referee: reading tags, gathering one shot's
 * contacts into ShotEvents, placing the cue ball and choosing the breaker. The recorder is the
 * stateful piece here: contacts and the cue ball's rest go in first, then Take hands over the
 * result and leaves the recorder empty. The other checks call functions on literal values and
 * compare the answers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "games/snooker/rules/SnookerMatch.h"
#include "games/snooker/rules/SnookerShot.h"

namespace SNOOKER {
namespace {

TEST(SnookerTags, BallsAndPocketsByTag) {
    EXPECT_EQ(BallNumberFromTag("WhiteBall"), 0);
    EXPECT_EQ(BallNumberFromTag("Ball1"), 1);
    EXPECT_EQ(BallNumberFromTag("Ball15"), 15);
    // Near misses on both sides of the range 1 to 15, plus trailing text; Ball0 is not another
    // name for the cue ball, which is 0 only as WhiteBall.
    for (const char* tag : {"Ball0", "Ball16", "Ball", "Ball-3", "Ball3x", "bumper", "Pot1"}) {
        EXPECT_FALSE(BallNumberFromTag(tag)) << tag;
    }
    EXPECT_EQ(BallTag(0), "WhiteBall");
    EXPECT_EQ(BallTag(12), "Ball12");

    EXPECT_TRUE(IsPocketTag("Pot3"));
    EXPECT_TRUE(IsPocketTag("SidePot"));
    EXPECT_FALSE(IsPocketTag("bumper"));
    EXPECT_EQ(PocketNumberFromTag("Pot3"), 3);
    EXPECT_EQ(PocketNumberFromTag(PocketTag(6)), 6);
    // Pockets count from 1, which leaves 0 free to mean no pocket; a leading zero is refused too.
    for (const char* tag : {"Pot", "Pot01", "SidePot2", "Pot2a", "Pot-1"}) {
        EXPECT_EQ(PocketNumberFromTag(tag), 0) << tag;
    }
}

TEST(SnookerShotRecorder, KeepsWhatTheRulesUse) {
    ShotRecorder recorder;
    recorder.OnCollision("WhiteBall", "bumper");  // the cue ball's cushions count for nothing
    recorder.OnCollision("Ball4", "Ball9");       // object balls among themselves likewise
    recorder.OnCollision("Ball9", "WhiteBall");   // the object ball's side of a cue contact
    recorder.OnCollision("WhiteBall", "Ball9");
    recorder.OnCollision("WhiteBall", "Ball4");
    recorder.OnCollision("Ball4", "bumper");
    recorder.OnCollision("Ball4", "bumper");
    recorder.OnCollision("Ball9", "bumper");
    recorder.OnTrigger("Ball4", "Pot2");
    recorder.OnTrigger("Ball9", "Probe");  // a trigger that is no pocket
    recorder.OnTrigger("WhiteBall", "Pot5");
    recorder.OnCueBallRest({0, 3});

    const ShotEvents events = recorder.Take();
    EXPECT_EQ(events.firstContact, 9);
    EXPECT_EQ(events.pots, (std::vector<Pot>{{4, 2}, {0, 5}}));
    // Three cushion contacts by object balls, but Ball4 made two of them, so balls 4 and 9 give 2.
    EXPECT_EQ(events.DistinctCushionBalls(), 2);
    EXPECT_TRUE(events.CueBallPotted());
    EXPECT_TRUE(events.cueBallOffTable);
    EXPECT_FALSE(recorder.Events().firstContact) << "Take starts the next shot afresh";
}

TEST(SnookerTable, RespotMovesLeftUntilClearOfEveryBall) {
    EXPECT_EQ(RespotCueBall(true, {}), kCentreSpot);
    EXPECT_EQ(RespotCueBall(false, {}), kHeadSpot);
    // A ball on the centre spot and one just left of where the first clear point would be.
    const std::vector<TablePoint> balls = {{0, -0.69f}, {-0.75f, -0.69f}};
    const TablePoint p = RespotCueBall(true, balls);
    EXPECT_NEAR(p.x, -1.2f, 1e-4f);
    EXPECT_EQ(p.y, kCentreSpot.y);
    EXPECT_FALSE(TooCloseToAnyBall(p, balls));
    // The result is 0.45 from the ball at -0.75; moving back to -1.1 leaves 0.35, which is too
    // close. The search therefore stopped within 0.1 of the first clear point.
    EXPECT_TRUE(TooCloseToAnyBall({p.x + 0.1f, p.y}, balls));
}

TEST(SnookerTable, OffTableBounds) {
    EXPECT_FALSE(CueBallOffTable({5.26f, 2.4f}));
    EXPECT_TRUE(CueBallOffTable({-5.3f, 0}));
    EXPECT_TRUE(CueBallOffTable({0, -3.8f}));
}

TEST(SnookerMatch, TheBreakerFollowsTheMatchIdsLastHexDigit) {
    // Odd digits give true: 7, F and B, against 8, 0 and E. Parity is not the whole rule, since 1e
    // and 12g4 end in even digits and still expect true, as do xyz and the empty id.
    const struct {
        const char* id;
        bool firstBreaks;
    } cases[] = {
        {"65a1c3f7", true}, {"65a1c3f8", false}, {"65a10a0", false}, {"abcDEF", true},
        {"abc3FB", true},   {"abcE", false},     {"1e", true},       {"xyz", true},
        {"12g4", true},     {"", true},
    };
    for (const auto& c : cases) EXPECT_EQ(FirstListedPlayerBreaks(c.id), c.firstBreaks) << c.id;

    const MatchState state = NewMatch(true, 2);
    EXPECT_EQ(state.playerTurn, 2);
    EXPECT_TRUE(state.hasCueInHand);
    EXPECT_TRUE(state.callPocketBlack);
    EXPECT_FALSE(state.ballsStriked);
}

}  // namespace
}  // namespace SNOOKER
