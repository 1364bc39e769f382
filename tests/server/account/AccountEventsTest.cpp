/*
 * Checks the transaction history, the weekly statistics and the bot administration by sending
 * events from logged-in clients to an in-process server. Money and matches bypass the events:
 * Credit and PlayMatch write straight to the server's database, and the events then read back what
 * was booked. The week arithmetic is tested directly through WeekOf. Tests that move money end by
 * comparing balances with the sums of the ledger rows.
 */
#include "tests/server/account/AccountFixture.h"

#include "server/account/Account.h"
#include "server/store/Media.h"

namespace server::testing {
namespace {

using protocol::Json;

class AccountEventsTest : public AccountFixture {
protected:
    // A missing RESULTS becomes an empty array, and the error check is an EXPECT that does not
    // stop the test. A caller that expects a refusal therefore uses Event directly, since History
    // would report it as a failure.
    Json History(backend::Client& client, const std::string& playerId, const std::string& startId, int limit) {
        auto reply = Event(client, "LOAD_TRANSACTION_PLAYER",
                           {{"PlayerID", playerId}, {"StartID", startId}, {"Count_Limit", limit}});
        EXPECT_FALSE(reply.HasErrors()) << reply.GetErrors().ToJson();
        return reply.GetScriptData().Json().value("RESULTS", Json::array());
    }
};

TEST_F(AccountEventsTest, HistoryListsOnlyTheCallersMovementsNewestFirstPageByPage) {
    std::string ada, bayo;
    backend::Client& a = LoggedIn("08011111111", &ada);
    backend::Client& b = LoggedIn("08022222222", &bayo);
    Credit(ada, store::Currency::Cash, 1000, "deposit");
    Credit(bayo, store::Currency::Coin, 300, "voucher");
    // The payout is both stakes less 30 percent: 200 - 60 = 140. Ada's cash goes from 1000 to 900
    // to 1040, while Bayo pays in coins and keeps 200.
    PlayMatch("m1", "LUDO_2", 100, ada, bayo, ada);  // both stake 100; Ada wins 140

    Json page = History(a, ada, "~", 10);
    ASSERT_EQ(page.size(), 3u) << page.dump();
    struct Expected { const char* target; const char* mode; std::int64_t amount; };
    // Amounts are positive in both directions and Mode tells them apart. The payout comes first
    // because it was booked after the stake.
    const Expected expected[] = {{"LUDO", "INC", 140}, {"LUDO", "DEC", 100}, {"deposit", "INC", 1000}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(page[i]["Target"], expected[i].target) << i;
        EXPECT_EQ(page[i]["Mode"], expected[i].mode) << i;
        EXPECT_EQ(page[i]["Amount"], expected[i].amount) << i;
        EXPECT_TRUE(page[i]["ID"].is_string() && page[i]["TimeStamp"].is_number_integer()) << i;
    }
    // Bayo's stake took 100 of his coins; his voucher and stake are his own, never Ada's.
    Json theirs = History(b, bayo, "~", 10);
    ASSERT_EQ(theirs.size(), 2u);
    EXPECT_EQ(theirs[1]["Target"], "voucher");

    // Paging continues after the last row shown, and ends empty.
    Json first = History(a, ada, "~", 2);
    ASSERT_EQ(first.size(), 2u);
    // The start is exclusive: the first page holds payout and stake, and passing the stake's ID
    // leaves one row, the deposit.
    Json second = History(a, ada, first[1]["ID"], 2);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0]["Target"], "deposit");
    EXPECT_TRUE(History(a, ada, second[0]["ID"], 2).empty());

    // Another player's ID or another player's movement as the start shows nothing of theirs.
    EXPECT_TRUE(Event(a, "LOAD_TRANSACTION_PLAYER", {{"PlayerID", bayo}, {"StartID", "~"}, {"Count_Limit", 10}})
                    .HasErrors());
    // Ada's deposit was booked before Bayo's voucher, so a start used merely as a point in time
    // would have listed it. The empty page shows that the start row must belong to the caller.
    EXPECT_TRUE(History(a, ada, theirs[1]["ID"], 10).empty());
    ExpectBalancesMatchLedger(ada);
    ExpectBalancesMatchLedger(bayo);
}

