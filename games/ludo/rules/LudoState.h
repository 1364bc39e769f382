#pragma once

// The complete state of a Ludo game as plain data: every seed's route index, who is still in
// the game, whose turn it is, the dice values still to be used and the winner. Every rule is
// a function from one state to the next, so practice play and the server walk the same
// states, and a view can animate the difference between two of them.

#include <array>
#include <cstdint>
#include <vector>

#include "games/ludo/rules/LudoBoard.h"

namespace LUDO {

struct Seed {
    int currentPosition = kYardPosition;  // route index; kYardPosition in the yard
    // When the seed settled on its square, on the game's own count: a capture takes the
    // earliest arrival among the other players' seeds.
    std::uint32_t arrival = 0;
};

struct PlayerState {
    SeedColour colour = SeedColour::Yellow;
    std::array<Seed, kSeedsPerPlayer> seeds{};
    bool inGame = true;  // false once the player has left
};

enum class TurnPhase : std::uint8_t {
    WaitingForRoll,  // the current player has yet to roll
    Rolled,          // the roll's values are being played (or none is left that fits)
    Finished,        // the game has a winner
};

struct SeedRef {
    int playerIndex = 0;  // seat-order index of the owner
    int index = 0;        // 0..3 within the owner's set
    friend bool operator==(const SeedRef&, const SeedRef&) = default;
};

struct GameState {
    std::vector<PlayerState> players;  // in seat order
    int currentPlayerIndex = 0;
    TurnPhase phase = TurnPhase::WaitingForRoll;
    std::vector<int> Steps_List;    // the roll's values still to be used, first die first
    bool nextShotPossible = false;  // the current roll is a double six
    int seedsToWin = kSeedsPerPlayer;
    int winner = -1;  // seat-order index once the game is won
    std::uint32_t arrivals = 0;  // last arrival stamp handed out
};

// Seeds that must reach home to win: one in the group games of a 16-player cup (more than
// four players in the match), all four otherwise.
int SeedsHomeToWin(int maxPlayers);

// A new game with the given colours in seat order; `firstPlayer` takes the first turn. A seat
// order of one player is won by that player at once, since nobody is left to play against.
GameState NewGame(const std::vector<SeedColour>& colours, int seedsToWin = kSeedsPerPlayer,
                  int firstPlayer = 0);

// A new game of `playerCount` players with the colours every online device shows.
GameState NewGame(int playerCount, int seedsToWin = kSeedsPerPlayer, int firstPlayer = 0);

const Seed& SeedAt(const GameState& state, SeedRef ref);
bool IsValidSeat(const GameState& state, int playerIndex);
bool IsValidSeed(const GameState& state, SeedRef ref);

// The seeds settled on a square, in arrival order. Yard seeds stand on no square.
std::vector<SeedRef> SeedsOnSquare(const GameState& state, const Square& square);

int SeedsHome(const GameState& state, int playerIndex);
int PlayersInGame(const GameState& state);

// Puts a seed at a route index without a walk: nothing is captured. Used to take over
// positions sent by the server. A home square that fills this way wins the game for the
// seed's owner. Throws std::out_of_range for a position outside -1..kHomeIndex.
GameState PlaceSeed(const GameState& state, SeedRef ref, int position);

}  // namespace LUDO
