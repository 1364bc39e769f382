/*
 * Moves the game from one turn to the next. Roll fills the values that MakeMove then uses up,
 * TurnMustEnd tells when none of them fits, and EndTurn picks who rolls next. EndTurn and
 * RemovePlayer both open a turn through StartTurn, so no dice carry over from the turn before.
 * Each function returns a new state and leaves its argument as it was.
 */
#include "games/ludo/rules/LudoTurn.h"

#include <stdexcept>

#include "games/ludo/rules/LudoMoves.h"
#include "games/ludo/rules/LudoStateDetail.h"

namespace LUDO {

namespace {

bool IsDieValue(int value) { return value >= 1 && value <= kDieFaces; }

void StartTurn(GameState& state, int playerIndex) {
    state.currentPlayerIndex = playerIndex;
    state.phase = TurnPhase::WaitingForRoll;
    state.Steps_List.clear();
    state.nextShotPossible = false;
}

}  // namespace

GameState Roll(const GameState& state, int first, int second) {
    if (state.phase != TurnPhase::WaitingForRoll) throw std::logic_error("not waiting for a roll");
    if (!IsDieValue(first) || !IsDieValue(second)) throw std::invalid_argument("die value");
    GameState next = state;
    next.phase = TurnPhase::Rolled;
    next.Steps_List = {first, second};
    // The flag outlasts the values, which vanish as they are played; GetsExtraTurn needs both the
    // flag and an empty list.
    next.nextShotPossible = first == kLeaveYardValue && second == kLeaveYardValue;
    return next;
}

bool TurnMustEnd(const GameState& state) {
    return state.phase == TurnPhase::Rolled && !HasLegalMove(state);
}

bool GetsExtraTurn(const GameState& state) {
    return state.phase == TurnPhase::Rolled && state.nextShotPossible && state.Steps_List.empty();
}

int NextPlayerInGame(const GameState& state, int playerIndex) {
    const int count = static_cast<int>(state.players.size());
    // From seat 2 of four with seat 3 gone, k = 1 gives 3, which is skipped, and k = 2 gives (2 +
    // 2) % 4 = 0. The last step comes back to the starting seat itself.
    for (int k = 1; k <= count; ++k) {
        const int candidate = (playerIndex + k) % count;
        if (state.players[static_cast<std::size_t>(candidate)].inGame) return candidate;
    }
    return playerIndex;
}

GameState EndTurn(const GameState& state) {
    // Only a finished game is refused here; whether values could still be played is tested by
    // CheckIntent.
    if (state.phase == TurnPhase::Finished) throw std::logic_error("the game is over");
    GameState next = state;
    const int player = GetsExtraTurn(state) ? state.currentPlayerIndex
                                            : NextPlayerInGame(state, state.currentPlayerIndex);
    StartTurn(next, player);
    return next;
}

GameState RemovePlayer(const GameState& state, int playerIndex) {
    if (!IsValidSeat(state, playerIndex)) throw std::out_of_range("player");
    const PlayerState& leaver = state.players[static_cast<std::size_t>(playerIndex)];
    if (!leaver.inGame || state.phase == TurnPhase::Finished) return state;

    GameState next = state;
    PlayerState& player = next.players[static_cast<std::size_t>(playerIndex)];
    // The leaver must be marked before the count and the search below, or it could be counted as
    // present or named as the winner.
    player.inGame = false;
    for (Seed& seed : player.seeds) seed.currentPosition = kYardPosition;

    if (PlayersInGame(next) < 2) {
        detail::Win(next, NextPlayerInGame(next, playerIndex));
    } else if (playerIndex == state.currentPlayerIndex) {
        StartTurn(next, NextPlayerInGame(next, playerIndex));
    }
    return next;
}

}  // namespace LUDO
