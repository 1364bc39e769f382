/*
 * Builds and shuffles the deck and converts cards to and from text. BuildDeck gives a fixed order,
 * which ShuffleIntoMarket turns into the market using only the caller's random function. Text
 * holds a shape number, a dash and a card number, with slashes between cards. The readers accept
 * just that form and give none for the whole text if one card fails.
 */
#include "games/whot/rules/Whot_Cards.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace Whot_Game {

namespace {

using enum Whot_CardShap;

// No lower limit is tested, as BuildDeck counts from 1. STAR 8 is in and STAR 10 is not; SQUARE 10
// is in and SQUARE 8 is not.
bool InDeck(Whot_CardShap shap, std::int32_t number) {
    if (number == 6 || number == 9) return false;
    switch (shap) {
        case CIRCLE:
        case TRIANGLE: return true;
        case CROSS:
        case SQUARE: return number != 4 && number != 8 && number != 12;
        case STAR: return number <= 8;
        default: return false;
    }
}

// Plain decimal: digits only, no sign, no leading zero, small enough for a card.
std::optional<std::int32_t> ReadSmallNumber(std::string_view text) {
    // Refusing leading zeros leaves each number one spelling: 0 and 7 pass, 07 doesn't. Three
    // digits reach 999 at most, so from_chars below can't overflow and its result needs no check.
    if (text.empty() || text.size() > 3 || (text.size() > 1 && text.front() == '0')) return std::nullopt;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::int32_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

std::string_view ShapName(Whot_CardShap shap) {
    switch (shap) {
        case TRIANGLE: return "TRIANGLE";
        case SQUARE: return "SQUARE";
        case CIRCLE: return "CIRCLE";
        case CROSS: return "CROSS";
        case STAR: return "STAR";
        case WHOT: return "WHOT";
        case BACK: return "BACK";
    }
    return "BACK";
}

std::optional<Whot_CardShap> ShapFromInt(std::int64_t value) {
    // Compared at 64 bits before the cast, so a huge value can't wrap into a valid shape.
    if (value < 0 || value > static_cast<std::int64_t>(BACK)) return std::nullopt;
    return static_cast<Whot_CardShap>(value);
}

Whot_CardList BuildDeck() {
    static constexpr std::array kShapeOrder{CIRCLE, TRIANGLE, CROSS, SQUARE, STAR};
    Whot_CardList deck;
    for (std::int32_t number = 1; number <= kHighestShapeNumber; ++number) {
        // Number is the outer loop, so all the 1s come first in shape order, then the 2s; at 4
        // only CIRCLE, TRIANGLE and STAR are added. The order matters because the same draws on
        // another order give another market.
        for (Whot_CardShap shap : kShapeOrder) {
            if (InDeck(shap, number)) deck.emplace_back(shap, number);
        }
    }
    for (std::int32_t number = kFirstWhotNumber; number <= kLastWhotNumber; ++number) {
        deck.emplace_back(WHOT, number);
    }
    return deck;
}

Whot_CardList ShuffleIntoMarket(Whot_CardList ordered, const Whot_RandomIndex& random) {
    Whot_CardList market;
    market.reserve(ordered.size());
    while (!ordered.empty()) {
        const std::size_t index = random(ordered.size());
        // An index past the end takes the last card. Erasing keeps the rest in order: draws 1, 1,
        // 0 on A, B, C give B, C, A.
        const auto pick = ordered.begin() + static_cast<std::ptrdiff_t>(std::min(index, ordered.size() - 1));
        market.push_back(*pick);
        ordered.erase(pick);
    }
    return market;
}

std::string CardText(const Whot_CardInfo& card) {
    return std::to_string(static_cast<std::int32_t>(card.GetShap())) + "-" + std::to_string(card.GetNumber());
}

std::string CardListText(const Whot_CardList& cards) {
    std::string text;
    for (const Whot_CardInfo& card : cards) {
        if (!text.empty()) text += '/';
        text += CardText(card);
    }
    return text;
}

std::optional<Whot_CardInfo> ReadCardText(std::string_view text) {
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const auto shapValue = ReadSmallNumber(text.substr(0, dash));
    // A second dash ends up in this part and fails as a non-digit.
    const auto number = ReadSmallNumber(text.substr(dash + 1));
    if (!shapValue || !number) return std::nullopt;
    const auto shap = ShapFromInt(*shapValue);
    if (!shap || !IsValidCard(*shap, *number)) return std::nullopt;
    return Whot_CardInfo(*shap, *number);
}

std::optional<Whot_CardList> ReadCardListText(std::string_view text) {
    Whot_CardList cards;
    if (text.empty()) return cards;
    while (true) {
        const std::size_t slash = text.find('/');
        // Without a slash, npos makes substr take the rest as the last card. A trailing slash
        // leaves an empty piece, which has no dash and so voids the list.
        const auto card = ReadCardText(text.substr(0, slash));
        if (!card) return std::nullopt;
        cards.push_back(*card);
        if (slash == std::string_view::npos) return cards;
        text.remove_prefix(slash + 1);
    }
}

std::optional<std::size_t> FindByValue(const Whot_CardList& cards, const Whot_CardInfo& card) {
    // Among equal cards the first position wins.
    const auto found = std::find(cards.begin(), cards.end(), card);
    if (found == cards.end()) return std::nullopt;
    return static_cast<std::size_t>(found - cards.begin());
}

}  // namespace Whot_Game