TEST_F(AccountEventsTest, WeeklyWindowRunsMondayToSundayInUtcPlusOne) {
    struct Case { std::int64_t now, start; int week; };
    const Case cases[] = {
        {1577836800000, 1577660400000, 1},  // Wed 2020-01-01 00:00 UTC: ISO week 1 began Mon 2019-12-30
        {1578267000000, 1578265200000, 2},  // Sun 2020-01-05 23:30 UTC is already Monday in UTC+1
        {1578265199999, 1577660400000, 1},  // the last millisecond of week 1
    };
    for (const Case& c : cases) {
        account::ChallengeWindow w = account::WeekOf(c.now);
        EXPECT_EQ(w.startMs, c.start) << c.now;
        // The end is inclusive, one millisecond before the next Monday. Week 1 starts at
        // 1577660400000, and adding 604800000 - 1 gives 1578265199999, the instant of the third
        // case; one millisecond later week 2 starts.
        EXPECT_EQ(w.endMs, c.start + 7 * 24 * 3600 * 1000 - 1) << c.now;
        EXPECT_EQ(w.week, c.week) << c.now;
    }
}

TEST_F(AccountEventsTest, WeeklyStatisticsCountSettledGamesAndCupsAtTheFee) {
    std::string ada, bayo;
    backend::Client& a = LoggedIn("08011111111", &ada);
    LoggedIn("08022222222", &bayo);
    // Each player stakes 850 in total over the eight matches, so 1000 covers the stakes even
    // without a win.
    Credit(ada, store::Currency::Cash, 1000, "deposit");
    Credit(bayo, store::Currency::Cash, 1000, "deposit");
    PlayMatch("w1", "WHOT_2", 100, ada, bayo, ada);
    PlayMatch("w2", "WHOT_2", 200, ada, bayo, bayo);
    PlayMatch("w3", "WHOT_2", 50, ada, bayo, ada);  // below the fee
    PlayMatch("c1", "SNOOKER_8", 100, ada, bayo, ada);  // a cup, by its entry match
    PlayMatch("g1", "SNOOKER_TOURNAMENT", 100, ada, bayo, bayo);  // a cup's group game: not counted again
    PlayMatch("c2", "DICE_80", 100, ada, bayo, bayo);
    PlayMatch("l4", "LUDO_4", 100, ada, bayo, ada);  // every table size counts
    PlayMatch("s1", "SOCCER_8_KICKOFF", 100, ada, bayo, ada);  // not one of the four games

    auto window = Event(a, "ANALYTICS_CHALLENGE_LOAD");
    ASSERT_FALSE(window.HasErrors()) << window.GetErrors().ToJson();
    Json result = window.GetScriptData().Json()["Result"];
    EXPECT_EQ(result["Entry"], 100);
    EXPECT_LE(result["Start"].get<std::int64_t>(), clock.NowMs());
    EXPECT_GE(result["End"].get<std::int64_t>(), clock.NowMs());

    auto counts = Event(a, "ANALYTICS_PLAYER_ACTIVE",
                        {{"PhoneNum", "08011111111"}, {"StartTime", result["Start"]}, {"EndTime", result["End"]},
                         {"StartEntryFee", result["Entry"]}});
    ASSERT_FALSE(counts.HasErrors()) << counts.GetErrors().ToJson();
    Json c = counts.GetScriptData().Json();
    // WHOT counts w1 and w2 but not w3, whose stake of 50 is below 100; a stake equal to the fee
    // counts. Ada won only w1 of those two. The cup c1 and its group game g1 leave SNOOKER at 0
    // here, and c1 appears once under tournaments.
    EXPECT_EQ(c["GameCount"], Json({{"WHOT", 2}, {"SNOOKER", 0}, {"LUDO", 1}, {"DICE", 0}}));
    EXPECT_EQ(c["GameWinCount"], Json({{"WHOT", 1}, {"SNOOKER", 0}, {"LUDO", 1}, {"DICE", 0}}));
    EXPECT_EQ(c["TournamentCount"], Json({{"WHOT", 0}, {"SNOOKER", 1}, {"LUDO", 0}, {"DICE", 1}}));
    EXPECT_EQ(c["TournamentWinCount"], Json({{"WHOT", 0}, {"SNOOKER", 1}, {"LUDO", 0}, {"DICE", 0}}));

    // A window before the games counts nothing; another player's phone is refused.
    auto before = Event(a, "ANALYTICS_PLAYER_ACTIVE",
                        {{"PhoneNum", "08011111111"}, {"StartTime", 0}, {"EndTime", 1000}, {"StartEntryFee", 0}});
    // The fee is 0 in this request, so only the time bounds can keep the WHOT matches out.
    EXPECT_EQ(before.GetScriptData().Json()["GameCount"]["WHOT"], 0);
    EXPECT_TRUE(Event(a, "ANALYTICS_PLAYER_ACTIVE",
                      {{"PhoneNum", "08022222222"}, {"StartTime", 0}, {"EndTime", 1000}, {"StartEntryFee", 0}})
                    .HasErrors());
    ExpectBalancesMatchLedger(ada);
}

