/*
 * Checks the penalty shoot-out, first through whole matches and then on the ShootOut record alone.
 * Kicks alternate, beginning with the owner, and a winner is looked for after three each, then
 * after every further pair. The record is fed running goal totals, and each result is read from
 * whether the total rose.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/soccer/rules/SoccerMatch.h"
#include "tests/games/soccer/rules/SoccerTestSupport.h"

namespace SOCCER {
namespace {

using test::Kick;
using test::StartedMatch;

struct Case {
    const char* name;
    std::string kicks;  // in order O1, X1, O2, X2, ...: 's' scored, 'm' missed
    int decidedAfter;   // kicks until the shoot-out is decided
    Side winner;
    int ownerGoals, otherGoals;
};

TEST(SoccerShootOut, ThreeKicksEachThenSuddenDeath) {
    // A lead that can no longer be caught does not end the shoot-out early: in the first case it
    // is 3-0 after five kicks and the sixth is still played. In the last one, 3-3 becomes 4-4
    // after ten kicks, and only the twelfth decides it at 4-5.
    const Case cases[] = {
        {"3-0 still waits for the third kick of the other side", "smsmsm", 6, Side::Owner, 3, 0},
        {"1-2 after three each", "msssmm", 6, Side::Other, 1, 2},
        {"level after three, the owner scores the fourth and the other misses", "ssmmss" "sm", 8, Side::Owner, 3, 2},
        {"level after three, the owner misses and the other scores", "mmmmmm" "ms", 8, Side::Other, 0, 1},
        {"sudden death goes on while the pair is level", "ssssss" "mmss" "ms", 12, Side::Other, 4, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchState state = StartedMatch(GAME_TYPE::PENALTY);
        int played = 0;
        for (const char kick : c.kicks) {
            // Read before the kick, because Kick passes the turn on.
            const Side kicker = state.turn;
            const TurnEnd end = Kick(state, kick == 's');
            ++played;
            if (kick == 's') {
                EXPECT_EQ(end.goal, GoalCall::Counted);
                EXPECT_EQ(end.scorer, kicker);
            }
            if (played < c.decidedAfter) {
                // Stops the test here if the match ended early, as further kicks would be played
                // on a finished match.
                ASSERT_EQ(end.finish, std::nullopt) << "after kick " << played;
                EXPECT_EQ(state.turn, Opposite(kicker));
                EXPECT_EQ(state.stage, Stage::KeeperPlacing);
            } else {
                EXPECT_EQ(end.finish, FinishOutcome::Won);
            }
        }
        EXPECT_EQ(played, c.decidedAfter);
        EXPECT_EQ(state.stage, Stage::Finished);
        EXPECT_EQ(state.winner, c.winner);
        EXPECT_EQ(Goals(state, Side::Owner), c.ownerGoals);
        EXPECT_EQ(Goals(state, Side::Other), c.otherGoals);
    }
}

TEST(SoccerShootOut, TheFirstKickCountsAndHistoriesRecordTotals) {
    MatchState state = StartedMatch(GAME_TYPE::PENALTY);
    Kick(state, true);   // O1
    Kick(state, false);  // X1
    Kick(state, false);  // O2
    // The entries are totals after each kick, so a goal followed by a miss is 1, 1 and not 1, 0.
    EXPECT_EQ(state.shootOut.History(Side::Owner), (std::vector<int>{1, 1}));
    EXPECT_EQ(state.shootOut.History(Side::Other), (std::vector<int>{0}));
    // Before sudden death the list is filled up to three entries with NotTaken.
    EXPECT_EQ(state.shootOut.ShownKicks(Side::Owner),
              (std::vector<KickResult>{KickResult::Scored, KickResult::Missed, KickResult::NotTaken}));
    EXPECT_EQ(state.shootOut.ResultOf(Side::Other, 1), KickResult::NotTaken);
}

TEST(SoccerShootOut, SuddenDeathShowsOnlyTheLatestPair) {
    ShootOut shootOut;
    for (int kick = 0; kick < 3; ++kick) {
        // The totals run 1, 2, 2 for both sides: two goals, then a miss. Six kicks end level at
        // 2-2, which is not yet sudden death; that begins when the fourth kick is recorded.
        shootOut.RecordKick(Side::Owner, kick < 2 ? kick + 1 : 2);
        shootOut.RecordKick(Side::Other, kick < 2 ? kick + 1 : 2);
    }
    EXPECT_FALSE(shootOut.Decided());
    EXPECT_FALSE(shootOut.InSuddenDeath());
    shootOut.RecordKick(Side::Owner, 3);
    EXPECT_TRUE(shootOut.InSuddenDeath());
    EXPECT_FALSE(shootOut.Decided());
    EXPECT_EQ(shootOut.ShownKicks(Side::Owner), (std::vector<KickResult>{KickResult::Scored}));
    // The owner's fourth kick opens a new pair, so the other side's earlier results vanish from
    // the list before it has answered.
    EXPECT_EQ(shootOut.ShownKicks(Side::Other), (std::vector<KickResult>{KickResult::NotTaken}));
    // The total stays at 2, which makes this kick a miss. The pair is complete at 3-2, and the
    // shoot-out is decided.
    shootOut.RecordKick(Side::Other, 2);
    EXPECT_TRUE(shootOut.Decided());
    EXPECT_EQ(shootOut.ShownKicks(Side::Other), (std::vector<KickResult>{KickResult::Missed}));
}

}  // namespace
}  // namespace SOCCER
