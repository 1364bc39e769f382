/*
 * Pins the stake list, the net prizes and the prize tables to worked amounts. An index into
 * kStakeList is first chosen from a balance, then held within its bounds. NetPrize gives a single
 * winner's amount, DicePlaces and CupPrizes split money over places, and WinAmountsText joins such
 * amounts into text. Literal amounts fix known cases, while loops over kStakeList check rules that
 * must hold at the other stakes too.
 */
#include "match/rules/PrizeRules.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace prize;

TEST(PrizeRules, DefaultStakeNeverAboveThousand) {
    struct Case { double balance; int stake; };
    // The default is the highest stake the balance covers, with 1000 as ceiling and 100 as floor:
    // 999.99 is not rounded up and gives 500, 50000 still gives 1000, and 0 gives 100 although it
    // cannot cover it.
    for (auto c : {Case{50, 100}, Case{0, 100}, Case{100, 100}, Case{740, 500}, Case{999.99, 500},
                   Case{1000, 1000}, Case{2499, 1000}, Case{30000, 1000}, Case{50000, 1000}}) {
        EXPECT_EQ(kStakeList[DefaultStakeIndex(c.balance)], c.stake) << c.balance;
    }
}

TEST(PrizeRules, StakeBoundsKeepTheIndexInsideTheList) {
    EXPECT_EQ(ClampStakeIndex(9, 100), 8);   // plus on 50000
    EXPECT_EQ(ClampStakeIndex(-1, 100), 0);  // minus on 100
    EXPECT_EQ(ClampStakeIndex(0, 500), 2);   // below the player count's lower bound
    EXPECT_EQ(ClampStakeIndex(4, 500), 4);
}

TEST(PrizeRules, NetPrizeForEveryCountAndStake) {
    // Both forms the pages use must agree: the share directly and "2s - 30s/100".
    for (int s : kStakeList) {
        // For two players the house share is 30% of one stake, not of the pot: at 100 that is 200
        // - 30 = 170. For four it is 80% of one stake, so 1000 gives 4000 - 800 = 3200.
        EXPECT_EQ(NetPrize(2, s), 2 * s - (30 * s) / 100) << s;
        EXPECT_EQ(NetPrize(4, s), 4 * s - (80 * s) / 100) << s;
        for (int n : {6, 10, 20}) EXPECT_EQ(NetPrize(n, s), n * s - n * s * 25 / 100) << n << " " << s;
        // Counts without a prize rule, zero and negative ones included, give 0 instead of failing.
        for (int n : {-1, 0, 1, 3, 5}) EXPECT_EQ(NetPrize(n, s), 0) << n;
        EXPECT_EQ(LudoPagePrize(2, s), NetPrize(2, s));
        EXPECT_EQ(LudoPagePrize(4, s), NetPrize(4, s));
    }
    EXPECT_EQ(NetPrize(2, 100), 170);
    EXPECT_EQ(NetPrize(4, 1000), 3200);
    EXPECT_EQ(NetPrize(6, 100), 450);
    EXPECT_EQ(NetPrize(10, 2500), 18750);
    EXPECT_EQ(NetPrize(20, 50000), 750000);
}

TEST(PrizeRules, DicePlaces) {
    struct Case { int players, stake; std::vector<int> places; };
    for (const auto& c : {Case{20, 200, {3000}}, Case{20, 500, {6000, 1500}},
                          Case{20, 5000, {60000, 15000}}, Case{20, 10000, {100000, 30000, 20000}},
                          Case{20, 20000, {200000, 60000, 40000}}, Case{10, 5000, {37500}},
                          Case{10, 10000, {60000, 15000}}, Case{10, 50000, {300000, 75000}},
                          Case{2, 100, {170}}, Case{6, 1000, {4500}}}) {
        EXPECT_EQ(DicePlaces(c.players, c.stake), c.places) << c.players << "x" << c.stake;
    }
    // Every row with paid places pays out three quarters of the pot, as the house share does.
    for (int n : {10, 20})
        for (int s : kStakeList) {
            auto places = DicePlaces(n, s);
            // At 20 players and 500 the pot is 10000, and 6000 + 1500 = 7500. Two players are left
            // out of this loop because they get 170 of 200, which is more than three quarters.
            EXPECT_EQ(std::accumulate(places.begin(), places.end(), 0), n * s * 3 / 4) << n << "x" << s;
        }
}

TEST(PrizeRules, CupPrizeTables) {
    const std::vector<std::pair<int, std::pair<int, int>>> eight{
        {100, {500, 100}},     {200, {1000, 200}},    {500, {2500, 500}},
        {1000, {5000, 1000}},  {2500, {10000, 5000}}, {5000, {20000, 10000}},
        {10000, {40000, 20000}}, {20000, {80000, 40000}}, {50000, {200000, 100000}}};
    for (auto [stake, pair] : eight) {
        EXPECT_EQ(CupPrizes(Cup::Snooker, stake), pair) << stake;
        EXPECT_EQ(CupPrizes(Cup::Soccer, stake), pair) << stake;
    }
    EXPECT_EQ(CupPrizes(Cup::Ludo, 100), std::pair(1000, 200));
    EXPECT_EQ(CupPrizes(Cup::Dice, 1000), std::pair(50000, 5000));
    // 300 is not in the stake list, so no table row matches and both places are 0.
    EXPECT_EQ(CupPrizes(Cup::Snooker, 300), std::pair(0, 0));
    EXPECT_EQ(CupPrizes(Cup::Ludo, 300), std::pair(0, 0));
    // No cup pays more than its entrants bring in.
    for (auto cup : {Cup::Snooker, Cup::Soccer, Cup::Ludo, Cup::Dice})
        for (int s : kStakeList) {
            auto [first, second] = CupPrizes(cup, s);
            EXPECT_LE(first + second, CupEntrants(cup) * s);
        }
}

TEST(PrizeRules, WinAmountsText) {
    EXPECT_EQ(WinAmountsText({170}), "170");
    EXPECT_EQ(WinAmountsText(DicePlaces(20, 10000)), "100000/30000/20000");
    auto [first, second] = CupPrizes(Cup::Ludo, 100);
    EXPECT_EQ(WinAmountsText({first, second}), "1000/200");
}
