/*
 * Checks how backend season records and player data are copied into the Global fields. Record and
 * PlayerData build complete input, which the tests then cut down or extend. Global outlives a
 * single test, so each test first sets the fields whose change it wants to see.
 */
#include <gtest/gtest.h>

#include "core/Global.h"
#include "match/season/SeasonData.h"

namespace {

using protocol::Json;

Json Record() {
    Json points{{"SNOOKER", 4}, {"DICE", 3}, {"WHOT", 2}, {"LUDO", 1}};
    return Json{{"SeasonName", "Dry"},        {"StartTime", 1000999},       {"EndTime", 5000000},
                {"MaxGamePlays_Daily", 10},   {"MaxGamePlays_Weekly", 40},  {"PrizesDaily", {3, 2, 1}},
                {"PrizesWeekly", {30, 20, 10}}, {"PointsWon", points},       {"PointsLost", points},
                {"Other", {{"Enable_Normal", true}, {"Enable_Final", true}}}};
}

Json PlayerData(int status1, int status2) {
    return Json{{"data",
                 {{"SeasonData", Record()},
                  {"PlayerData", {{"Coin", 7}, {"Cash", 9}, {"FirstDeposit", true}, {"Status1", status1}, {"Status2", status2}}}}}};
}

TEST(SeasonDataTest, ARecordMissingAMemberIsAppliedUpToThatMember) {
    // These old values differ from the record's, so the checks below can tell an applied member
    // from an untouched one. Nothing is rolled back on the throw: members read before the gap stay
    // changed.
    Global::PrizesDaily = {9};
    Global::IsEnableFinal = false;
    Json record = Record();
    record.erase("PrizesWeekly");
    EXPECT_THROW(season::ApplySeasonRecord(backend::Data(record)), backend::MalformedData);
    EXPECT_EQ(Global::SeasonStartTime, 1000) << "999 ms dropped";
    EXPECT_EQ(Global::PrizesDaily, (std::vector<std::int32_t>{3, 2, 1})) << "before the gap: new";
    EXPECT_FALSE(Global::IsEnableFinal) << "after the gap: old";
}

TEST(SeasonDataTest, PlayerDataResetsTheCountersAndTellsTheBlock) {
    // Non-zero starting values make the reset visible, since the input has neither a Daily nor a
    // Weekly part.
    Global::WP_Daily = Global::WP_Weekly = Global::Last_Rank = 5;
    EXPECT_EQ(season::ApplySeasonPlayerData(backend::Data(PlayerData(1, 1))), season::SeasonBlock::None);
    EXPECT_EQ(Global::WP_Daily + Global::WP_Weekly + Global::Last_Rank, 0) << "no Daily or Weekly: all 0";
    EXPECT_EQ(Global::KZ_Coins, 7);
    EXPECT_EQ(Global::Real_Coins, 9);

    Json withCounters = PlayerData(1, 1);
    withCounters["data"]["Daily"] = Json{{"Rank", 3}, {"Score", 12}};
    withCounters["data"]["Weekly"] = Json{{"Rank", 8}, {"Score", 30}};
    season::ApplySeasonPlayerData(backend::Data(withCounters));
    // Both parts carry a rank, 3 and 8, but Last_Rank takes the daily one; the two scores go to
    // separate fields.
    EXPECT_EQ(Global::Last_Rank, 3) << "the weekly rank changes no rank field";
    EXPECT_EQ(Global::WP_Daily, 12);
    EXPECT_EQ(Global::WP_Weekly, 30);

    struct Case {
        int status1, status2;
        season::SeasonBlock block;
    } cases[] = {{0, 5, season::SeasonBlock::Account}, {1, 0, season::SeasonBlock::Season}, {1, 1, season::SeasonBlock::None}};
    // Status1 of 0 reports an account block even with Status2 at 5, Status1 of 1 with Status2 of 0
    // reports a season block, and 1 with 1 reports none.
    for (const Case& c : cases) EXPECT_EQ(season::ApplySeasonPlayerData(backend::Data(PlayerData(c.status1, c.status2))), c.block);
}

}  // namespace
