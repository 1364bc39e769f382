/*
 * Implements the per-game resets and the lookup that turns a GAME_NAME into a view of that game's
 * static context. The templates work on field names the context classes have in common, so a
 * renamed field must change in each context that uses it. ResetMatchContext ignores a game without
 * a context, while ContextOf throws for it.
 */
#include <stdexcept>

#include "match/contexts/Global_Dice.h"
#include "match/contexts/Global_Ludo.h"
#include "match/contexts/Global_Snooker.h"
#include "match/contexts/Global_Soccer.h"
#include "match/contexts/Global_Whot.h"
#include "match/contexts/MatchContext.h"

namespace {

// The cup fields are the same four in every context that has them.
template <class Context>
void ResetCup() {
    Context::TOURNAMENT_ID = "";
    Context::TOURNAMENT_Group = 0;
    Context::TOURNAMENT_Round = 0;
    Context::TOURNAMENT_FOLLOW = false;
}

// GamePlayers goes to 0, not to its initial 2: a hand-off or a practice start sets it.
template <class Context>
void ResetMatch() {
    // GameLevel is not cleared here, so a level set earlier outlives the reset.
    Context::GameID = "";
    Context::GamePlayers = 0;
    Context::TransactionID = "";
}

// The view holds references to static members, so a write through it changes the context itself
// and the view cannot dangle. The cup pointers stay null.
template <class Context>
MatchContext ViewOf(GAME_NAME game) {
    return {game, Context::GameID, Context::GameLevel, Context::GamePlayers, Context::TransactionID, Context::MatchMessage};
}

template <class Context>
MatchContext CupViewOf(GAME_NAME game) {
    // Starts from the plain view and then fills the four pointers, so a caller can test them to
    // learn whether the game has cups.
    MatchContext view = ViewOf<Context>(game);
    view.TOURNAMENT_ID = &Context::TOURNAMENT_ID;
    view.TOURNAMENT_Round = &Context::TOURNAMENT_Round;
    view.TOURNAMENT_Group = &Context::TOURNAMENT_Group;
    view.TOURNAMENT_FOLLOW = &Context::TOURNAMENT_FOLLOW;
    return view;
}

}  // namespace

namespace Whot_Game {
void Global_Whot::Reset() {
    ResetMatch<Global_Whot>();
    OrderPlayerIdList = {};
}
}  // namespace Whot_Game

namespace LUDO {
void Global_Ludo::Reset() {
    ResetMatch<Global_Ludo>();
    OrderPlayerIdList = {};
    ResetCup<Global_Ludo>();
}
}  // namespace LUDO

namespace DICE {
void Global_Dice::Reset() {
    ResetMatch<Global_Dice>();
    Game_Count_Winner = 0;
    ResetCup<Global_Dice>();
}
}  // namespace DICE

namespace SNOOKER {
void Global_Snooker::Reset() {
    ResetMatch<Global_Snooker>();
    ResetCup<Global_Snooker>();
}
}  // namespace SNOOKER

namespace SOCCER {
void Global_Soccer::Reset() {
    ResetMatch<Global_Soccer>();
    ResetCup<Global_Soccer>();
}
}  // namespace SOCCER

// There is no default label, which lets compiler switch warnings point out an enumerator that has
// no case here.
void ResetMatchContext(GAME_NAME game) {
    switch (game) {
        case GAME_NAME::WHOT: return Whot_Game::Global_Whot::Reset();
        case GAME_NAME::LUDO: return LUDO::Global_Ludo::Reset();
        case GAME_NAME::DICE: return DICE::Global_Dice::Reset();
        case GAME_NAME::SNOOKER: return SNOOKER::Global_Snooker::Reset();
        case GAME_NAME::SOCCER: return SOCCER::Global_Soccer::Reset();
        case GAME_NAME::NONE:
        case GAME_NAME::DRAUGHTS: return;
    }
}

MatchContext ContextOf(GAME_NAME game) {
    switch (game) {
        case GAME_NAME::WHOT: return ViewOf<Whot_Game::Global_Whot>(game);
        case GAME_NAME::LUDO: return CupViewOf<LUDO::Global_Ludo>(game);
        case GAME_NAME::DICE: return CupViewOf<DICE::Global_Dice>(game);
        case GAME_NAME::SNOOKER: return CupViewOf<SNOOKER::Global_Snooker>(game);
        case GAME_NAME::SOCCER: return CupViewOf<SOCCER::Global_Soccer>(game);
        case GAME_NAME::NONE:
        case GAME_NAME::DRAUGHTS: break;
    }
    // Also reached by a value that matches no enumerator, since the switch then runs no case.
    throw std::invalid_argument("no match context for game " + std::string(ToString(game)));
}
