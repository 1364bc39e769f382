#include "server/season/SeasonDraws.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "server/money/MatchMoney.h"
#include "server/season/SeasonCalendar.h"
#include "server/season/SeasonStore.h"
#include "server/store/Project.h"

namespace server::season {
namespace {

constexpr std::int64_t kDayMs = 24 * 60 * 60 * 1000;

std::vector<std::int64_t> Prizes(const nlohmann::json& list) {
    std::vector<std::int64_t> prizes;
    for (const auto& prize : list)
        if (prize.is_number_integer()) prizes.push_back(prize.get<std::int64_t>());
    return prizes;
}

}  // namespace

int SeasonDraws::HoldDue() {
    auto season = store::Project(db).CurrentSeason();
    if (!season) return 0;
    const std::int64_t now = clock.NowMs();
    const std::int64_t until = std::min(now, season->endMs);
    SeasonStore store(db);
    std::vector<DrawPrize> paid;
    int held = 0;
    auto hold = [&](Period period, const std::string& key) {
        if (store.DrawHeld(season->id, period, key)) return;
        bool daily = period == Period::Day;
        auto prizes = Prizes(daily ? season->prizesDaily : season->prizesWeekly);
        auto places = store.HoldDraw(season->id, period, key, daily ? season->maxDaily : season->maxWeekly, prizes, now);
        paid.insert(paid.end(), places.begin(), places.end());
        ++held;
    };
    // Every day of the season so far, and every week those days fall in; a week whose days span
    // two years has a key in each, and each key is a period of its own.
    std::set<std::string> weeks;
    for (std::int64_t day = DayStartMs(season->startMs); day < until; day += kDayMs) {
        std::string dayKey = DayKey(day);
        if (IsPastDay(dayKey, now)) hold(Period::Day, dayKey);
        std::string weekKey = WeekKey(day);
        if (weeks.insert(weekKey).second && IsPastWeek(weekKey, now)) hold(Period::Week, weekKey);
    }
    // Pushed after the commit, so that a winner never hears of a credit that was rolled back.
    store::Ledger ledger(db);
    for (const DrawPrize& place : paid)
        if (!place.transactionId.empty())
            push.PushScriptMessage(place.playerId, money::TransactionRecord({place.playerId, place.transactionId,
                                                                             ledger.BalancesOf(place.playerId)}));
    return held;
}

std::int64_t SeasonDraws::MsUntilNextDue() const {
    const std::int64_t now = clock.NowMs();
    return DayStartMs(now) + kDayMs - now;
}

}  // namespace server::season
