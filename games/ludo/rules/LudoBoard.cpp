/*
 * Turns a colour's route steps into board squares, first on the shared track and then in the
 * colour's own column, and gives seats their colours relative to the user's seat.
 */
#include "games/ludo/rules/LudoBoard.h"

#include <stdexcept>

namespace LUDO {

namespace {

// C++ remainders keep the dividend's sign; this maps -1 with divisor 4 to 3.
int Modulo(int value, int divisor) {
    const int rest = value % divisor;
    return rest < 0 ? rest + divisor : rest;
}

// Seat positions between consecutive players of the seat order.
int SeatSpacing(int playerCount) { return playerCount == 2 ? 2 : 1; }

}  // namespace

int StartTrackSquare(SeedColour colour) { return static_cast<int>(colour) * kStartSpacing; }

Square RouteSquare(SeedColour colour, int routeIndex) {
    if (routeIndex < 0 || routeIndex > kHomeIndex) throw std::out_of_range("route index");
    Square square;
    if (routeIndex < kTrackSquaresOnRoute) {
        square.onTrack = true;
        // Wraps past the track's end, as colours start at different offsets on one shared ring.
        square.track = (StartTrackSquare(colour) + routeIndex) % kTrackLength;
    } else {
        square.onTrack = false;
        square.column = colour;
        square.columnIndex = routeIndex - kTrackSquaresOnRoute;
    }
    return square;
}

Route RouteOf(SeedColour colour) {
    Route route;
    for (int i = 0; i < kRouteLength; ++i) route[static_cast<std::size_t>(i)] = RouteSquare(colour, i);
    return route;
}

bool IsHomeSquare(const Square& square) {
    return !square.onTrack && square.columnIndex == kHomeColumnLength - 1;
}

SeedColour ColourOfSeat(int playerCount, int seatIndex, int myIndex, int boardTurn) {
    if (playerCount < 1 || playerCount > kPlayersMax) throw std::out_of_range("player count");
    // Seat positions are handed out in seat order starting at the user's seat.
    const int position = SeatSpacing(playerCount) * Modulo(seatIndex - myIndex, playerCount);
    // With two players, user seat 1 and seat 0, the difference -1 wraps to 1 and doubles to 2, two
    // positions past boardTurn.
    return static_cast<SeedColour>(Modulo(boardTurn + position, kPlayersMax));
}

int OnlineBoardTurn(int playerCount, int myIndex) {
    return Modulo(SeatSpacing(playerCount) * myIndex, kPlayersMax);
}

}  // namespace LUDO
