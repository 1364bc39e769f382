/*
 * Counts championship games straight into the database and reads the result back through the
 * requests a client makes, so the tests cover scoring, ranking and the checks on request keys
 * together. The fixture's clock decides which day and week a game belongs to, and the tests move
 * it by hand: a millisecond separates equal scores, a whole day finishes a board. Prizes are a
 * separate step, since a draw has to be held through HoldDue before a daily board can name winners
 * and the ledger shows their money.
 */
#include <set>

#include "server/season/SeasonCalendar.h"
#include "server/season/SeasonGames.h"
#include "server/store/Ledger.h"
#include "tests/server/season/SeasonFixture.h"

namespace server::testing {
namespace {

using protocol::Json;

constexpr std::int64_t kDayMs = 24 * 60 * 60 * 1000;

class SeasonBoardsTest : public SeasonFixture {
protected:
    // Scores at the clock's current time, so advance the clock first if the order of two games
    // matters. A lost game brings 5 points and a won one 10, which is also the daily cap.
    std::int64_t Count(const std::string& id, bool won) {
        return season::CountChampionshipGame(server->Database(), id, "DICE", won, clock.NowMs());
    }
    Json Daily(backend::Client& client, const std::string& date) {
        return Season(client, "COMPETITION_SEASON_LB_DAILY", {{"date", date}});
    }
};

TEST_F(SeasonBoardsTest, BoardsAreOrderedByScoreThenByWhoGotThereFirst) {
    std::string me;
    backend::Client& client = LoggedIn("08031234567", &me);
    Season(client, "COMPETITION_PLAYER_REGISTER");
    std::string a = StoredPlayer(1), b = StoredPlayer(2), c = StoredPlayer(3);
    Count(a, false);           // 5
    Count(b, true);            // 10, the daily cap
    clock.Advance(1);
    Count(me, true);           // 10, reached after b
    Count(c, false);
    Count(c, false);           // 10, two games
    // With 10 points c would stand above a, so its absence from the list below can only come from
    // the block.
    Store().SetEntryStatus(kSeason, c, season::SeasonStore::kEntryBlocked);

    Json daily = Daily(client, season::DayKey(clock.NowMs()));
    ASSERT_TRUE(daily["data"].is_array()) << daily;
    std::vector<std::string> order;
    for (const auto& row : daily["data"]) {
        order.push_back(row["UserId"]);
        // The id is pushed first, so the size is the expected rank, counted from 1.
        EXPECT_EQ(row["Rank"], order.size());
        for (const char* key : {"UserId", "Rank", "Score", "UserName", "ImageID", "GamePlays"})
            EXPECT_TRUE(row.contains(key)) << key;
    }
    EXPECT_EQ(order, (std::vector<std::string>{b, me, a}));  // the blocked entry is left out
    EXPECT_EQ(daily["data"][0]["UserName"], "P2");
    EXPECT_EQ(daily["data"][2]["Score"], 5);
    EXPECT_EQ(daily["winners"], Json::array());

    Json weekly = Season(client, "COMPETITION_SEASON_LB_WEEKLY", {{"week", season::WeekKey(clock.NowMs())}});
    EXPECT_EQ(weekly["data"].size(), 3u);
    EXPECT_FALSE(weekly["data"][0].contains("GamePlays"));
    Json total = Season(client, "COMPETITION_SEASON_LB_TOTAL");
    EXPECT_EQ(total["data"][1]["UserId"], me);
    EXPECT_FALSE(total.contains("winners"));
    // The player's own data must agree with the board: second, behind b who reached 10 earlier.
    EXPECT_EQ(Season(client, "COMPETITION_SEASON_PLAYER_DATA_LOAD")["data"]["Daily"]["Rank"], 2);
}

TEST_F(SeasonBoardsTest, BoardsAreCutAtAHundredRowsAndKeysAreChecked) {
    backend::Client& client = LoggedIn("08031234567");
    // Even numbers win: 52 players get 10 points and 51 get 5. The cut at 100 keeps all 52 and 48
    // of the others, so the last row has 5.
    for (int n = 0; n < 103; ++n) Count(StoredPlayer(n), n % 2 == 0);
    Json daily = Daily(client, season::DayKey(clock.NowMs()));
    ASSERT_EQ(daily["data"].size(), 100u);
    EXPECT_EQ(daily["data"][99]["Rank"], 100);
    EXPECT_EQ(daily["data"][0]["Score"], 10);
    EXPECT_EQ(daily["data"][99]["Score"], 5);
    // A badly formed key is an error, and so is a week 60. A valid day without games, as in the
    // last check, gives an empty board.
    EXPECT_EQ(Daily(client, "2024-1-1")["errors"]["error"], protocol::kErrorMalformed);
    EXPECT_EQ(Season(client, "COMPETITION_SEASON_LB_WEEKLY", {{"week", "202460"}})["errors"]["error"],
              protocol::kErrorMalformed);
    EXPECT_EQ(Daily(client, "20000101")["data"], Json::array());
}

TEST_F(SeasonBoardsTest, FinishedDayShowsTheWinnersOfTheDrawTheClockHeld) {
    backend::Client& client = LoggedIn("08031234567");
    std::string a = StoredPlayer(1), b = StoredPlayer(2), c = StoredPlayer(3);
    Count(a, true);
    Count(b, false);
    Count(b, false);
    Count(c, false);  // 5: below the cap of 10, not in the draw
    std::string day = season::DayKey(clock.NowMs());
    // The day is still running, so no draw is due.
    EXPECT_EQ(server->Draws().HoldDue(), 0);
    EXPECT_EQ(Daily(client, day)["winners"], Json::array());  // today: no draw yet

    clock.Advance(kDayMs);
    EXPECT_EQ(Daily(client, day)["winners"], Json::array());  // opening the board holds nothing
    server->Draws().HoldDue();
    Json first = Daily(client, day);
    std::vector<std::string> winners = first["winners"];
    // Compared as a set because the draw decides who comes first. The balances below follow the
    // drawn order: 5000 for the first, 3000 for the second.
    EXPECT_EQ(std::set<std::string>(winners.begin(), winners.end()), (std::set<std::string>{a, b}));
    store::Ledger ledger(server->Database());
    EXPECT_EQ(ledger.BalancesOf(winners[0]).cash, 5000);  // the seeded daily prizes
    EXPECT_EQ(ledger.BalancesOf(winners[1]).cash, 3000);
    EXPECT_EQ(ledger.BalancesOf(c).cash, 0);

    // A draw is held once: the second call finds none due, and winners and balances stay as they
    // were.
    EXPECT_EQ(server->Draws().HoldDue(), 0);
    EXPECT_EQ(Daily(client, day)["winners"], first["winners"]);
    EXPECT_EQ(ledger.BalancesOf(winners[0]).cash, 5000);
}

}  // namespace
}  // namespace server::testing
