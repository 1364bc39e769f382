#include <gtest/gtest.h>

#include <set>

#include "games/ludo/rules/LudoBoard.h"

namespace LUDO {
namespace {

constexpr SeedColour kColours[] = {SeedColour::Yellow, SeedColour::Green, SeedColour::Red,
                                   SeedColour::Blue};

TEST(LudoBoard, EveryRouteStartsOnItsStartSquareAndEndsOnItsOwnHomeSquare) {
    std::set<int> starts;
    for (SeedColour colour : kColours) {
        const Route route = RouteOf(colour);
        ASSERT_EQ(route.size(), 57u);
        EXPECT_TRUE(route.front().onTrack);
        EXPECT_EQ(route.front().track, StartTrackSquare(colour));
        starts.insert(route.front().track);
        EXPECT_TRUE(IsHomeSquare(route.back()));
        EXPECT_EQ(route.back().column, colour);
        std::set<std::pair<bool, int>> seen;
        for (const Square& square : route) {
            EXPECT_TRUE(seen.insert({square.onTrack, square.onTrack ? square.track : square.columnIndex}).second)
                << "a route visits each square once";
            EXPECT_EQ(IsHomeSquare(square), &square == &route.back());
        }
    }
    EXPECT_EQ(starts, (std::set<int>{0, 13, 26, 39}));
}

TEST(LudoBoard, TrackSquaresAreSharedAndHomeColumnsAreNot) {
    // Yellow's route index 20 is the track square green reaches at its index 7.
    EXPECT_EQ(RouteSquare(SeedColour::Yellow, 20), RouteSquare(SeedColour::Green, 7));
    // Yellow's start square is the last track square of green's route before its column.
    EXPECT_EQ(RouteSquare(SeedColour::Green, 39), RouteSquare(SeedColour::Yellow, 0));
    EXPECT_EQ(RouteSquare(SeedColour::Yellow, 50).track, 50);
    EXPECT_FALSE(RouteSquare(SeedColour::Yellow, 51).onTrack);
    for (int index = 51; index <= kHomeIndex; ++index) {
        for (SeedColour other : kColours) {
            if (other == SeedColour::Yellow) continue;
            for (int j = 0; j <= kHomeIndex; ++j) {
                EXPECT_NE(RouteSquare(SeedColour::Yellow, index), RouteSquare(other, j));
            }
        }
    }
    EXPECT_THROW(RouteSquare(SeedColour::Red, -1), std::out_of_range);
    EXPECT_THROW(RouteSquare(SeedColour::Red, kRouteLength), std::out_of_range);
}

struct SeatColourCase {
    int players;
    int myIndex;
    int boardTurn;
    std::vector<SeedColour> expected;  // by seat-order index
};

class LudoSeatColours : public testing::TestWithParam<SeatColourCase> {};

TEST_P(LudoSeatColours, FollowTheBoardTurnFromTheUsersSeat) {
    const SeatColourCase& c = GetParam();
    for (int seat = 0; seat < c.players; ++seat) {
        EXPECT_EQ(ColourOfSeat(c.players, seat, c.myIndex, c.boardTurn), c.expected[static_cast<std::size_t>(seat)])
            << "seat " << seat;
    }
}

using enum SeedColour;
INSTANTIATE_TEST_SUITE_P(
    Cases, LudoSeatColours,
    testing::Values(
        // Online every device agrees: yellow, green, red, blue in seat order; two players are
        // yellow and red.
        SeatColourCase{4, 0, OnlineBoardTurn(4, 0), {Yellow, Green, Red, Blue}},
        SeatColourCase{4, 2, OnlineBoardTurn(4, 2), {Yellow, Green, Red, Blue}},
        SeatColourCase{2, 0, OnlineBoardTurn(2, 0), {Yellow, Red}},
        SeatColourCase{2, 1, OnlineBoardTurn(2, 1), {Yellow, Red}},
        // Practice draws the turn: the user takes its colour, the others follow round the board.
        SeatColourCase{4, 0, 3, {Blue, Yellow, Green, Red}},
        SeatColourCase{2, 0, 1, {Green, Blue}},
        SeatColourCase{3, 1, 0, {Red, Yellow, Green}}),
    [](const testing::TestParamInfo<SeatColourCase>& instance) {
        const SeatColourCase& c = instance.param;
        return "Players" + std::to_string(c.players) + "_Seat" + std::to_string(c.myIndex) + "_BoardTurn" +
               std::to_string(c.boardTurn);
    });

TEST(LudoBoard, OnlineBoardTurnMatchesTheUsersSeat) {
    EXPECT_EQ(OnlineBoardTurn(2, 1), 2);  // the second of two sees the board turned half-way
    EXPECT_EQ(OnlineBoardTurn(4, 2), 2);
    EXPECT_EQ(OnlineBoardTurn(4, 3), 3);
}

}  // namespace
}  // namespace LUDO
