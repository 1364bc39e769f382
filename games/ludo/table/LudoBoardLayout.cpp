#include "games/ludo/table/LudoBoardLayout.h"

#include <array>
#include <stdexcept>

namespace LUDO {

namespace {

using engine::ui::Vec2;

constexpr float kMid = 7;  // the centre cell

int Modulo(int value, int divisor) {
    const int rest = value % divisor;
    return rest < 0 ? rest + divisor : rest;
}

// A quarter turn clockwise about the centre, `quarters` times.
Vec2 Turn(Vec2 cell, int quarters) {
    float dx = cell.x - kMid, dy = cell.y - kMid;
    for (int i = 0; i < Modulo(quarters, 4); ++i) {
        const float x = dx;
        dx = dy;
        dy = -x;
    }
    return {kMid + dx, kMid + dy};
}

// The thirteen track squares from corner 0's start square (up its lane of the bottom arm,
// out along the bottom lane of the left arm, round its end); each next corner's quarter is
// this one turned a quarter clockwise.
constexpr std::array<Vec2, kStartSpacing> kQuarter{{{6, 1}, {6, 2}, {6, 3}, {6, 4}, {6, 5}, {5, 6}, {4, 6},
                                                    {3, 6}, {2, 6}, {1, 6}, {0, 6}, {0, 7}, {0, 8}}};
constexpr std::array<Vec2, kSeedsPerPlayer> kYard{{{1.5f, 1.5f}, {3.5f, 1.5f}, {1.5f, 3.5f}, {3.5f, 3.5f}}};

}  // namespace

int CornerOf(SeedColour colour, int boardTurn) { return Modulo(static_cast<int>(colour) - boardTurn, kPlayersMax); }

Vec2 TrackCell(int track, int boardTurn) {
    if (track < 0 || track >= kTrackLength) throw std::out_of_range("track square");
    // Track 0 is yellow's start square, which lies at yellow's corner.
    const int quarter = track / kStartSpacing + CornerOf(SeedColour::Yellow, boardTurn);
    return Turn(kQuarter[static_cast<std::size_t>(track % kStartSpacing)], quarter);
}

Vec2 ColumnCell(SeedColour colour, int columnIndex, int boardTurn) {
    if (columnIndex < 0 || columnIndex >= kHomeColumnLength) throw std::out_of_range("column square");
    // The home square sits in the colour's triangle of the centre, short of the middle.
    const float y = columnIndex == kHomeColumnLength - 1 ? 6.2f : 1.0f + static_cast<float>(columnIndex);
    return Turn({kMid, y}, CornerOf(colour, boardTurn));
}

Vec2 SquareCell(const Square& square, int boardTurn) {
    return square.onTrack ? TrackCell(square.track, boardTurn) : ColumnCell(square.column, square.columnIndex, boardTurn);
}

Vec2 YardCell(SeedColour colour, int seed, int boardTurn) {
    if (seed < 0 || seed >= kSeedsPerPlayer) throw std::out_of_range("seed");
    return Turn(kYard[static_cast<std::size_t>(seed)], CornerOf(colour, boardTurn));
}

Vec2 SeedCell(SeedColour colour, int seed, int position, int boardTurn) {
    if (position == kYardPosition) return YardCell(colour, seed, boardTurn);
    return SquareCell(RouteSquare(colour, position), boardTurn);
}

}  // namespace LUDO
