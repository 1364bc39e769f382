/*
 * Feeds hand-built server rows to ReadBracket and checks the table, the own group and the
 * transaction it returns, then asks FindNextGame about whole brackets for the user "me". Row and
 * Reply build the shape that ReadBracket parses, so both tests go through the real reader and run
 * without an engine scene.
 */
#include <gtest/gtest.h>

#include "protocol/Json.h"
#include "tournament/BracketTable.h"

namespace {

using protocol::Json;
using tournament::NextGame;

// Round and group are Json rather than int, which lets a row carry a wrong type, such as the text
// "1" below.
Json Row(Json round, Json group, std::string winner, std::string participate) {
    return Json{{"Round", round}, {"Group", group}, {"GameID", "G"}, {"Winner", winner}, {"Participate", participate}};
}

backend::Data Reply(Json rows) { return backend::Data(Json{{"RESULTS", std::move(rows)}}); }

TEST(BracketTableTest, RowsFillTheirGroupsAndOddRowsAreSkipped) {
    // Round 4 does not exist and round 2 has no group 2, so these two rows are dropped although
    // both hold the user.
    Json rows = Json::array({Row(1, 2, "", "a/b"), Row(0, 0, "", "me/a/b"), Row(4, 0, "", "me/x"), Row(2, 2, "", "me/x"),
                             Row(1, 0, "", "x/me"), Row(1, 0, "x", "x/me"), Json{{"Group", 1}, {"Participate", "me/q"}},
                             Row("1", 1, "", "me/q"), Row(1, 3, "", "")});
    // This row also has an empty participant text, which must read as no seats at all and not as
    // one unfilled seat.
    rows.back()["TransactionID"] = "T9";
    auto reading = tournament::ReadBracket(Reply(rows), "me");
    const auto& t = reading.table;
    EXPECT_FALSE(t.IsComplete());  // group 1_1 came only in rows without a usable round
    ASSERT_TRUE(t.At(1, 0));
    EXPECT_EQ(t.At(1, 0)->winner, "x");  // the later row replaces the earlier
    EXPECT_TRUE(t.At(1, 3)->participants.empty());
    EXPECT_FALSE(t.At(2, 0));
    // The entry holding the user is not the user's group; the open 1_0 row was, and a later
    // row that does not qualify leaves it so.
    EXPECT_EQ(reading.ownGroup, std::make_pair(1, 0));
    EXPECT_EQ(reading.transactionId, "T9");
    // A reply without "RESULTS" reads as an empty table.
    EXPECT_FALSE(tournament::ReadBracket(backend::Data(Json::object()), "me").table.At(1, 0));
}

TEST(BracketTableTest, TheUsersNextGameIsItsFilledOpenGroupUnlessEveryOtherSeatIsEmpty) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> round1;  // winner, participate
        std::string semi;
        NextGame::Kind kind;
        int round;
    };
    // In me/NO/no/No three of the four seats are empty, one less than the group's size, which is
    // what makes it a walkover.
    const Case cases[] = {
        {"own open group", {{"", "me/a"}, {"", "b/c"}, {"", "d/e"}, {"", "f/g"}}, "/", NextGame::Kind::Request, 1},
        {"a seat not yet filled", {{"", "me/"}, {"", "b/c"}, {"", "d/e"}, {"", "f/g"}}, "/", NextGame::Kind::Wait, 0},
        {"others all empty", {{"", "me/NO/no/No"}, {"", "b/c"}, {"", "d/e"}, {"", "f/g"}}, "/", NextGame::Kind::Walkover, 1},
        {"won, waiting for the semi", {{"me", "me/a"}, {"", "b/c"}, {"", "d/e"}, {"", "f/g"}}, "me/", NextGame::Kind::Wait, 0},
        {"semi filled", {{"me", "me/a"}, {"b", "b/c"}, {"", "d/e"}, {"", "f/g"}}, "me/b", NextGame::Kind::Request, 2},
        {"not in the cup", {{"", "h/a"}, {"", "b/c"}, {"", "d/e"}, {"", "f/g"}}, "/", NextGame::Kind::Wait, 0},
    };
    for (const Case& c : cases) {
        Json rows = Json::array();
        // Round 1 is filled completely and 2_0 is added below; 2_1 and the final get no row, and
        // FindNextGame passes over them.
        for (int g = 0; g < 4; ++g) rows.push_back(Row(1, g, c.round1[g].first, c.round1[g].second));
        rows.push_back(Row(2, 0, "", c.semi));
        const auto table = tournament::ReadBracket(Reply(rows), "me").table;
        const NextGame next = tournament::FindNextGame(table, "me");
        EXPECT_EQ(next.kind, c.kind) << c.name;
        if (c.kind != NextGame::Kind::Wait) {
            EXPECT_EQ(next.round, c.round) << c.name;
        }
        // A stopped cup looks no further than round 1.
        if (c.round == 2) {
            EXPECT_EQ(tournament::FindNextGame(table, "me", true).kind, NextGame::Kind::Wait) << c.name;
        }
    }
}

}  // namespace
