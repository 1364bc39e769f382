#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include "server/common/Random.h"
#include "server/season/SeasonCalendar.h"
#include "server/season/SeasonDraws.h"
#include "server/season/SeasonGames.h"
#include "server/season/SeasonStore.h"
#include "server/store/Ledger.h"
#include "server/store/Migrations.h"
#include "server/store/Players.h"
#include "server/store/Project.h"

namespace server::season {
namespace {

using protocol::Json;

constexpr std::int64_t kHourMs = 60 * 60 * 1000;
constexpr std::int64_t kDayMs = 24 * kHourMs;
// Monday 8 January 2024, 10:00 UTC; the championship day ends at 23:00 UTC.
constexpr std::int64_t kMonday = 1704708000000;
constexpr std::int64_t kMondayEnds = 1704754800000;

class RecordingPush final : public net::PlayerPush {
public:
    bool PushToPlayer(std::string_view playerId, const Json& message) override {
        pushed.emplace_back(std::string(playerId), message);
        return true;
    }
    std::vector<std::pair<std::string, Json>> pushed;
};

class SeasonDrawsTest : public ::testing::Test {
protected:
    void SetUp() override {
        file = std::filesystem::temp_directory_path() / ("tarmolin-draws-" + RandomHex(6) + ".sqlite");
        Open();
        store::SeasonRecord season;
        season.id = "S1";
        season.name = "Season";
        season.startMs = kMonday;
        season.endMs = kMonday + 60 * kDayMs;
        season.maxDaily = 2;
        season.maxWeekly = 4;
        season.prizesDaily = Json::array({500, 300, 100});
        season.prizesWeekly = Json::array({9000, 0, 1000});
        season.pointsWon = Json{{"DICE", 1}};
        season.pointsLost = Json{{"DICE", 1}};
        store::Project(*db).PutCurrentSeason(season);
    }
    void TearDown() override {
        draws.reset();
        db.reset();
        for (auto suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
    }
    // Also what a restart does: the same file, a new draw keeper with nothing in memory.
    void Open() {
        draws.reset();
        db = std::make_unique<store::Db>(file);
        store::Migrate(*db, store::ServerMigrations());
        draws = std::make_unique<SeasonDraws>(*db, clock, push);
    }
    std::string Player(int games) {
        store::NewPlayer p;
        p.phone = "234" + std::to_string(players++);
        p.passwordHash = "x";
        std::string id = *store::Players(*db).Create(p, 1);
        SeasonStore(*db).Register("S1", id);
        for (int n = 0; n < games; ++n) CountChampionshipGame(*db, id, "DICE", true, clock.NowMs());
        return id;
    }
    // Cash credited and pushed per player.
    std::map<std::string, std::int64_t> PushedCash() {
        std::map<std::string, std::int64_t> cash;
        for (const auto& [player, message] : push.pushed) {
            const Json& data = message["data"];
            EXPECT_EQ(data["TRANSACTION"], "");
            EXPECT_FALSE(data["ID"].get<std::string>().empty());
            EXPECT_EQ(data["CASH"], store::Ledger(*db).BalancesOf(player).cash);
            cash[player] = data["CASH"];
        }
        return cash;
    }

    std::filesystem::path file;
    ManualClock clock{kMonday};
    RecordingPush push;
    std::unique_ptr<store::Db> db;
    std::unique_ptr<SeasonDraws> draws;
    int players = 0;
};

TEST_F(SeasonDrawsTest, DayDrawIsHeldWhenTheDayEndsOnceAcrossARestart) {
    std::string a = Player(2), b = Player(3), c = Player(1);  // c stays below the daily cap of 2
    std::string day = DayKey(clock.NowMs());
    clock = ManualClock(kMondayEnds - 1);
    EXPECT_EQ(draws->HoldDue(), 0);
    EXPECT_TRUE(push.pushed.empty());

    clock = ManualClock(kMondayEnds);
    EXPECT_EQ(draws->HoldDue(), 1);
    auto winners = SeasonStore(*db).Winners("S1", Period::Day, day);
    ASSERT_EQ(winners.size(), 2u);
    auto cash = PushedCash();
    EXPECT_EQ(cash, (std::map<std::string, std::int64_t>{{winners[0], 500}, {winners[1], 300}}));
    EXPECT_FALSE(cash.contains(c));
    EXPECT_TRUE(cash.contains(a) && cash.contains(b));

    push.pushed.clear();
    EXPECT_EQ(draws->HoldDue(), 0);
    Open();
    clock = ManualClock(kMondayEnds + 2 * kHourMs);
    EXPECT_EQ(draws->HoldDue(), 0);
    EXPECT_TRUE(push.pushed.empty());
    EXPECT_EQ(store::Ledger(*db).BalancesOf(winners[0]).cash, 500);
}

TEST_F(SeasonDrawsTest, DrawsThatFellDueWhileDownAreHeldOnStartEachOnce) {
    std::string steady = Player(2);  // Monday: daily cap reached
    clock.Advance(kDayMs);
    CountChampionshipGame(*db, steady, "DICE", true, clock.NowMs());
    CountChampionshipGame(*db, steady, "DICE", true, clock.NowMs());  // Tuesday too: the weekly cap of 4
    Player(0);

    // Down from Tuesday until Wednesday of the next week: nine days and one week ended.
    Open();
    clock = ManualClock(kMonday + 9 * kDayMs);
    EXPECT_EQ(draws->HoldDue(), 10);
    EXPECT_EQ(PushedCash(), (std::map<std::string, std::int64_t>{{steady, 500 + 500 + 9000}}));
    EXPECT_EQ(push.pushed.size(), 3u);  // the weekly second prize of 0 moves nothing and pushes nothing
    EXPECT_EQ(SeasonStore(*db).Winners("S1", Period::Week, WeekKey(kMonday)), std::vector<std::string>{steady});
    // A day with nobody qualified is held too, with no winner, and never again.
    EXPECT_TRUE(SeasonStore(*db).DrawHeld("S1", Period::Day, DayKey(kMonday + 3 * kDayMs)));
    EXPECT_TRUE(SeasonStore(*db).Winners("S1", Period::Day, DayKey(kMonday + 3 * kDayMs)).empty());

    Open();
    EXPECT_EQ(draws->HoldDue(), 0);
    EXPECT_EQ(store::Ledger(*db).BalancesOf(steady).cash, 10000);
}

TEST_F(SeasonDrawsTest, NextWakeUpIsTheNextChampionshipDay) {
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {kMondayEnds - 1000, 1000},   // 23:59:59 UTC+1
        {kMondayEnds, kDayMs},        // 00:00 UTC+1: a whole day to go
        {kMonday, 13 * kHourMs},      // 11:00 UTC+1
    };
    for (auto [now, wait] : cases) {
        clock = ManualClock(now);
        EXPECT_EQ(draws->MsUntilNextDue(), wait) << now;
    }
}

TEST_F(SeasonDrawsTest, NothingIsHeldAfterTheSeasonForDaysOutsideIt) {
    Player(2);
    clock = ManualClock(kMonday + 200 * kDayMs);
    // The season's sixty-one days (its last one cut short by the end) and the nine weeks they
    // touch (8 January to 8 March), nothing beyond.
    EXPECT_EQ(draws->HoldDue(), 61 + 9);
    EXPECT_EQ(draws->HoldDue(), 0);
}

}  // namespace
}  // namespace server::season