TEST_F(AccountEventsTest, BotAdministrationIsRefusedToPlayersAndWorksForAnAdministrator) {
    std::string adminId;
    backend::Client& player = LoggedIn("08011111111");
    backend::Client& admin = LoggedIn(kAdminPhone, &adminId);
    // Neither the bot nor the image exists yet. Getting notAdministrator and no other error shows
    // that the caller's rights are checked before the bot is looked up.
    const std::pair<const char*, Json> events[] = {
        {"LOAD_PLAYER_LIST", {{"lastInfo", "bot"}, {"condition", "PhoneNum"}}},
        {"BOT_CREATE_PLAYER", {{"botID", "bot0001"}}},
        {"BOT_UPDATE_IMG", {{"botID", "bot0001"}, {"imageID", "x"}}},
    };
    for (const auto& [key, attributes] : events) {
        auto reply = Event(player, key, attributes);
        EXPECT_EQ(reply.GetErrors().GetString("error"), "notAdministrator") << key;
    }
    EXPECT_FALSE(store::Players(server->Database()).FindByPhone("bot0001"));

    // Created in reverse, so that the name order checked below cannot come from the order of
    // creation.
    for (const char* name : {"bot0002", "bot0001"})
        EXPECT_FALSE(Event(admin, "BOT_CREATE_PLAYER", {{"botID", name}}).HasErrors()) << name;
    EXPECT_EQ(Event(admin, "BOT_CREATE_PLAYER", {{"botID", "bot0001"}}).GetErrors().GetString("error"), "botExists");
    EXPECT_EQ(Event(admin, "BOT_CREATE_PLAYER", {{"botID", "bot01"}}).GetErrors().GetString("error"),
              "invalidBotName");

    // lastInfo is an exclusive lower bound on the name. The text bot sorts before bot0001, so it
    // opens the list; passing bot0001 further down continues with bot0002.
    auto list = Event(admin, "LOAD_PLAYER_LIST", {{"lastInfo", "bot"}, {"condition", "PhoneNum"}});
    Json rows = list.GetScriptData().Json()["Result"];
    ASSERT_EQ(rows.size(), 2u) << rows.dump();  // bots only, in name order
    EXPECT_EQ(rows[0]["PhoneNum"], "bot0001");
    EXPECT_EQ(rows[0]["NickName"], "bot0001");
    EXPECT_EQ(rows[0]["ImageID"], "");
    Json next = Event(admin, "LOAD_PLAYER_LIST", {{"lastInfo", "bot0001"}, {"condition", "PhoneNum"}})
                    .GetScriptData().Json()["Result"];
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0]["PhoneNum"], "bot0002");

    // The picture must be the administrator's own upload.
    store::Media(server->Database()).AddUpload({"up-admin", adminId, "image/png", 10}, clock.NowMs());
    EXPECT_TRUE(Event(admin, "BOT_UPDATE_IMG", {{"botID", "bot0001"}, {"imageID", "up-none"}}).HasErrors());
    EXPECT_FALSE(Event(admin, "BOT_UPDATE_IMG", {{"botID", "bot0001"}, {"imageID", "up-admin"}}).HasErrors());
    EXPECT_EQ(store::Players(server->Database()).FindByPhone("bot0001")->imageId, "up-admin");

    // A bot account cannot be logged into.
    EXPECT_TRUE(Login(NewClient(), "bot0001", "abc123").HasErrors());
    ExpectBalancesMatchLedger(rows[0]["PlayerID"]);
}

}  // namespace
}  // namespace server::testing
