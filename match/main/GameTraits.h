#pragma once
// Each game's row of the pre-game pages: the player counts it offers, how its practice starts,
// what its stake page adds, how its search sends and hands a match over, and how its seats
// are laid out. The pages are written once and read their game's row; a difference between
// the games is a field here.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Global.h"
#include "match/main/SearchRules.h"
#include "match/rules/PrizeText.h"

namespace match_main {

struct CountButton {
    const char* button;
    std::int32_t players;
    std::int32_t minStake;  // also the spendable balance the button needs online
    bool notInPractice = false;  // a cup button: practice has no cup
};

// A seat arrangement: the first `rows` rows show their first `perRow` seats.
struct SeatLayout {
    std::int32_t players;
    std::int32_t rows;
    std::int32_t perRow;
};

// How the stake page refuses a stake above the spendable balance.
enum class Refusal { InsufficientPage, Notification };

struct GameTraits {
    GAME_NAME game = GAME_NAME::NONE;
    prize::Game prizeGame = prize::Game::Whot;
    std::vector<CountButton> counts;
    // Builds the practice lists and loads the game scene.
    void (*playPractice)(std::int32_t players) = nullptr;
    // 8-ball offers no count in practice: its page starts the practice as it opens.
    bool practiceOnOpen = false;

    Refusal refusal = Refusal::Notification;
    // The stake page's rules text for a count and stake; none when empty.
    std::string (*ruleText)(std::int32_t players, std::int32_t stake) = nullptr;
    // The highest stake position of the cup (Dice's cup stops at 1000).
    int cupMaxIndex = 8;

    KeyOrder plainOrder = KeyOrder::BetEndWin;
    KeyOrder friendOrder = KeyOrder::BetEndWin;
    // Whot's search always sends "", 0 and 0 for the cup keys.
    bool cupKeysFromContext = true;
    // Dice keeps the number of paid places, and refuses a found message that carries errors.
    bool diceFlags = false;
    // Whot's cancel answered with errors returns to the stake page even after a found match.
    bool cancelErrorReturns = false;
    // What the game adds to a two-player-or-more hand-off (Whot's dealer, Ludo's and 8-ball's
    // match state), after the lists reach Global.
    void (*onHandOff)() = nullptr;
    // Soccer's lobby: the game type in the short code, a search whenever the page opens, no
    // search sounds, no versus page (the game scene loads at once), and a cancel that returns
    // to the count and type page.
    bool soccerLobby = false;

    // Seat layouts of the search and versus pages (the grid holds rowsShown × seatsPerRow).
    std::int32_t seatRows = 2;
    std::int32_t seatsPerRow = 3;
    std::vector<SeatLayout> layouts;
    // The cup's lights, row by row.
    std::int32_t lightRows = 0;
    std::int32_t lightsPerRow = 0;
    bool cupCountText = false;  // Dice writes "37/80" beside the lights
};

const GameTraits& TraitsOf(GAME_NAME game);
extern const GameTraits kWhotTraits, kLudoTraits, kDiceTraits, kSnookerTraits, kSoccerTraits;

bool IsCup(const GameTraits& gameRow, std::int32_t players);
const SeatLayout* LayoutFor(const GameTraits& gameRow, std::int32_t players);

// The 8-ball opening decided at a hand-off or a practice start.
struct SnookerOpening {
    std::string idMy;
    std::string idOpponent;
    bool roomOwner = false;  // this device's player breaks
};

// What the pages hand to a game's own match state, which lives above this layer: the game
// installs these when it is linked (tests install their own).
struct PreGameHooks {
    // Ludo_GameManager.resetAllData, then requiredPlayers = the count.
    std::function<void(std::int32_t players)> ludoMatchReset;
    // Snooker_GameManager.resetAllData, then idMy, idOpponent and roomOwner.
    std::function<void(const SnookerOpening&)> snookerOpening;
};
PreGameHooks& Hooks();

}  // namespace match_main
