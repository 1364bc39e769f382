/*
 * Turns stakes and player counts into prize money without keeping any state. Stakes are handled as
 * positions in the ascending kStakeList. Normal matches pay the pot less a percentage through
 * PrizeWithShare, Dice has place tables of its own and otherwise falls back to NetPrize, and cups
 * pay fixed multiples of the stake.
 */
#include "match/rules/PrizeRules.h"

#include <algorithm>
#include <cstdint>

namespace prize {

std::optional<int> StakeIndex(int stake) {
    auto it = std::find(kStakeList.begin(), kStakeList.end(), stake);
    if (it == kStakeList.end()) return std::nullopt;
    return static_cast<int>(it - kStakeList.begin());
}

bool IsListedStake(int stake) { return StakeIndex(stake).has_value(); }

int DefaultStakeIndex(double spendable) {
    int chosen = 0;
    for (int i = 0; i < static_cast<int>(kStakeList.size()); ++i) {
        double amount = kStakeList[i];
        // The list ascends, so the last match is the largest: 700 gives position 2 (500), and
        // 60000 gives position 3 (1000) because of the cap.
        if (amount <= spendable && kStakeList[i] <= kDefaultStakeCap) chosen = i;
    }
    return chosen;
}

int ClampStakeIndex(int index, int minPlace) {
    const int last = static_cast<int>(kStakeList.size()) - 1;
    // An unlisted minPlace leaves the floor at 0. With 500 the floor is 2, so index -1 becomes 2
    // and 12 becomes 8.
    const int lower = StakeIndex(minPlace).value_or(0);
    if (index > last) index = last;
    if (index < lower) index = lower;
    return index;
}

int HouseSharePercent(int players) {
    if (players == 2) return 15;
    if (players == 4) return 20;
    if (players >= 6) return 25;
    return 0;
}

static int PrizeWithShare(int players, int stake, int percent) {
    // Zero percent means no prize, not a free match, so the whole pot must not be returned. Two
    // players at 100 with 15 percent give 200 - 30 = 170.
    if (percent == 0) return 0;
    const int pot = players * stake;
    return pot - pot * percent / 100;
}

int NetPrize(int players, int stake) { return PrizeWithShare(players, stake, HouseSharePercent(players)); }

int LudoPagePrize(int players, int stake) { return PrizeWithShare(players, stake, players == 2 ? 15 : 20); }

std::vector<int> DicePlaces(int players, int stake) {
    // Each table hands out 75 percent of the pot: 20 players at 500 put in 10000 and win 6000 +
    // 1500.
    if (players == 20 && stake >= 500 && stake <= 5000) return {12 * stake, 3 * stake};
    if (players == 10 && stake >= 10000 && stake <= 50000) {
        // The second place is a single-precision product with the fraction dropped.
        return {6 * stake, static_cast<int>(static_cast<float>(stake) * 1.5f)};
    }
    if (players == 20 && stake >= 10000 && stake <= 50000) return {10 * stake, 3 * stake, 2 * stake};
    return {NetPrize(players, stake)};
}

std::pair<int, int> CupPrizes(Cup cup, int stake) {
    // The Dice cup's pair is a plain multiple of any stake; the others are looked up by the
    // listed stake and pay nothing for an amount outside the list.
    if (cup == Cup::Dice) return {50 * stake, 5 * stake};
    if (!IsListedStake(stake)) return {0, 0};
    switch (cup) {
        case Cup::Snooker:
        case Cup::Soccer:
            // Both pairs add up to six stakes: 1000 pays 5000 and 1000, 2500 pays 10000 and 5000.
            return stake <= 1000 ? std::pair{5 * stake, stake} : std::pair{4 * stake, 2 * stake};
        case Cup::Ludo:
            return {10 * stake, 2 * stake};
        case Cup::Dice:
            break;
    }
    return {0, 0};
}

std::string WinAmountsText(const std::vector<int>& amounts) {
    std::string text;
    for (size_t i = 0; i < amounts.size(); ++i) {
        if (i) text += '/';
        text += std::to_string(amounts[i]);
    }
    return text;
}

}  // namespace prize
