#pragma once

// What one die value lets a seed do, what a move is worth to a bot, and the move itself:
// leaving the yard, the walk, the capture at the square where the walk ends and the
// capturer's jump home.

#include <optional>
#include <vector>

#include "games/ludo/rules/LudoState.h"

namespace LUDO {

// Whether the seed may use a die of `steps`: a yard seed only a 6 (whatever stands on its
// start square), a seed on the board any value that does not take it past its home square,
// a seed at home nothing. Seeds on the squares passed or reached never block.
bool CheckIfCanMove(const GameState& state, SeedRef ref, int steps);

// The route index a legal move ends on before any capture: the start square for a seed
// leaving the yard, else the current index plus `steps`.
int LandingPosition(const GameState& state, SeedRef ref, int steps);

// The move's value for the choice rule: 300 for leaving the yard with a 6, 1000 for reaching
// the home square, 500 for a capture, 0 otherwise. Only asked for moves CheckIfCanMove allows.
int GetMoveScore(const GameState& state, SeedRef ref, int steps);

inline constexpr int kScoreLeaveYard = 300;
inline constexpr int kScoreCapture = 500;
inline constexpr int kScoreReachHome = 1000;

// What a move did, for the views to animate and the server to report.
struct MoveEvent {
    SeedRef seed;
    int steps = 0;
    int from = kYardPosition;  // route index before the move
    int landing = 0;           // where the walk (or the way out of the yard) ended
    int to = 0;                // where the seed rests: its home square after a capture
    std::optional<SeedRef> captured;  // sent back to its yard
    bool wonGame = false;
};

struct MoveResult {
    GameState state;
    MoveEvent event;
};

// A move of the current player's seed `seedIndex` by one of the roll's values: the value is
// used up, and on the square where the move ends the earliest arrival of another player's
// seeds goes back to its yard while the capturer jumps to its own home square. Throws
// std::logic_error unless the game is in play, `steps` is among the roll's values and the
// seed may use it.
MoveResult MakeMove(const GameState& state, int seedIndex, int steps);

struct LegalMove {
    int seedIndex = 0;
    int steps = 0;
    friend bool operator==(const LegalMove&, const LegalMove&) = default;
};

// Every (seed, value) the current player may play now, seeds in order, each distinct value of
// the roll once.
std::vector<LegalMove> LegalMoves(const GameState& state);
bool HasLegalMove(const GameState& state);

}  // namespace LUDO
