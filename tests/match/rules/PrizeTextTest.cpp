/*
 * Checks the prize texts shown for a game, page, player count and stake, and the plain amounts
 * behind them. PrizeTexts yields display strings, while PageAmounts yields numbers that
 * WinAmountsText joins with slashes. The amounts follow the same rules as the net prizes, dice
 * places and cup tables.
 */
#include "match/rules/PrizeText.h"

#include <gtest/gtest.h>

#include "match/rules/PrizeRules.h"

using namespace prize;

TEST(PrizeText, EveryPageOfEveryGame) {
    using Texts = std::vector<std::string>;
    struct Case { Game game; Page page; int players; int stake; Texts texts; };
    // The layout depends on the page as well as the game. Dice for 20 at the stake page gives one
    // string per place, while its loading and search pages put the places in one string split by
    // line breaks. The 80-player dice rows carry no currency sign.
    const Case cases[] = {
        {Game::Whot, Page::Stake, 2, 100, {"₦170"}},
        {Game::Whot, Page::Loading, 6, 100, {"₦450"}},
        {Game::Whot, Page::Search, 3, 100, {"₦0"}},
        {Game::Ludo, Page::Stake, 16, 100, {"1st ₦1000\n2nd ₦200"}},
        {Game::Ludo, Page::Search, 4, 1000, {"₦3200"}},
        {Game::Dice, Page::Stake, 20, 500, {"₦6000", "₦1500"}},
        {Game::Dice, Page::Stake, 20, 200, {"₦3000"}},
        {Game::Dice, Page::Stake, 80, 1000, {"50000", "5000"}},
        {Game::Dice, Page::Search, 80, 100, {"1st-5000", "2nd-500"}},
        {Game::Dice, Page::Loading, 10, 10000, {"₦60000\n₦15000"}},
        {Game::Dice, Page::Search, 20, 20000, {"₦200000\n₦60000\n₦40000"}},
        {Game::Snooker, Page::Search, 8, 2500, {"1st ₦10000\n2nd ₦5000"}},
        {Game::Snooker, Page::Loading, 2, 100, {"₦170"}},
        {Game::Soccer, Page::Stake, 8, 300, {"1st ₦0\n2nd ₦0"}},  // an amount outside the list
        {Game::Soccer, Page::Search, 2, 1000, {"₦1700"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrizeTexts(c.game, c.page, c.players, c.stake), c.texts)
            << static_cast<int>(c.game) << " " << c.players << " at " << c.stake;
}

TEST(PrizeText, SearchAmountsAreTheAnnouncedWinAmounts) {
    EXPECT_EQ(WinAmountsText(PageAmounts(Game::Snooker, Page::Search, 8, 2500)), "10000/5000");
    EXPECT_EQ(WinAmountsText(PageAmounts(Game::Ludo, Page::Search, 16, 100)), "1000/200");
    // The pot is 20 * 1000 = 20000, and its three quarters, 15000, are split into 12000 and 3000.
    EXPECT_EQ(WinAmountsText(PageAmounts(Game::Dice, Page::Search, 20, 1000)), "12000/3000");
    EXPECT_EQ(WinAmountsText(PageAmounts(Game::Whot, Page::Search, 2, 100)), "170");
    // A size of 0 marks a game without a cup.
    EXPECT_EQ(CupSize(Game::Whot), 0);
    EXPECT_EQ(CupSize(Game::Dice), 80);
}
