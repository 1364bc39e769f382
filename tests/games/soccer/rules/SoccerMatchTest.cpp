/*
 * Plays matches through their turns and clocks, without physics: the tests hand EndTurn the x
 * where the ball came to rest and read the score, the next side and the stage from the MatchState.
 * A turn goes from Ready to InFlight with TakeShot and back with EndTurn, passing through Placing
 * when discs lie in a goal. AdvanceClocks moves the time and reports what ran out, but leaves it
 * to the caller to end the turn or place the keeper. A level score at time up turns the same state
 * into a shoot-out.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "games/soccer/rules/SoccerIntents.h"
#include "games/soccer/rules/SoccerMatch.h"
#include "tests/games/soccer/rules/SoccerTestSupport.h"

namespace SOCCER {
namespace {

using test::GoalFor;
using test::kFullShot;
using test::kNoGoal;
using test::Shoot;
using test::StartedMatch;

// A kick-off game in which the first turn has already passed, so goals count.
MatchState InPlay() {
    MatchState state = StartedMatch(GAME_TYPE::KICKOFF);
    // The shot also passes the turn to the other side, so tests that need a certain shooter set
    // the turn themselves.
    Shoot(state, kNoGoal);
    return state;
}

TEST(SoccerMatch, StartsWithTheOwnerOnce) {
    MatchState state = NewMatch(GAME_TYPE::KICKOFF);
    EXPECT_EQ(state.stage, Stage::Waiting);
    // No turn can end before the start, so this throws and the state is still ready for
    // Start_Game.
    EXPECT_THROW(EndTurn(state, 0), std::logic_error);
    ASSERT_TRUE(Start_Game(state));
    EXPECT_EQ(state.turn, Side::Owner);
    EXPECT_EQ(state.stage, Stage::Ready);
    EXPECT_FALSE(state.FirstShooted);
    EXPECT_TRUE(state.turnClockRunning);
    // The turn is moved off its starting value so that a second start which reset the match would
    // show up in the check below.
    state.turn = Side::Other;
    EXPECT_FALSE(Start_Game(state));
    EXPECT_EQ(state.turn, Side::Other);

    MatchState penalty = StartedMatch(GAME_TYPE::PENALTY);
    EXPECT_EQ(penalty.stage, Stage::KeeperPlacing);
    EXPECT_EQ(penalty.turn, Side::Owner);
    // In a penalty the turn names the kicker from the beginning, even while the stage waits for
    // the opposite side to place its keeper.
    EXPECT_EQ(Keeper(penalty), Side::Other);
    EXPECT_EQ(TeamSize(penalty), 1);
}

TEST(SoccerMatch, TurnsAlternateAndGoalsCountOnlyAfterTheFirstHandOver) {
    struct Case {
        const char* name;
        bool afterHandOver;  // a turn has passed since the kick-off
        Side shooter;
        float ballX;
        GoalCall goal;
        Side scorer;
        Side next;
        int ownerGoals, otherGoals;
    };
    // The line crossed decides the scorer, whoever shot, and the side that conceded plays next.
    // With the owner shooting to x -17 the other side scores and the owner is on turn again. A
    // goal that is not counted still names a scorer and hands over the turn by the same rule, but
    // leaves the score at 0-0. The line itself counts as goal.
    const Case cases[] = {
        {"no goal passes the turn", true, Side::Other, kNoGoal, GoalCall::None, Side::Owner, Side::Owner, 0, 0},
        {"goal on the line", true, Side::Owner, limit_x, GoalCall::Counted, Side::Owner, Side::Other, 1, 0},
        {"goal at the other line", true, Side::Other, -limit_x, GoalCall::Counted, Side::Other, Side::Owner, 0, 1},
        {"own goal counts for the other side", true, Side::Owner, -17, GoalCall::Counted, Side::Other, Side::Owner,
         0, 1},
        {"first shot of a kick-off into the goal", false, Side::Owner, 17, GoalCall::NotCounted, Side::Owner,
         Side::Other, 0, 0},
        {"first shot of a kick-off, own goal", false, Side::Owner, -17, GoalCall::NotCounted, Side::Other,
         Side::Owner, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchState state = c.afterHandOver ? InPlay() : StartedMatch(GAME_TYPE::KICKOFF);
        // Set after InPlay, which leaves the turn with the other side.
        state.turn = c.shooter;
        const TurnEnd end = Shoot(state, c.ballX);
        EXPECT_EQ(end.goal, c.goal);
        // Without a goal the scorer carries no meaning, so it is not compared.
        if (c.goal != GoalCall::None) {
            EXPECT_EQ(end.scorer, c.scorer);
        }
        EXPECT_EQ(end.finish, std::nullopt);
        EXPECT_EQ(state.turn, c.next);
        EXPECT_EQ(Goals(state, Side::Owner), c.ownerGoals);
        EXPECT_EQ(Goals(state, Side::Other), c.otherGoals);
        EXPECT_EQ(state.stage, Stage::Ready);
        EXPECT_TRUE(state.turnClockRunning);
        // After a goal the next shot is again the first of a kick-off.
        EXPECT_EQ(state.FirstShooted, c.goal == GoalCall::None);
    }
}

TEST(SoccerMatch, TheGoalLimitEndsTheGameAtOnce) {
    MatchState state = InPlay();
    // Index 0 is the owner. One more goal makes 3, the limit when no option changes it.
    state.goals = {2, 1};
    state.turn = Side::Owner;
    const TurnEnd end = Shoot(state, GoalFor(Side::Owner));
    EXPECT_EQ(end.finish, FinishOutcome::Won);
    EXPECT_EQ(state.stage, Stage::Finished);
    EXPECT_EQ(state.winner, Side::Owner);
    // Everything called on a finished match must leave the result alone: a second finish reports
    // AlreadyFinished, ending a turn throws, and even 500 seconds bring no time out.
    EXPECT_EQ(ManageGameFinish(state), FinishOutcome::AlreadyFinished);
    EXPECT_FALSE(TurnInPlay(state));
    EXPECT_THROW(EndTurn(state, 0), std::logic_error);
    EXPECT_EQ(AdvanceClocks(state, 500).turnClock, TimeOut::None);

    MatchState oneGoal = StartedMatch(GAME_TYPE::KICKOFF, {.Goals_Limit = 1});
    // This shot hands the turn over first. Without it the next goal would be the first shot of the
    // kick-off and would not count towards the limit of 1.
    Shoot(oneGoal, kNoGoal);
    EXPECT_EQ(Shoot(oneGoal, GoalFor(Side::Other)).finish, FinishOutcome::Won);
    EXPECT_EQ(oneGoal.winner, Side::Other);
}

TEST(SoccerMatch, TheTurnClockLosesTheTurnOrConfirmsTheKeeper) {
    MatchState state = StartedMatch(GAME_TYPE::KICKOFF);
    EXPECT_EQ(AdvanceClocks(state, 19.9f).turnClock, TimeOut::None);
    // The turn lasts 20 seconds, and 19.9 + 0.1 reaches it. Running out stops the clock, so the
    // event comes once and the 30 seconds below raise no second one.
    EXPECT_EQ(AdvanceClocks(state, 0.1f).turnClock, TimeOut::LoseTurn);
    EXPECT_FALSE(state.turnClockRunning);
    EXPECT_EQ(AdvanceClocks(state, 30).turnClock, TimeOut::None);
    // The turn passes only here, when the caller acts on the event. It counts as the first
    // hand-over although nobody shot, so FirstShooted becomes true.
    EndTurn(state, 0);
    EXPECT_EQ(state.turn, Side::Other);
    EXPECT_TRUE(state.FirstShooted);

    MatchState penalty = StartedMatch(GAME_TYPE::PENALTY);
    // While the keeper is being placed, running out of time asks for the placement to be
    // confirmed. PlaceKeeper then starts a fresh 20 seconds for the kicker.
    EXPECT_EQ(AdvanceClocks(penalty, 20).turnClock, TimeOut::ConfirmKeeper);
    PlaceKeeper(penalty, Side::Other, 1.5f);
    EXPECT_EQ(penalty.GoalKeeperSite, 1.5f);
    EXPECT_EQ(AdvanceClocks(penalty, 20).turnClock, TimeOut::LoseTurn);
    // A kicker who runs out of time has used up the kick: it is recorded as missed at index 0.
    const TurnEnd lost = EndTurn(penalty, 5);
    EXPECT_EQ(lost.goal, GoalCall::None);
    EXPECT_EQ(penalty.shootOut.ResultOf(Side::Owner, 0), KickResult::Missed);
    // The shoot-out has no match clock.
    EXPECT_EQ(penalty.TimeCount_Game, 0);
}

TEST(SoccerMatch, TimeUpWaitsForTheShotInFlightAndItsGoal) {
    MatchState state = InPlay();
    state.goals = {1, 0};
    state.turn = Side::Other;
    TakeShot(state, Side::Other, kFullShot);
    // 200 seconds exceed the match time, but with the shot in flight the end is held back and the
    // remaining time stops at 0 instead of going negative.
    const ClockEvents during = AdvanceClocks(state, 200);
    EXPECT_FALSE(during.timeUp);
    EXPECT_EQ(GameTimeRemaining(state), 0);
    EXPECT_EQ(state.stage, Stage::InFlight);

    const TurnEnd end = EndTurn(state, GoalFor(Side::Other));
    EXPECT_EQ(end.goal, GoalCall::Counted);
    EXPECT_EQ(end.finish, std::nullopt);
    // The goal made it 1-1 and the stage allows play again, yet no new shot may start. The next
    // clock step, however small, ends the regular time.
    EXPECT_EQ(CheckShot(state, state.turn, kFullShot), IntentCheck::TimeUp);
    const ClockEvents after = AdvanceClocks(state, 0.016f);
    EXPECT_TRUE(after.timeUp);
    // 1-1 on the clock: the shoot-out at 0-0, the owner kicking first.
    EXPECT_EQ(after.finish, FinishOutcome::ShootOutStarted);
    EXPECT_EQ(state.GameType, GAME_TYPE::PENALTY);
    // GameType switches to the shoot-out, while GameType_Base still tells what kind of match was
    // started.
    EXPECT_EQ(state.GameType_Base, GAME_TYPE::KICKOFF);
    EXPECT_EQ(state.goals, (std::array<int, 2>{0, 0}));
    EXPECT_EQ(state.turn, Side::Owner);
    EXPECT_EQ(state.stage, Stage::KeeperPlacing);
    EXPECT_TRUE(state.shootOut.History(Side::Owner).empty());
    EXPECT_EQ(GameTimeRemaining(state), 0);
}

TEST(SoccerMatch, TimeUpWithALeadEndsTheGame) {
    // The turn time is raised above 180 so that the turn clock does not run out within the single
    // step.
    MatchState state = StartedMatch(GAME_TYPE::KICKOFF, {.TurnTime = 200});
    state.goals = {0, 2};
    const ClockEvents events = AdvanceClocks(state, 180);
    EXPECT_TRUE(events.timeUp);
    EXPECT_EQ(events.finish, FinishOutcome::Won);
    EXPECT_EQ(state.winner, Side::Other);
}

TEST(SoccerMatch, PlacementFollowsFormationsAndTheKicker) {
    MatchState state = StartedMatch(GAME_TYPE::KICKOFF);
    ChangeFormation(state, Side::Other, static_cast<int>(GAME_FORMATION::FORMATION_131));
    // The discs are indexed by side, 0 for the owner, not by role. Only the other side changed its
    // formation, and both keepers stand at the same distance from the centre.
    Placement kickOff = PlacementFor(state);
    EXPECT_EQ(kickOff.discs[1][0], (Vec3{15, -0.75f, -0.5f}));
    EXPECT_EQ(kickOff.discs[0][0], (Vec3{-15, -0.75f, -0.5f}));
    EXPECT_EQ(kickOff.ball.x, 0);

    MatchState penalty = StartedMatch(GAME_TYPE::PENALTY);
    Placement ownerKicks = PlacementFor(penalty);
    EXPECT_EQ(ownerKicks.discs[0][0].x, 0);
    EXPECT_EQ(ownerKicks.discs[1][0].x, 15);
    EXPECT_EQ(ownerKicks.ball.x, 5);
    // A missed kick passes the turn, so the roles swap: the owner's first disc moves from the
    // kicker's place at x 0 to its own goal at x -15, and the ball to x -5.
    test::Kick(penalty, false);
    Placement otherKicks = PlacementFor(penalty);
    EXPECT_EQ(otherKicks.discs[0][0].x, -15);
    EXPECT_EQ(otherKicks.discs[1][0].x, 0);
    EXPECT_EQ(otherKicks.ball.x, -5);
}

}  // namespace
}  // namespace SOCCER

namespace SOCCER::test {
namespace {

// Two discs in a goal hold the next turn back by two game seconds (one real second), the
// match clock runs meanwhile, and a shot is refused until the turn starts; a goal re-places
// every disc, so it does not wait.
TEST(SoccerMatch, DiscsInAGoalHoldTheNextTurnBackOneGameSecondEach) {
    MatchState state = StartedMatch(GAME_TYPE::KICKOFF);
    TakeShot(state, Side::Owner, kFullShot);
    // The third argument is the number of discs lying in a goal. Two of them hold the turn for 1
    // second on this clock, so 0.75 is too early and the further 0.25 is just enough.
    EndTurn(state, kNoGoal, 2);
    EXPECT_EQ(state.stage, Stage::Placing);
    EXPECT_EQ(CheckShot(state, Side::Other, kFullShot), IntentCheck::NotNow);
    AdvanceClocks(state, 0.75f);
    EXPECT_EQ(state.stage, Stage::Placing);
    EXPECT_FALSE(state.turnClockRunning);
    AdvanceClocks(state, 0.25f);
    EXPECT_EQ(state.stage, Stage::Ready);
    EXPECT_TRUE(state.turnClockRunning);
    // The wait is not charged to the next player: the turn clock starts from 0, while the match
    // clock has counted the full second.
    EXPECT_EQ(state.TimeCount_Turn, 0);
    EXPECT_FLOAT_EQ(state.TimeCount_Game, 1);
    EXPECT_EQ(CheckShot(state, Side::Other, kFullShot), IntentCheck::Legal);

    TakeShot(state, Side::Other, kFullShot);
    EndTurn(state, GoalFor(Side::Other), 3);
    EXPECT_EQ(state.stage, Stage::Ready);
}

// The clock running out while discs leave a goal ends the match once the next turn starts.
TEST(SoccerMatch, TimeUpWhileDiscsLeaveAGoalEndsWhenTheTurnStarts) {
    MatchState state = StartedMatch(GAME_TYPE::KICKOFF, {.GameTime = 10});
    // Leaves 0.2 seconds of the 10. The turn clock, with its 20 seconds, does not interfere.
    AdvanceClocks(state, 9.8f);
    TakeShot(state, Side::Owner, kFullShot);
    EndTurn(state, GoalFor(Side::Owner), 0);  // 1-0, not counted: no turn changed yet
    TakeShot(state, Side::Other, kFullShot);
    EndTurn(state, kNoGoal, 1);
    // The match clock is now at 10.1, past its end, but one disc holds the turn for 0.5 seconds.
    // After the second step 0.6 have passed, the turn starts and time up is reported. The score is
    // still 0-0, so a shoot-out follows.
    EXPECT_FALSE(AdvanceClocks(state, 0.3f).timeUp);
    const ClockEvents end = AdvanceClocks(state, 0.3f);
    EXPECT_TRUE(end.timeUp);
    EXPECT_EQ(end.finish, FinishOutcome::ShootOutStarted);
}

}  // namespace
}  // namespace SOCCER::test
