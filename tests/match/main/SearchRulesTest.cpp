/*
 * Checks the pure rules behind the opponent search: the layout of the match data, the order of the
 * seats, which of two devices breaks, and the goals and time for a stake. The last test follows
 * the lobby's balance as it counts up. Nothing here needs a scene or a backend, as each rule is
 * called with plain values.
 */
#include "match/main/SearchRules.h"
#include "match/main/SoccerLobby.h"

#include <gtest/gtest.h>

using namespace match_main;

namespace {
// Collects the keys in the order in which the object iterates, because comparing two objects by
// value would not show which key comes first.
std::vector<std::string> Keys(const protocol::Json& data) {
    std::vector<std::string> keys;
    for (auto it = data.begin(); it != data.end(); ++it) keys.push_back(it.key());
    return keys;
}
}  // namespace

// The three orders hold the same seven keys and differ in where EndCondition stands: second, third
// or fourth.
TEST(SearchRules, MatchDataKeepsEachSendersKeyOrder) {
    using K = std::vector<std::string>;
    const MatchDataValues v{100, "170", 2, "", 0, 0, "WHOT"};
    EXPECT_EQ(Keys(MatchData(KeyOrder::BetEndWin, v)),
              (K{"BetAmount", "EndCondition", "WinAmounts", "TournamentID", "Round", "Group", "GameName"}));
    EXPECT_EQ(Keys(MatchData(KeyOrder::BetWinEnd, v)),
              (K{"BetAmount", "WinAmounts", "EndCondition", "TournamentID", "Round", "Group", "GameName"}));
    EXPECT_EQ(Keys(MatchData(KeyOrder::BetWinTournament, v)),
              (K{"BetAmount", "WinAmounts", "TournamentID", "EndCondition", "Round", "Group", "GameName"}));
    const auto data = MatchData(KeyOrder::BetEndWin, v);
    EXPECT_EQ(data["BetAmount"], 100);
    EXPECT_EQ(data["WinAmounts"], "170");
    EXPECT_EQ(data["GameName"], "WHOT");
}

// The lists belong together by index, so they have to move as one: peer 1 sits at index 1 with ID
// "a", and both end up at index 0.
TEST(SearchRules, OrderListsSortsAllThreeByPeerId) {
    Seats seats{{"", "", "", ""}, {"c", "a", "d", "b"}, {3, 1, 4, 2}};
    OrderLists(seats);
    EXPECT_EQ(seats.peers, (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(seats.ids, (std::vector<std::string>{"a", "b", "c", "d"}));
}

// An odd last digit leaves the break with the lowest ID, as with 7 and B (11); an even one, 8 or
// 0, hands it to the other player. The digits before it do not matter.
TEST(SearchRules, OnlyTheLastHexDigitDecidesTheBreakerAndBothDevicesAgree) {
    struct Case { const char* matchId; bool lowestBreaks; };
    const Case cases[] = {{"m-3f7", true}, {"m-3f8", false}, {"m-0a0", false}, {"m-00B", true},
                          {"ab", true},     // too short: no inversion
                          {"m-xyz", true}};  // not hexadecimal: no inversion
    const std::vector<std::string> order{"low", "high"};
    for (const Case& c : cases) {
        EXPECT_EQ(UserBreaks(c.matchId, order, "low"), c.lowestBreaks) << c.matchId;
        // Both devices work this out alone, so for one match ID the two answers must be opposite;
        // otherwise both or neither would break.
        EXPECT_NE(UserBreaks(c.matchId, order, "low"), UserBreaks(c.matchId, order, "high")) << c.matchId;
    }
}

TEST(SearchRules, GoalsAndTimeBySoccerStake) {
    struct Case { int stake, goals, seconds; };
    for (const Case& c : {Case{100, 1, 180}, Case{500, 1, 180}, Case{1000, 2, 300}, Case{5000, 2, 300}, Case{10000, 3, 300}})
        EXPECT_EQ(GoalAndTime(c.stake), std::make_pair(c.goals, c.seconds)) << c.stake;
}

TEST(SoccerHeader, BalanceCountsUpByATwentiethAndEndsExactly) {
    double shown = 0;
    int frames = 0;
    // The exact comparison ends only because the last step lands on the target. The frame limit
    // keeps a missing snap from looping forever.
    while (shown != 1000 && frames < 1000) {
        const double before = shown;
        shown = EaseBalance(shown, 1000, 0.01);
        // Each step covers a twentieth of the remaining gap: from 0 the first goes to 50, the next
        // to 97.5. The final step closes the whole gap and is left out of this check. With a
        // tolerance of 0.01 the count takes roughly 225 frames.
        if (shown != 1000) {
            EXPECT_NEAR(shown - before, (1000 - before) / 20, 1e-9);
        }
        ++frames;
    }
    EXPECT_EQ(shown, 1000);
    EXPECT_GT(frames, 20);
    EXPECT_EQ(EaseBalance(5, 5.0005, 0.001), 5.0005);  // the coins' last step snaps
}
