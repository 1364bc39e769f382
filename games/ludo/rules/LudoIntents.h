#pragma once

// The three things a player may ask for on its turn (roll, move a seed by one of the roll's
// values, hand the turn on), whether the rules allow it now, and the state that follows.
// The server accepts an intent only when CheckIntent says Legal for the sender's seat;
// practice play and the bots go through the same checks.

#include <optional>
#include <utility>

#include "games/ludo/rules/LudoBot.h"
#include "games/ludo/rules/LudoMoves.h"
#include "games/ludo/rules/LudoTurn.h"

namespace LUDO {

enum class IntentKind : std::uint8_t { Roll, Move, EndTurn };

struct Intent {
    IntentKind kind = IntentKind::Roll;
    int seedIndex = 0;                // Move: the seed, 0..3
    int steps = 0;                    // Move: one of the roll's values
    std::optional<int> fromPosition;  // Move: the seed's route index as the sender saw it

    static Intent RollDice() { return {IntentKind::Roll, 0, 0, std::nullopt}; }
    static Intent MoveSeed(int seed, int value, std::optional<int> from = std::nullopt) {
        return {IntentKind::Move, seed, value, from};
    }
    static Intent TurnOver() { return {IntentKind::EndTurn, 0, 0, std::nullopt}; }
};

enum class IntentCheck : std::uint8_t {
    Legal,
    GameOver,          // the game has a winner
    NotYourTurn,       // the sender is not the current player (or no such seat)
    AlreadyRolled,     // a second roll in one turn
    NotRolled,         // a move or turn-over before the roll
    NoSuchSeed,        // seed number outside 0..3
    ValueNotRolled,    // the value is not among the roll's values still to be used
    SeedCannotMove,    // the seed may not use the value
    PositionMismatch,  // the sender saw the seed elsewhere
    MovesLeft,         // a turn-over while a value left still fits a seed
};

const char* ToString(IntentCheck check);

IntentCheck CheckIntent(const GameState& state, int playerIndex, const Intent& intent);

// A legal intent of the current player applied: a roll draws its two dice from `dice`
// (1..maxFace each), a move walks the seed, a turn-over names the next player.
struct Transition {
    GameState state;
    std::optional<std::pair<int, int>> roll;
    std::optional<MoveEvent> move;
};

// Throws std::logic_error when the intent is not legal for the current player.
Transition ApplyIntent(const GameState& state, const Intent& intent, const RandomSource& dice,
                       int maxFace = kDieFaces);

// What a player who is not tapping does next: roll when it has yet to, else the move of the
// choice rule, else hand the turn on. Bots roll 1..6, the user's timed-out turn 1..kAutoRollMaxFace.
Intent AutomaticIntent(const GameState& state);

}  // namespace LUDO
