/*
 * Drives the bracket rules directly, with no server or database: forming the groups, moving
 * winners on, walkovers, the prize places and the deadline. Time is passed in as plain
 * milliseconds, so no test waits. Rounds are counted from 1 for the games and groups from 0; four
 * groups feed two, and those feed the final at rounds[3][0].
 */
#include <gtest/gtest.h>

#include "server/cup/Bracket.h"

namespace server::cup {
namespace {

std::vector<std::string> Ids(int n) {
    std::vector<std::string> ids;
    for (int i = 0; i < n; ++i) ids.push_back("p" + std::to_string(i));
    return ids;
}

TEST(BracketTest, RoundOneTakesAQuarterOfTheEntrantsPerGroupAndLaterGroupsWaitForWinners) {
    for (int entrants : {8, 16, 80}) {
        Bracket b = FormBracket("C", "DICE", 100, Ids(entrants));
        ASSERT_EQ(b.rounds[1].size(), 4u);
        EXPECT_EQ(b.rounds[1][3].seats.size(), static_cast<std::size_t>(entrants / 4));
        // Seats are dealt in entrant order, so the last group starts at three quarters of the
        // list: p6 of 8, p12 of 16, p60 of 80.
        EXPECT_EQ(b.rounds[1][3].seats.front(), "p" + std::to_string(3 * entrants / 4));
        EXPECT_EQ(b.rounds[2][1].seats, (std::vector<std::string>{"", ""}));
        EXPECT_FALSE(PlayableMembers(b.rounds[2][0]));
        EXPECT_TRUE(PlayableMembers(b.rounds[1][0]));
    }
}

TEST(BracketTest, WinnersMoveOnAndOnlyMembersOfAnOpenGroupCanWinIt) {
    Bracket b = FormBracket("C", "SNOOKER", 100, Ids(8));
    EXPECT_FALSE(RecordWinner(b, 1, 0, "p2"));  // not in the group
    EXPECT_FALSE(RecordWinner(b, 2, 0, "p0"));  // group not yet filled
    EXPECT_TRUE(RecordWinner(b, 1, 0, "p1"));
    EXPECT_FALSE(RecordWinner(b, 1, 0, "p0"));  // already decided
    EXPECT_TRUE(RecordWinner(b, 1, 1, "p2"));
    // The winner of group g moves to group g / 2 of the next round, at seat g % 2, so groups 0 and
    // 1 fill the two seats here.
    EXPECT_EQ(b.rounds[2][0].seats, (std::vector<std::string>{"p1", "p2"}));
    // The members may be given in any order; the result is the pair of round and group.
    EXPECT_EQ(PlayableGroupOf(b, {"p2", "p1"}), std::make_pair(2, 0));
    EXPECT_FALSE(FinalPlaces(b));
}

TEST(BracketTest, AGroupLeftWithOnePlayerIsAWalkoverAndOneWithNoneHasNoWinner) {
    Bracket b = FormBracket("C", "SNOOKER", 100, Ids(8));
    ASSERT_TRUE(RecordWinner(b, 1, 0, kNoPlayer));
    ASSERT_TRUE(RecordWinner(b, 1, 1, "p3"));
    EXPECT_EQ(b.rounds[2][0].winner, "p3");  // decided without a game
    EXPECT_EQ(b.rounds[3][0].seats[0], "p3");
    ASSERT_TRUE(RecordWinner(b, 1, 2, kNoPlayer));
    ASSERT_TRUE(RecordWinner(b, 1, 3, kNoPlayer));
    // Both seats hold kNoPlayer, so this group passes kNoPlayer on to the final, where p3 is then
    // alone and wins. The last RecordWinner call thus settles two rounds.
    EXPECT_EQ(b.rounds[2][1].winner, kNoPlayer);
    EXPECT_EQ(b.rounds[3][0].winner, "p3");
    EXPECT_EQ(FinalPlaces(b), (std::vector<PrizePlace>{{"p3", 1}}));
}

TEST(BracketTest, AFinalWithoutAWinnerGivesEachFinalistTheSecondPlace) {
    Bracket b = FormBracket("C", "SNOOKER", 100, Ids(8));
    for (auto [g, winner] : std::vector<std::pair<int, std::string>>{{0, "p0"}, {1, "p2"}, {2, "p4"}, {3, "p6"}})
        ASSERT_TRUE(RecordWinner(b, 1, g, winner));
    ASSERT_TRUE(RecordWinner(b, 2, 0, "p2"));
    ASSERT_TRUE(RecordWinner(b, 2, 1, "p4"));
    ASSERT_TRUE(RecordWinner(b, 3, 0, kNoPlayer));
    // Nobody takes place 1, and both finalists share place 2.
    EXPECT_EQ(FinalPlaces(b), (std::vector<PrizePlace>{{"p2", 2}, {"p4", 2}}));
}

TEST(BracketTest, AnOverdueGroupGoesToItsFirstComerOrToNobody) {
    Bracket b = FormBracket("C", "LUDO", 100, Ids(16));
    CallFilledGroups(b, 1000);
    EXPECT_EQ(b.rounds[1][2].calledMs, 1000);
    EXPECT_EQ(b.rounds[2][0].calledMs, 0);  // its seats wait for winners
    EXPECT_FALSE(MarkCame(b.rounds[1][0], "p4"));  // not a member
    // Of 16 entrants, group 0 holds p0 to p3. p3 comes before p1, and arrival, not seat order,
    // later makes it the winner.
    EXPECT_TRUE(MarkCame(b.rounds[1][0], "p3"));
    EXPECT_TRUE(MarkCame(b.rounds[1][0], "p1"));
    EXPECT_FALSE(MarkCame(b.rounds[1][0], "p3"));
    EXPECT_TRUE(OverdueGroups(b, 1999, 1000).empty());
    // Called at 1000 with a limit of 1000, a group is overdue from 2000 on, the limit itself
    // included. Having members present does not take group 0 off the list.
    EXPECT_EQ(OverdueGroups(b, 2000, 1000).size(), 4u);

    ASSERT_TRUE(DecideByArrival(b, 1, 0));
    ASSERT_TRUE(DecideByArrival(b, 1, 1));
    EXPECT_EQ(b.rounds[1][0].winner, "p3");
    EXPECT_EQ(b.rounds[1][1].winner, kNoPlayer);
    // The round-2 group left with one player is decided at once; it was never called.
    EXPECT_EQ(b.rounds[2][0].winner, "p3");
    EXPECT_EQ(b.rounds[2][0].calledMs, 0);
    ASSERT_TRUE(RecordWinner(b, 1, 2, "p8"));
    ASSERT_TRUE(RecordWinner(b, 1, 3, "p12"));
    CallFilledGroups(b, 5000);
    EXPECT_EQ(b.rounds[2][1].calledMs, 5000);
    // The round 1 groups called at 1000 are decided by now, so they are no longer listed however
    // old their call is.
    EXPECT_EQ(OverdueGroups(b, 5999, 1000).size(), 0u);
    EXPECT_EQ(OverdueGroups(b, 6000, 1000), (std::vector<std::pair<int, int>>{{2, 1}}));
}

}  // namespace
}  // namespace server::cup
