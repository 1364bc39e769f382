#include "match/ingame/FrameContext.h"

#include <cstdint>
#include <string>

#include "match/contexts/Global_Dice.h"
#include "match/contexts/Global_Ludo.h"
#include "match/contexts/Global_Snooker.h"
#include "match/contexts/Global_Soccer.h"
#include "match/contexts/Global_Whot.h"

namespace ingame {
namespace {

struct Row {
    GAME_NAME game;
    std::string* TOURNAMENT_ID;     // null: the game has no cups
    bool* TOURNAMENT_FOLLOW;
    std::int32_t* playersOnAgain;   // set to Global.MaxPlayers before practice again
    bool* dealerOnAgain;            // set before practice again
};

const Row kRows[] = {
    {GAME_NAME::WHOT, nullptr, nullptr, nullptr, &Whot_Game::Global_Whot::IsDealer},
    {GAME_NAME::LUDO, &LUDO::Global_Ludo::TOURNAMENT_ID, &LUDO::Global_Ludo::TOURNAMENT_FOLLOW,
     &LUDO::Global_Ludo::GamePlayers, nullptr},
    {GAME_NAME::DICE, &DICE::Global_Dice::TOURNAMENT_ID, &DICE::Global_Dice::TOURNAMENT_FOLLOW,
     &DICE::Global_Dice::GamePlayers, nullptr},
    {GAME_NAME::SNOOKER, &SNOOKER::Global_Snooker::TOURNAMENT_ID, &SNOOKER::Global_Snooker::TOURNAMENT_FOLLOW, nullptr,
     nullptr},
    {GAME_NAME::SOCCER, &SOCCER::Global_Soccer::TOURNAMENT_ID, &SOCCER::Global_Soccer::TOURNAMENT_FOLLOW, nullptr,
     nullptr},
};

const Row* RowOf(GAME_NAME game) {
    for (const Row& row : kRows)
        if (row.game == game) return &row;
    return nullptr;
}

}  // namespace

bool IsPlayedGame(GAME_NAME game) { return RowOf(game) != nullptr; }

std::optional<bool> HoldsCup(GAME_NAME game) {
    const Row* row = RowOf(game);
    if (!row || !row->TOURNAMENT_ID) return std::nullopt;
    return !row->TOURNAMENT_ID->empty();
}

void FollowCup(GAME_NAME game) {
    const Row* row = RowOf(game);
    if (row && row->TOURNAMENT_FOLLOW) *row->TOURNAMENT_FOLLOW = true;
}

void PreparePracticeContext(GAME_NAME game) {
    const Row* row = RowOf(game);
    if (!row) return;
    if (row->playersOnAgain) *row->playersOnAgain = Global::MaxPlayers;
    if (row->dealerOnAgain) *row->dealerOnAgain = true;
}

}  // namespace ingame
