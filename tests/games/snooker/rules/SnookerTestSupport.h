#pragma once

#include <initializer_list>
#include <optional>
#include <vector>

#include "games/snooker/rules/SnookerReferee.h"

namespace SNOOKER::test {

inline MatchState Poted(MatchState state, std::initializer_list<int> balls) {
    for (int ball : balls) state.poted[static_cast<std::size_t>(ball)] = true;
    return state;
}

// Player 1 to shoot after a judged break, without ball in hand.
inline MatchState OpenTable(bool online = true) {
    MatchState state = NewMatch(online);
    state.ballsStriked = true;
    state.hasCueInHand = false;
    return state;
}

// Player 1 to shoot with groups assigned.
inline MatchState Groups(bool player1Solids, bool online = true) {
    MatchState state = OpenTable(online);
    state.playersHaveTypes = true;
    state.ownSolids = player1Solids;
    return state;
}

// Player 1 owns the solids and has potted all of them; the pocket call is still due.
inline MatchState SolidsCleared(bool online = true, int calledPocket = 0) {
    MatchState state = Poted(Groups(true, online), {1, 2, 3, 4, 5, 6, 7});
    state.calledPocketID = calledPocket;
    state.calledPocket = !online || calledPocket != 0;
    return state;
}

inline ShotEvents Shot(std::optional<int> firstContact, std::vector<Pot> pots = {},
                       std::vector<int> cushionBalls = {}) {
    ShotEvents events;
    events.firstContact = firstContact;
    events.pots = std::move(pots);
    events.cushionBalls = std::move(cushionBalls);
    return events;
}

}  // namespace SNOOKER::test
