#pragma once

// The challenge text a friend challenge carries: the game's number, the stake and the number
// of players including the challenger, joined by "/", and for Soccer the game type as a fourth
// field ("1/500/2", "2/100/2/PENALTY").

#include <cstdint>
#include <optional>
#include <string>

#include "core/Global.h"
#include "match/contexts/Global_Soccer.h"

struct ChallengeTerms {
    std::int32_t game = 0;
    std::int32_t stake = 0;
    std::int32_t players = 0;
    SOCCER::GAME_TYPE type = SOCCER::GAME_TYPE::KICKOFF;
};

std::string FormatChallengeText(GAME_NAME game, std::int32_t stake, std::int32_t players,
                                SOCCER::GAME_TYPE type = SOCCER::GAME_TYPE::KICKOFF);
// Empty unless the text is three decimal integers naming one of the five games, or four fields
// with a Soccer type after them.
std::optional<ChallengeTerms> ParseChallengeText(const std::string& text);
