/*
 * Guards and applies what a player asks for in its turn. CheckIntent only reads the state and
 * names the first rule that is broken; ApplyIntent runs the same check, then hands the work to
 * Roll, MakeMove or EndTurn and returns a new state beside the dice or the move event.
 * AutomaticIntent produces an intent for a player who is not tapping, and that intent is applied
 * by the same route.
 */
#include "games/ludo/rules/LudoIntents.h"

#include <algorithm>
#include <stdexcept>

namespace LUDO {

namespace {

IntentCheck CheckMove(const GameState& state, int playerIndex, const Intent& intent) {
    if (state.phase != TurnPhase::Rolled) return IntentCheck::NotRolled;
    const SeedRef ref{playerIndex, intent.seedIndex};
    // This has to come before SeedAt and CheckIfCanMove below, which throw std::out_of_range for a
    // seed that does not exist.
    if (!IsValidSeed(state, ref)) return IntentCheck::NoSuchSeed;
    const auto& values = state.Steps_List;
    if (std::find(values.begin(), values.end(), intent.steps) == values.end()) {
        return IntentCheck::ValueNotRolled;
    }
    // An intent without fromPosition skips this test. With it, a move sent for a seed seen at 10
    // is refused if the seed has since gone back to the yard.
    if (intent.fromPosition && *intent.fromPosition != SeedAt(state, ref).currentPosition) {
        return IntentCheck::PositionMismatch;
    }
    if (!CheckIfCanMove(state, ref, intent.steps)) return IntentCheck::SeedCannotMove;
    return IntentCheck::Legal;
}

}  // namespace

const char* ToString(IntentCheck check) {
    switch (check) {
        case IntentCheck::Legal: return "legal";
        case IntentCheck::GameOver: return "game over";
        case IntentCheck::NotYourTurn: return "not your turn";
        case IntentCheck::AlreadyRolled: return "already rolled";
        case IntentCheck::NotRolled: return "not rolled";
        case IntentCheck::NoSuchSeed: return "no such seed";
        case IntentCheck::ValueNotRolled: return "value not rolled";
        case IntentCheck::SeedCannotMove: return "seed cannot move";
        case IntentCheck::PositionMismatch: return "position mismatch";
        case IntentCheck::MovesLeft: return "moves left";
    }
    return "unknown";
}

IntentCheck CheckIntent(const GameState& state, int playerIndex, const Intent& intent) {
    // A finished game is reported first, so even the player whose turn it was gets GameOver.
    if (state.phase == TurnPhase::Finished) return IntentCheck::GameOver;
    if (playerIndex != state.currentPlayerIndex) return IntentCheck::NotYourTurn;
    switch (intent.kind) {
        case IntentKind::Roll:
            return state.phase == TurnPhase::WaitingForRoll ? IntentCheck::Legal
                                                            : IntentCheck::AlreadyRolled;
        case IntentKind::Move:
            return CheckMove(state, playerIndex, intent);
        case IntentKind::EndTurn:
            if (state.phase != TurnPhase::Rolled) return IntentCheck::NotRolled;
            // Passing is refused while any remaining value fits a seed, so a player cannot decline
            // a playable move.
            return TurnMustEnd(state) ? IntentCheck::Legal : IntentCheck::MovesLeft;
    }
    return IntentCheck::NotYourTurn;
}

Transition ApplyIntent(const GameState& state, const Intent& intent, const RandomSource& dice,
                       int maxFace) {
    // The check runs for the current player, so the sender's seat is not tested here; a caller
    // with a sender must call CheckIntent with that seat first.
    const IntentCheck check = CheckIntent(state, state.currentPlayerIndex, intent);
    if (check != IntentCheck::Legal) throw std::logic_error(ToString(check));
    switch (intent.kind) {
        case IntentKind::Roll: {
            const auto roll = DrawRoll(dice, maxFace);
            return {Roll(state, roll.first, roll.second), roll, std::nullopt};
        }
        case IntentKind::Move: {
            MoveResult moved = MakeMove(state, intent.seedIndex, intent.steps);
            return {std::move(moved.state), std::nullopt, moved.event};
        }
        case IntentKind::EndTurn:
            return {EndTurn(state), std::nullopt, std::nullopt};
    }
    throw std::logic_error("intent kind");
}

Intent AutomaticIntent(const GameState& state) {
    if (state.phase == TurnPhase::WaitingForRoll) return Intent::RollDice();
    // An empty choice means no value left fits a seed, which is when CheckIntent allows the
    // turn-over. In a finished game the choice is empty too, and the resulting turn-over is
    // answered with GameOver.
    if (const auto choice = ChooseMove(state)) return Intent::MoveSeed(choice->seedIndex, choice->steps);
    return Intent::TurnOver();
}

}  // namespace LUDO
