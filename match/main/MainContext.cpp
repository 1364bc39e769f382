/*
 * Maps a game to references and pointers into its static match context, so that what a page writes
 * through the view lands in the game's own fields.
 */
#include "match/main/MainContext.h"

#include <stdexcept>

#include "match/contexts/Global_Dice.h"
#include "match/contexts/Global_Ludo.h"
#include "match/contexts/Global_Snooker.h"
#include "match/contexts/Global_Soccer.h"
#include "match/contexts/Global_Whot.h"

namespace match_main {
namespace {

template <class C>
MainContext WithCup(GAME_NAME game) {
    // Taking addresses requires each context class to declare these cup fields as static members
    // of exactly these types.
    return {game, C::GameName, C::GameID, C::GamePlayers, C::MatchMessage,
            &C::TOURNAMENT_ID, &C::TOURNAMENT_Round, &C::TOURNAMENT_Group, &C::TOURNAMENT_FOLLOW};
}

}  // namespace

MainContext ContextOf(GAME_NAME game) {
    using Whot_Game::Global_Whot;
    switch (game) {
        case GAME_NAME::WHOT:
            // Five values only: the four cup pointers keep their null default, so test them before
            // use.
            return {game, Global_Whot::GameName, Global_Whot::GameID, Global_Whot::GamePlayers, Global_Whot::MatchMessage};
        case GAME_NAME::LUDO: return WithCup<LUDO::Global_Ludo>(game);
        case GAME_NAME::DICE: return WithCup<DICE::Global_Dice>(game);
        case GAME_NAME::SNOOKER: return WithCup<SNOOKER::Global_Snooker>(game);
        case GAME_NAME::SOCCER: return WithCup<SOCCER::Global_Soccer>(game);
        case GAME_NAME::NONE:
        case GAME_NAME::DRAUGHTS: break;
    }
    throw std::invalid_argument("no match context for this game");
}

}  // namespace match_main
