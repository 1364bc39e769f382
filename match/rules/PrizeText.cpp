/*
 * Works out the amounts a pre-game page shows and formats them. PageAmounts first asks IsCup
 * whether the player count is the game's cup size, then takes the cup pair or the normal prize
 * from the prize rules. PrizeTexts builds on that list and repeats the IsCup test to choose the
 * layout.
 */
#include "match/rules/PrizeText.h"

#include "match/rules/PrizeRules.h"

namespace prize {
namespace {

Cup CupOf(Game game) {
    switch (game) {
        case Game::Ludo: return Cup::Ludo;
        case Game::Dice: return Cup::Dice;
        case Game::Soccer: return Cup::Soccer;
        case Game::Snooker:
        // CupSize answers 0 for Whot before it asks here, so this value never makes Whot a cup.
        case Game::Whot: return Cup::Snooker;
    }
    return Cup::Snooker;
}

// Without the zero check, a player count of 0 would count as a cup for Whot.
bool IsCup(Game game, int players) { return CupSize(game) != 0 && players == CupSize(game); }

}  // namespace

int CupSize(Game game) { return game == Game::Whot ? 0 : CupEntrants(CupOf(game)); }

std::vector<int> PageAmounts(Game game, Page page, int players, int stake) {
    if (IsCup(game, players)) {
        auto [first, second] = CupPrizes(CupOf(game), stake);
        return {first, second};
    }
    switch (game) {
        case Game::Dice: return DicePlaces(players, stake);
        case Game::Ludo:
        case Game::Snooker:
            // Their search and versus pages take 15% of two and 20% of any other count.
            if (page != Page::Stake) return {LudoPagePrize(players, stake)};
            return {NetPrize(players, stake)};
        case Game::Whot:
        case Game::Soccer: return {NetPrize(players, stake)};
    }
    return {};
}

std::string Naira(int amount) { return "₦" + std::to_string(amount); }

std::vector<std::string> PrizeTexts(Game game, Page page, int players, int stake) {
    const std::vector<int> amounts = PageAmounts(game, page, players, stake);
    // The same test made PageAmounts return exactly two amounts, which the two indexes below rely
    // on.
    if (IsCup(game, players)) {
        const std::string first = std::to_string(amounts[0]), second = std::to_string(amounts[1]);
        if (game == Game::Dice && page == Page::Stake) return {first, second};
        if (game == Game::Dice) return {"1st-" + first, "2nd-" + second};
        return {"1st ₦" + first + "\n2nd ₦" + second};
    }
    std::vector<std::string> texts;
    for (int amount : amounts) texts.push_back(Naira(amount));
    if (game != Game::Dice || page == Page::Stake) return texts;
    std::string joined;
    // The separator goes only between places: 20 Dice players at 500 give "₦6000\n₦1500" in one
    // text.
    for (const std::string& text : texts) joined += (joined.empty() ? "" : "\n") + text;
    return {joined};
}

}  // namespace prize
