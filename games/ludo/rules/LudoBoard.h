#pragma once

// The Ludo board as the rules see it: a shared ring of track squares and one home column per
// colour. A seed knows only its route index (-1 in the yard, 0 its start square, the last index
// its home square); the board turns a route index into the square it names, so that seeds of
// different colours can be found on the same square.

#include <array>
#include <cstdint>

namespace LUDO {

inline constexpr int kPlayersMax = 4;
inline constexpr int kSeedsPerPlayer = 4;
inline constexpr int kTrackLength = 52;           // shared squares around the board
inline constexpr int kTrackSquaresOnRoute = 51;   // route indexes 0..50 lie on the shared track
inline constexpr int kHomeColumnLength = 6;       // five column squares and the home square
inline constexpr int kRouteLength = kTrackSquaresOnRoute + kHomeColumnLength;  // 57
inline constexpr int kHomeIndex = kRouteLength - 1;                            // 56
inline constexpr int kYardPosition = -1;
inline constexpr int kLeaveYardValue = 6;
inline constexpr int kDieFaces = 6;
// Each colour's start square lies a quarter of the track after the previous colour's.
inline constexpr int kStartSpacing = kTrackLength / kPlayersMax;

// The seat colours in board order; a colour's start square is kStartSpacing after the
// previous one's in the direction the seeds walk.
enum class SeedColour : std::uint8_t { Yellow = 0, Green = 1, Red = 2, Blue = 3 };

// A square of the board: a shared track square, or a square of one colour's home column.
struct Square {
    bool onTrack = true;
    int track = 0;                          // 0..kTrackLength-1 when onTrack
    SeedColour column = SeedColour::Yellow;  // owner of the home column otherwise
    int columnIndex = 0;                    // 0..kHomeColumnLength-1; the last is the home square

    friend bool operator==(const Square&, const Square&) = default;
};

using Route = std::array<Square, kRouteLength>;

// Track index of the colour's start square (its route index 0).
int StartTrackSquare(SeedColour colour);

// The square at a route index (0..kHomeIndex) of the colour's route.
Square RouteSquare(SeedColour colour, int routeIndex);

// The colour's whole route, start square first, home square last.
Route RouteOf(SeedColour colour);

bool IsHomeSquare(const Square& square);

// Colour of the player at `seatIndex` of the seat order. The board shows the colours in the
// order yellow, green, red, blue around its seat positions, turned by `boardTurn` (0..3)
// positions; the user at `myIndex` sits at position 0, the others follow in seat order, and a
// two-player game uses the opposite positions 0 and 2. With the defaults (the turn every
// online device uses, which gives every device the same colours) seat j is yellow, green, red,
// blue for j = 0..3, and a two-player game is yellow against red.
SeedColour ColourOfSeat(int playerCount, int seatIndex, int myIndex = 0, int boardTurn = 0);

// The board turn an online device uses: twice the user's index in a two-player game, the
// user's index otherwise (modulo four). Practice draws the turn at random instead.
int OnlineBoardTurn(int playerCount, int myIndex);

}  // namespace LUDO
