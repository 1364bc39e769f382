/*
 * Lets an intent reach the rules only through a legality check, and turns the called shape and
 * special number into text and back. ApplyIntent runs the check itself before it calls the
 * matching rule function, so its caller gets either a complete next state or nullopt. TimeOutMove
 * makes no such check and acts for whoever is the mover.
 */
#include "games/whot/rules/Whot_Intents.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace Whot_Game {

namespace {

using enum Whot_CardShap;

bool IsCallableShap(Whot_CardShap shap) {
    return shap == TRIANGLE || shap == SQUARE || shap == CIRCLE || shap == CROSS || shap == STAR;
}

std::optional<std::int32_t> ReadInt(std::string_view text) {
    std::int32_t value = 0;
    // A value that overflows gives an error, and trailing characters leave `end` short of the
    // text's end. A minus sign is read, so the range is left to the caller: "-1" becomes -1 and
    // then fails as a shape.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

bool IsLegalIntent(const Whot_TableState& state, int seat, const Whot_Intent& intent) {
    if (!IsActiveMover(state, seat)) return false;
    switch (intent.kind) {
        case Whot_IntentKind::Pick: return !state.isPrepareSymbol;
        case Whot_IntentKind::Play: {
            if (state.isPrepareSymbol) return false;
            const auto& hand = state.seats[static_cast<std::size_t>(seat)].playerCardList;
            // Equal cards are interchangeable, so finding one by value is enough.
            return FindByValue(hand, intent.card).has_value() && CardMatches(state, intent.card);
        }
        case Whot_IntentKind::CallShape: return state.isPrepareSymbol && IsCallableShap(intent.shap);
    }
    return false;
}

std::optional<Whot_TableState> ApplyIntent(const Whot_TableState& state, int seat, const Whot_Intent& intent) {
    if (!IsLegalIntent(state, seat, intent)) return std::nullopt;
    switch (intent.kind) {
        case Whot_IntentKind::Pick: return PickCard(state);
        case Whot_IntentKind::Play: {
            const auto& hand = state.seats[static_cast<std::size_t>(seat)].playerCardList;
            // The legality check has found the card in this same hand, so the optional has a
            // value.
            return PlayCard(state, *FindByValue(hand, intent.card));
        }
        case Whot_IntentKind::CallShape: return PlaySymbol(state, intent.shap);
    }
    return std::nullopt;
}

Whot_CardShap RandomShap(const Whot_RandomIndex& random) {
    static constexpr std::array kShapes{TRIANGLE, SQUARE, CIRCLE, CROSS};
    // Caps a source that returns the bound or more at the last entry, CROSS.
    return kShapes[std::min(random(kShapes.size()), kShapes.size() - 1)];
}

Whot_TableState TimeOutMove(const Whot_TableState& state, const Whot_RandomIndex& random) {
    return state.isPrepareSymbol ? PlaySymbol(state, RandomShap(random)) : PickCard(state);
}

std::string SpecialText(const Whot_TableState& state) {
    return std::to_string(static_cast<std::int32_t>(state.specialSymbol)) + "/" +
           std::to_string(state.specialNumber);
}

std::optional<std::pair<Whot_CardShap, std::int32_t>> ReadSpecialText(std::string_view text) {
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const auto shapValue = ReadInt(text.substr(0, slash));
    // A second slash ends up in this part: "5/20/1" leaves "20/1", which ReadInt rejects.
    const auto number = ReadInt(text.substr(slash + 1));
    if (!shapValue || !number) return std::nullopt;
    const auto shap = ShapFromInt(*shapValue);
    const std::int32_t n = *number;
    // Shape and number are checked apart, since mixed pairs are real states: "6/20" while a shape
    // is awaited, "3/0" after a pick under a called CROSS.
    const bool knownNumber = n == kSpecialNone || n == kSpecialHoldOn || n == kSpecialPickTwo ||
                             n == kSpecialSuspension || n == kSpecialGeneralMarket || n == kSpecialWhot;
    if (!shap || !knownNumber) return std::nullopt;
    return std::pair{*shap, n};
}

}  // namespace Whot_Game
