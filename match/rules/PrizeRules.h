#pragma once
// The money of every staked match: which stakes exist, which one a stake page proposes, what the
// winners take after the house's share, and what a cup pays. The pre-game pages show these
// amounts and the server's settlement pays them, so both sides link this one module.
// All amounts are whole naira; every division drops the remainder.

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace prize {

inline constexpr std::array<int, 9> kStakeList{100, 200, 500, 1000, 2500, 5000, 10000, 20000, 50000};
// A stake page never proposes more than this, however rich the player.
inline constexpr int kDefaultStakeCap = 1000;

bool IsListedStake(int stake);
// Position of `stake` in the stake list, or nullopt.
std::optional<int> StakeIndex(int stake);

// The proposed stake position for a spendable balance: the last listed stake that the balance
// covers and that is at most kDefaultStakeCap; position 0 when none qualifies.
int DefaultStakeIndex(double spendable);
// Keeps a stake position inside [position of minPlace, last position].
int ClampStakeIndex(int index, int minPlace);

// House share in percent by player count: 2 → 15, 4 → 20, 6 and more → 25, others 0 (no prize).
int HouseSharePercent(int players);
// pot − house share; 0 when the player count has no house share.
int NetPrize(int players, int stake);
// Ludo's search and loading pages take 15% for two players and 20% for any other count.
int LudoPagePrize(int players, int stake);

// The amounts a normal Dice match pays, in place order (1, 2 or 3 places).
std::vector<int> DicePlaces(int players, int stake);

enum class Cup { Snooker, Soccer, Ludo, Dice };
inline constexpr int CupEntrants(Cup cup) {
    return cup == Cup::Ludo ? 16 : cup == Cup::Dice ? 80 : 8;
}
// First and second prize of a cup by its entry stake; (0, 0) for a stake outside the list,
// except the Dice cup, whose pair is 50 and 5 times any stake.
std::pair<int, int> CupPrizes(Cup cup, int stake);

// The "WinAmounts" text: amounts in plain decimal digits joined by "/".
std::string WinAmountsText(const std::vector<int>& amounts);

}  // namespace prize
