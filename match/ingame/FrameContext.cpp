/*
 * Reaches into the match context of a given game through ContextOf, after checking that the game
 * is one of those played here. A null pointer in the context means that the game lacks that
 * feature.
 */
#include "match/ingame/FrameContext.h"

#include <cstdint>
#include <string>

#include "match/contexts/Global_Whot.h"
#include "match/contexts/MatchContext.h"

namespace ingame {

bool IsPlayedGame(GAME_NAME game) {
    for (GAME_NAME g : {GAME_NAME::WHOT, GAME_NAME::LUDO, GAME_NAME::DICE, GAME_NAME::SNOOKER, GAME_NAME::SOCCER})
        if (g == game) return true;
    return false;
}

// Three answers: no value without cups, false for an empty tournament id, true for a filled one.
std::optional<bool> HoldsCup(GAME_NAME game) {
    if (!IsPlayedGame(game)) return std::nullopt;
    const MatchContext context = ContextOf(game);
    if (!context.TOURNAMENT_ID) return std::nullopt;
    return !context.TOURNAMENT_ID->empty();
}

void FollowCup(GAME_NAME game) {
    if (!IsPlayedGame(game)) return;
    // Writes through the pointer, so the flag changes in the game's own state.
    if (bool* follow = ContextOf(game).TOURNAMENT_FOLLOW) *follow = true;
}

void PreparePracticeContext(GAME_NAME game) {
    // Ludo's and Dice's tables seat the chosen count; Whot's user deals every practice game.
    if (game == GAME_NAME::LUDO || game == GAME_NAME::DICE) ContextOf(game).GamePlayers = Global::MaxPlayers;
    if (game == GAME_NAME::WHOT) Whot_Game::Global_Whot::IsDealer = true;
}

}  // namespace ingame
