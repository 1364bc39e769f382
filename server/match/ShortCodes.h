#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "match/rules/PrizeRules.h"

namespace server::match {

// What a match short code names: the game, how many play, and whether it is a cup's entry or
// one of a cup's group games (whose size the cup's bracket gives).
struct MatchKind {
    std::string game;  // "WHOT", "LUDO", "DICE", "SNOOKER", "SOCCER"
    int size = 0;      // 0 for a cup group game
    std::string soccerType;  // "KICKOFF" or "PENALTY" for Soccer codes, else ""
    std::optional<prize::Cup> cup;
    bool cupGroupGame = false;

    bool IsCupEntry() const { return cup.has_value() && !cupGroupGame; }
};

// Only the codes a page can send: plain counts the tables seat (Whot 2, 4, 6; Ludo 2, 4; Dice
// 2, 4, 6, 10, 20; 8-ball and Soccer 2), the cups' entry sizes (Ludo 16, Dice 80, 8-ball and
// Soccer 8) and the cups' group games. Anything else, a 16-entrant Dice cup included, is none.
std::optional<MatchKind> ParseShortCode(std::string_view code);

// The game behind the number a challenge text carries: 1 Whot, 2 Soccer, 3 8-ball, 4 Dice, 5 Ludo.
std::optional<std::string> GameOfIndex(int index);
// Player counts a challenge of the game may ask for.
bool ChallengeCountAllowed(std::string_view game, int players);

std::optional<prize::Cup> CupOfGame(std::string_view game);

}  // namespace server::match
