#pragma once
// The prize texts of the pre-game pages and the amounts they announce, for every game. The
// pages differ only in which amounts they show and how they join them, so one table decides.

#include <string>
#include <vector>

namespace prize {

enum class Game { Whot, Ludo, Dice, Snooker, Soccer };
enum class Page { Stake, Search, Loading };

// The player count of the game's cup, or 0 when the game has none.
int CupSize(Game game);

// The amounts a page shows for a player count and stake, in place order: a cup's first and
// second prize, Dice's paid places, or one prize. The search page's list is what "WinAmounts"
// announces.
std::vector<int> PageAmounts(Game game, Page page, int players, int stake);

// The texts a page shows, one per text widget of its prize display ("₦170"; "1st ₦500\n2nd
// ₦100"; Dice's places one per widget on the stake page and one per line elsewhere).
std::vector<std::string> PrizeTexts(Game game, Page page, int players, int stake);

// "₦" and the amount in plain decimal digits.
std::string Naira(int amount);

}  // namespace prize
