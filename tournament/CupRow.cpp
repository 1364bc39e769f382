/*
 * Builds one row of settings per cup and finds the row for a game. Each builder starts from
 * CupRow's defaults and sets what its game needs, and the cup screens branch on those fields
 * rather than on the game. The match resets go through hooks and do nothing while a hook is unset.
 */
#include "tournament/CupRow.h"

#include "match/contexts/Global_Dice.h"
#include "match/main/GameTraits.h"

namespace tournament {
namespace {

void ResetSnooker() {
    if (match_main::Hooks().snookerOpening) match_main::Hooks().snookerOpening({Global::UserId, "", false});
}
// Before the cup starts the reset gets Global::MaxPlayers; LudoHandOff resets again with the
// number who came to the group game.
void ResetLudo() {
    if (match_main::Hooks().ludoMatchReset) match_main::Hooks().ludoMatchReset(Global::MaxPlayers);
}
// The 8-ball opening from the group's lists, as a normal match's hand-off agrees on it.
void SnookerHandOff(std::int32_t) {
    if (auto handOff = match_main::TraitsOf(GAME_NAME::SNOOKER).onHandOff) handOff();
}
void LudoHandOff(std::int32_t participants) {
    if (match_main::Hooks().ludoMatchReset) match_main::Hooks().ludoMatchReset(participants);
}

CupRow Snooker() {
    CupRow s;
    s.game = GAME_NAME::SNOOKER;
    s.cup = prize::Cup::Snooker;
    s.loadEvent = "SNOOKER_TOURNAMENT_LOAD";
    s.shortCode = "SNOOKER_TOURNAMENT";
    s.slotPlaceMarks = true;
    s.resetsPhysics = true;
    s.reloadsRecord = true;
    s.resetMatch = ResetSnooker;
    s.handOff = SnookerHandOff;
    return s;
}
// Sets neither resetMatch nor handOff, as Dice also does not, so callers test both pointers before
// a call.
CupRow Soccer() {
    CupRow s;
    s.game = GAME_NAME::SOCCER;
    s.cup = prize::Cup::Soccer;
    s.loadEvent = "SOCCER_TOURNAMENT_LOAD";
    s.shortCode = "SOCCER_TOURNAMENT";
    s.slotPlaceMarks = true;
    s.resetsPhysics = true;
    s.reloadsRecord = true;
    s.gameTypeIcons = true;
    return s;
}
CupRow Dice() {
    CupRow s;
    s.game = GAME_NAME::DICE;
    s.cup = prize::Cup::Dice;
    s.loadEvent = "DICE_TOURNAMENT_LOAD";
    s.shortCode = "DICE_TOURNAMENT";
    // Dice loads its bracket at once, where the other cups wait the default 0.3 seconds.
    s.firstLoadDelay = 0;
    s.groupTiles = true;
    s.finalLabels = true;
    s.oneWinner = true;
    s.closesLobbyBeforeStart = true;
    return s;
}
CupRow Ludo() {
    CupRow s;
    s.game = GAME_NAME::LUDO;
    s.cup = prize::Cup::Ludo;
    s.loadEvent = "LUDO_TOURNAMENT_LOAD";
    s.shortCode = "LUDO_TOURNAMENT";
    // StartTournament then builds no prize text, and MatchMakingRequest takes the key out of the
    // data.
    s.sendsWinAmounts = false;
    s.finalLabels = true;
    s.ludoSlots = true;
    s.resetMatch = ResetLudo;
    s.handOff = LudoHandOff;
    return s;
}

}  // namespace

// Built by running the functions above at program start, so another file's static initialisers
// must not rely on the contents yet.
const CupRow kSnookerCup = Snooker(), kSoccerCup = Soccer(), kDiceCup = Dice(), kLudoCup = Ludo();

// Gives null for a game that has no cup.
const CupRow* CupOf(GAME_NAME game) {
    switch (game) {
        case GAME_NAME::SNOOKER: return &kSnookerCup;
        case GAME_NAME::SOCCER: return &kSoccerCup;
        case GAME_NAME::DICE: return &kDiceCup;
        case GAME_NAME::LUDO: return &kLudoCup;
        default: return nullptr;
    }
}

// Reads the stake at the time of the call, so Global::BetPlace has to be set before the cup starts
// and stay the same until the winner screens.
std::pair<int, int> PrizePair(const CupRow& cupRow) { return prize::CupPrizes(cupRow.cup, Global::BetPlace); }

}  // namespace tournament
