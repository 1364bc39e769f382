/*
 * Sends season events through a logged-in client and checks both the replies and what the server's
 * store then holds. The fixture's Season helper fills in the current season ID and returns either
 * the script data or an object with "errors", so one Json covers both outcomes. Between events the
 * tests reach into the server's database directly, to book coins, count games, block a player or
 * replace the season. Season end is reached by advancing the shared clock.
 */
#include "server/season/SeasonGames.h"
#include "server/store/Ledger.h"
#include "tests/server/season/SeasonFixture.h"

namespace server::testing {
namespace {

using protocol::Json;

class SeasonEventsTest : public SeasonFixture {};

TEST_F(SeasonEventsTest, PlayerDataBeforeAndAfterRegistration) {
    std::string id;
    backend::Client& client = LoggedIn("08031234567", &id);
    store::LedgerEntry coins{id, store::Currency::Coin, 700};
    // Book takes a span, so the single entry goes in as a span of length one. The 700 coins come
    // back below as Coin while Cash stays 0, which shows the two currencies are not mixed up.
    store::Ledger(server->Database()).Book(std::span(&coins, 1), "TEST", clock.NowMs());

    Json before = Season(client, "COMPETITION_SEASON_PLAYER_DATA_LOAD").value("data", Json());
    ASSERT_TRUE(before.is_object()) << before;
    // Without a counted game the rank blocks are left out altogether, rather than sent with a
    // score of 0.
    EXPECT_FALSE(before.contains("Daily"));
    EXPECT_FALSE(before.contains("Weekly"));
    const Json& record = before["SeasonData"];
    EXPECT_FALSE(record.contains("ID"));
    for (const char* key : {"SeasonName", "StartTime", "EndTime", "MaxGamePlays_Daily", "MaxGamePlays_Weekly",
                            "PrizesDaily", "PrizesWeekly", "PointsWon", "PointsLost", "Other"})
        EXPECT_TRUE(record.contains(key)) << key;
    EXPECT_EQ(record["PointsWon"]["WHOT"], 10);
    // The whole object is compared, so an added or missing key fails too. Both status values are
    // already 1 before the player registers.
    EXPECT_EQ(before["PlayerData"],
              (Json{{"Coin", 700}, {"Cash", 0}, {"FirstDeposit", false}, {"Status1", 1}, {"Status2", 1}}));

    EXPECT_EQ(Season(client, "COMPETITION_PLAYER_REGISTER"), (Json{{"PlayerData", {{"Status", 1}}}}));
    // Registering twice gives the same answer and no error, so a client may repeat the event.
    EXPECT_EQ(Season(client, "COMPETITION_PLAYER_REGISTER"), (Json{{"PlayerData", {{"Status", 1}}}}));
    EXPECT_EQ(Event(client, "COMPETITION_SEASON_LOAD").GetScriptData().Json()["PlayerData"]["Status"], 1);

    // A lost game of Whot (5 points), then a won one cut at the daily cap of 10.
    EXPECT_EQ(season::CountChampionshipGame(server->Database(), id, "WHOT", false, clock.NowMs()), 5);
    // A Whot win is worth 10 points, but 5 of the day's 10 are used, so only 10 - 5 = 5 are
    // counted.
    EXPECT_EQ(season::CountChampionshipGame(server->Database(), id, "WHOT", true, clock.NowMs()), 5);
    // The day is now full at 10 of 10, so a win in another game adds 0.
    EXPECT_EQ(season::CountChampionshipGame(server->Database(), id, "LUDO", true, clock.NowMs()), 0);
    Json after = Season(client, "COMPETITION_SEASON_PLAYER_DATA_LOAD")["data"];
    EXPECT_EQ(after["Daily"], (Json{{"Rank", 1}, {"Score", 10}}));
    EXPECT_EQ(after["Weekly"], (Json{{"Rank", 1}, {"Score", 10}}));
}

TEST_F(SeasonEventsTest, SeasonBlockIsReportedAndKeptByRegistration) {
    std::string id;
    backend::Client& client = LoggedIn("08031234567", &id);
    // The block is set before the player registers, so the event below meets an existing entry and
    // must report it without turning it back to 1.
    Store().SetEntryStatus(kSeason, id, season::SeasonStore::kEntryBlocked);
    EXPECT_EQ(Season(client, "COMPETITION_PLAYER_REGISTER"), (Json{{"PlayerData", {{"Status", 0}}}}));
    EXPECT_EQ(Season(client, "COMPETITION_SEASON_PLAYER_DATA_LOAD")["data"]["PlayerData"]["Status2"], 0);
    // Even a won game counts 0 points for a blocked entry.
    EXPECT_EQ(season::CountChampionshipGame(server->Database(), id, "DICE", true, clock.NowMs()), 0);
}

TEST_F(SeasonEventsTest, RegistrationClosesWithTheSeason) {
    backend::Client& client = LoggedIn("08031234567");
    // The LL suffix is needed: 31 days are 2,678,400,000 ms, more than a 32-bit int holds. Login
    // comes first, while the season still runs.
    clock.Advance(31LL * 24 * 60 * 60 * 1000);
    EXPECT_EQ(Season(client, "COMPETITION_PLAYER_REGISTER")["errors"]["error"], "seasonOver");
}

TEST_F(SeasonEventsTest, FirstLoginIsStored) {
    backend::Client& client = LoggedIn("08031234567");
    // Each call sends the event again, so the two checks compare fresh answers from the server.
    auto record = [&] { return Event(client, "LOAD_DATA_PLAYER").GetScriptData().Json()["PlayerData"]["FirstLogin"]; };
    EXPECT_EQ(record(), false);
    EXPECT_FALSE(Event(client, "PLAYER_UPDATE_FIRSTLOGIN").HasErrors());
    EXPECT_EQ(record(), true);
}

TEST_F(SeasonEventsTest, WrongStaleOrMissingSeasonIdIsRefused) {
    backend::Client& client = LoggedIn("08031234567");
    const char* events[] = {"COMPETITION_SEASON_PLAYER_DATA_LOAD", "COMPETITION_PLAYER_REGISTER",
                            "COMPETITION_SEASON_LB_DAILY", "COMPETITION_SEASON_LB_WEEKLY",
                            "COMPETITION_SEASON_LB_TOTAL"};
    for (const char* key : events) {
        // Date and week are the same in all three variants, which leaves the season ID as the only
        // difference between them.
        Json board{{"date", "20240101"}, {"week", "20241"}};
        Json wrong = board, empty = board, number = board;
        wrong["seasonID"] = "SEASON-9";
        empty["seasonID"] = "";
        number["seasonID"] = 1;
        EXPECT_EQ(Season(client, key, wrong)["errors"]["error"], "wrongSeason") << key;
        EXPECT_EQ(Season(client, key, empty)["errors"]["error"], "wrongSeason") << key;
        // An ID of the wrong type is malformed, a different error from a string that names no
        // current season.
        EXPECT_EQ(Season(client, key, number)["errors"]["error"], protocol::kErrorMalformed) << key;
    }
    // The ID of a season that is no longer current.
    store::SeasonRecord next = *store::Project(server->Database()).CurrentSeason();
    // Only the ID changes, so the refusal below comes from the ID and not from the dates. Season
    // still sends SEASON-1 by default, which is now stale, while an explicit SEASON-2 is accepted.
    next.id = "SEASON-2";
    store::Project(server->Database()).PutCurrentSeason(next);
    EXPECT_EQ(Season(client, "COMPETITION_SEASON_PLAYER_DATA_LOAD")["errors"]["error"], "wrongSeason");
    EXPECT_FALSE(Season(client, "COMPETITION_PLAYER_REGISTER", {{"seasonID", "SEASON-2"}}).contains("errors"));
}

TEST_F(SeasonEventsTest, BlockedAccountIsRefused) {
    std::string id;
    backend::Client& client = LoggedIn("08031234567", &id);
    // The block falls after login, so the events themselves have to check the account status; a
    // check at login alone would let this session carry on.
    store::Players(server->Database()).SetStatus(id, store::kStatusBlocked);
    for (const char* key : {"COMPETITION_SEASON_PLAYER_DATA_LOAD", "COMPETITION_PLAYER_REGISTER", "PLAYER_UPDATE_FIRSTLOGIN",
                            "COMPETITION_SEASON_LB_TOTAL"})
        EXPECT_EQ(Season(client, key)["errors"]["action"], "Block") << key;
    // The refused registration must not have left an entry behind.
    EXPECT_FALSE(Store().EntryStatus(kSeason, id).has_value());
}

}  // namespace
}  // namespace server::testing
