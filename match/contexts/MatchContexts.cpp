#include "match/contexts/Global_Dice.h"
#include "match/contexts/Global_Ludo.h"
#include "match/contexts/Global_Snooker.h"
#include "match/contexts/Global_Soccer.h"
#include "match/contexts/Global_Whot.h"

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
    Context::GameID = "";
    Context::GamePlayers = 0;
    Context::TransactionID = "";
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
