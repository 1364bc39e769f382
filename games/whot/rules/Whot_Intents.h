#pragma once

// The mover's intents (pick, play a card, call a shape), whether one is legal for a seat, what a
// turn that runs out does, and the "shape/special number" text of a state. The server's session
// script checks every intent it receives here before it applies it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "games/whot/rules/Whot_Cards.h"
#include "games/whot/rules/Whot_Rules.h"

namespace Whot_Game {

enum class Whot_IntentKind { Pick, Play, CallShape };

struct Whot_Intent {
    Whot_IntentKind kind = Whot_IntentKind::Pick;
    Whot_CardInfo card{Whot_CardShap::WHOT, kFirstWhotNumber};  // Play: the card, by value
    Whot_CardShap shap = Whot_CardShap::BACK;                   // CallShape: the shape

    static Whot_Intent Pick() { return {}; }
    static Whot_Intent Play(const Whot_CardInfo& card) { return {Whot_IntentKind::Play, card}; }
    static Whot_Intent CallShape(Whot_CardShap shap) {
        return {Whot_IntentKind::CallShape, {Whot_CardShap::WHOT, kFirstWhotNumber}, shap};
    }
};

// Legal only from the active mover of a running game: a pick or a playable card from its hand
// unless a shape is awaited; a shape (one of the five) only when it is awaited.
bool IsLegalIntent(const Whot_TableState& state, int seat, const Whot_Intent& intent);
// The next state, or nullopt for an intent that is not legal.
std::optional<Whot_TableState> ApplyIntent(const Whot_TableState& state, int seat, const Whot_Intent& intent);

// The shape called for a player whose turn runs out: TRIANGLE, SQUARE, CIRCLE or CROSS, never STAR.
Whot_CardShap RandomShap(const Whot_RandomIndex& random);
// A turn that runs out: a random shape when one is awaited, otherwise a pick. The game must be
// running.
Whot_TableState TimeOutMove(const Whot_TableState& state, const Whot_RandomIndex& random);

// "5/20": the called shape's integer and the special number in force.
std::string SpecialText(const Whot_TableState& state);
// Reads a special text; the shape may be any of 0 to 6, the number one of 0, 1, 2, 8, 14, 20.
std::optional<std::pair<Whot_CardShap, std::int32_t>> ReadSpecialText(std::string_view text);

}  // namespace Whot_Game
