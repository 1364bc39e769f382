#pragma once

// One game's match context seen through references, so code shared by the games reads and
// writes the context of the game it is given instead of switching on the game with a default
// that silently stands for one of them.

#include "match/contexts/MatchContextFields.h"

struct MatchContext {
    GAME_NAME game;
    std::string& GameID;
    std::int32_t& GameLevel;
    std::int32_t& GamePlayers;
    std::string& TransactionID;
    MatchFoundMessage& MatchMessage;
    // The cup fields; null for a game without cups (Whot).
    std::string* TOURNAMENT_ID = nullptr;
    std::int32_t* TOURNAMENT_Round = nullptr;
    std::int32_t* TOURNAMENT_Group = nullptr;
    bool* TOURNAMENT_FOLLOW = nullptr;
};

// Throws std::invalid_argument for a game without a context (NONE, DRAUGHTS): a caller
// without a game is a bug.
MatchContext ContextOf(GAME_NAME game);
