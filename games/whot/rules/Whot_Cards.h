#pragma once

// Whot cards, the practice deck, the shuffle and the two text forms in which cards travel
// between a table and the server. Pure values: no engine types, so the client and the server
// link the same code.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace Whot_Game {

// BACK is no shape at all: no called shape, or a card shown face down. No card has it.
enum class Whot_CardShap : std::int32_t {
    TRIANGLE = 0,
    SQUARE = 1,
    CIRCLE = 2,
    CROSS = 3,
    STAR = 4,
    WHOT = 5,
    BACK = 6,
};

inline constexpr std::int32_t kFirstWhotNumber = 20;
inline constexpr std::int32_t kLastWhotNumber = 23;
inline constexpr std::int32_t kHighestShapeNumber = 14;

// True for the shape and number pairs a card may have: one of the five shapes with 1 to 14, or
// WHOT with 20 to 23. Wider than the deck (a TRIANGLE 6 stands as the card to match in the
// play-off), but it keeps "shape is WHOT exactly when the number is 20 or more".
constexpr bool IsValidCard(Whot_CardShap shap, std::int32_t number) {
    if (shap == Whot_CardShap::WHOT) return number >= kFirstWhotNumber && number <= kLastWhotNumber;
    const auto raw = static_cast<std::int32_t>(shap);
    return raw >= 0 && raw < static_cast<std::int32_t>(Whot_CardShap::WHOT) && number >= 1 &&
           number <= kHighestShapeNumber;
}

// One card, never changed after it is made. Equality is by value; where one given card of a
// list matters (a played card, a follow-up card) the rules work with its index.
class Whot_CardInfo {
public:
    constexpr Whot_CardInfo(Whot_CardShap shap, std::int32_t number) : shap_(shap), number_(number) {}

    constexpr Whot_CardShap GetShap() const { return shap_; }
    constexpr std::int32_t GetNumber() const { return number_; }
    constexpr bool IsWhot() const { return number_ >= kFirstWhotNumber; }

    friend constexpr bool operator==(const Whot_CardInfo&, const Whot_CardInfo&) = default;

private:
    Whot_CardShap shap_;
    std::int32_t number_;
};

// Market: top is the last element. Played pile: newest last. Hand: newest at index 0.
using Whot_CardList = std::vector<Whot_CardInfo>;

// The shape's name as the pop-ups and dialogs use it ("CIRCLE" ...); "WHOT" and "BACK" too.
std::string_view ShapName(Whot_CardShap shap);
// A shape from its integer value (0 to 6), or nullopt.
std::optional<Whot_CardShap> ShapFromInt(std::int64_t value);

// The 53-card deck in its build order: numbers 1 to 14 rising, each in the shape order CIRCLE,
// TRIANGLE, CROSS, SQUARE, STAR where the card exists, then the Whot cards 20 to 23.
Whot_CardList BuildDeck();

// A uniform index in [0, bound) for bound > 0. The server passes a cryptographic source, practice
// the general generator.
using Whot_RandomIndex = std::function<std::size_t(std::size_t bound)>;

template <std::uniform_random_bit_generator G>
Whot_RandomIndex MakeRandomIndex(G& generator) {
    return [&generator](std::size_t bound) {
        return std::uniform_int_distribution<std::size_t>(0, bound - 1)(generator);
    };
}

// Picks a random card of `ordered` until none is left, appending each to the market; the last
// one picked is the market's top.
Whot_CardList ShuffleIntoMarket(Whot_CardList ordered, const Whot_RandomIndex& random);

// "2-14": the shape's integer, "-", the number, in plain decimal.
std::string CardText(const Whot_CardInfo& card);
// Card texts in list order joined by "/"; the empty list is "".
std::string CardListText(const Whot_CardList& cards);

// The readers take only what the writers produce (plain digits, no sign, no leading zero, a
// valid card); anything else rejects the whole text.
std::optional<Whot_CardInfo> ReadCardText(std::string_view text);
std::optional<Whot_CardList> ReadCardListText(std::string_view text);

// Index of the first card equal by value, or nullopt.
std::optional<std::size_t> FindByValue(const Whot_CardList& cards, const Whot_CardInfo& card);

}  // namespace Whot_Game
