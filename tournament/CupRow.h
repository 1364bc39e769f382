#pragma once

// What differs between the four cups, as one row per game; the cup scenes' components are
// written once and read their game's row.

#include <cstdint>
#include <string>
#include <utility>

#include "core/Global.h"
#include "match/rules/PrizeRules.h"

namespace tournament {

struct CupRow {
    GAME_NAME game = GAME_NAME::NONE;
    prize::Cup cup = prize::Cup::Snooker;
    const char* loadEvent = "";  // the bracket load
    const char* shortCode = "";  // the group games' matchmaking
    float firstLoadDelay = 0.3f;
    bool sendsWinAmounts = true;
    bool groupTiles = false;        // round 1 as one tile per group (Dice)
    bool slotPlaceMarks = false;    // 1ST and 2ND on the final's slots (8-ball, Soccer)
    bool finalLabels = false;       // 1st and 2nd beside the final (Dice, Ludo)
    bool ludoSlots = false;         // round-1 avatars alone, no WON in the final, round-1 labels
    bool resetsPhysics = false;     // 8-ball and Soccer run at their own time scale
    bool oneWinner = false;         // Dice's group game ends with one winner
    bool gameTypeIcons = false;     // Soccer shows kick-off or penalty
    bool closesLobbyBeforeStart = false;  // Dice
    bool reloadsRecord = false;     // the top bar reloads the player record (8-ball, Soccer)
    // The game's match state before the cup starts and at a group game's hand-off.
    void (*resetMatch)() = nullptr;
    void (*handOff)(std::int32_t participants) = nullptr;
};

extern const CupRow kSnookerCup, kSoccerCup, kDiceCup, kLudoCup;
const CupRow* CupOf(GAME_NAME game);

// (1st, 2nd) of the cup at the stake in Global.
std::pair<int, int> PrizePair(const CupRow& cupRow);

}  // namespace tournament
