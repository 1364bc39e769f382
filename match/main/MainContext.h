#pragma once
// One view of a game's match context, so the shared pages reach the fields they write without
// switching on the game. The cup fields are absent for Whot.

#include <cstdint>
#include <string>

#include "core/Global.h"
#include "match/contexts/MatchContextFields.h"

namespace match_main {

struct MainContext {
    GAME_NAME game;
    const std::string& GameName;
    std::string& GameID;
    std::int32_t& GamePlayers;
    MatchFoundMessage& MatchMessage;
    std::string* TOURNAMENT_ID = nullptr;
    std::int32_t* TOURNAMENT_Round = nullptr;
    std::int32_t* TOURNAMENT_Group = nullptr;
    bool* TOURNAMENT_FOLLOW = nullptr;
};

// Throws std::invalid_argument for NONE and DRAUGHTS: a page without a game is a bug.
MainContext ContextOf(GAME_NAME game);

}  // namespace match_main
