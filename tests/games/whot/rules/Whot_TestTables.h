#pragma once

// Small tables for the rules tests: hands in play order, a card to match and a market.

#include <vector>

#include "games/whot/rules/Whot_Rules.h"

namespace Whot_Game::testing {

using enum Whot_CardShap;

// A small market of low cards; its top is the last.
inline Whot_CardList FillerMarket() {
    return {{CIRCLE, 3}, {CIRCLE, 4}, {TRIANGLE, 3}, {TRIANGLE, 4}, {STAR, 3}, {STAR, 4}};
}

inline Whot_TableState Table(std::vector<Whot_CardList> hands, Whot_CardInfo toMatch,
                             Whot_CardList market = FillerMarket()) {
    Whot_TableState state;
    for (auto& hand : hands) state.seats.push_back({std::move(hand), true});
    state.marketCardList = std::move(market);
    state.playedCardList = {toMatch};
    state.playedCard = toMatch;
    return state;
}

}  // namespace Whot_Game::testing
