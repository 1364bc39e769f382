#pragma once

// Where the board's squares, yards and home squares lie on a 15 x 15 grid: a cross of three
// lanes per arm round a 3 x 3 centre, a yard in each corner. Cells count from the bottom-left
// (x right, y up, like the widgets). Corner 0 is the bottom-left yard and the corners follow
// clockwise, the way the seeds walk; the colour at corner k is the board's turn plus k, so the
// user's colour always sits at corner 0.

#include "games/ludo/rules/LudoBoard.h"
#include "platform/engine/ui/Geometry.h"

namespace LUDO {

inline constexpr int kGridCells = 15;

// The corner (seat position 0..3) where a colour's yard lies on a board turned by `boardTurn`.
int CornerOf(SeedColour colour, int boardTurn);

// Centre of the cell, in cells, of a shared track square (0..kTrackLength-1).
engine::ui::Vec2 TrackCell(int track, int boardTurn);
// Centre of a square of a colour's home column (0..kHomeColumnLength-1; the last is the home
// square, drawn in the colour's triangle of the centre).
engine::ui::Vec2 ColumnCell(SeedColour colour, int columnIndex, int boardTurn);
// Centre of a square.
engine::ui::Vec2 SquareCell(const Square& square, int boardTurn);
// Centre of the yard place of a colour's seed 0..3.
engine::ui::Vec2 YardCell(SeedColour colour, int seed, int boardTurn);
// Centre of the seed at route index `position` (the yard for kYardPosition).
engine::ui::Vec2 SeedCell(SeedColour colour, int seed, int position, int boardTurn);

}  // namespace LUDO
