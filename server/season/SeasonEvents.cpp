// Every season event but the season load names the season it means ("seasonID"): only the
// current season is answered, so a client holding an old ID learns it instead of reading another
// season's data.
#include "server/season/SeasonEvents.h"

#include <vector>

#include "protocol/Messages.h"
#include "server/season/SeasonCalendar.h"
#include "server/season/SeasonStore.h"
#include "server/store/Players.h"
#include "server/store/Project.h"

namespace server::season {
namespace {

using events::EventCall;
using events::Services;
using protocol::Json;

// Longer boards are cut: the app's new-rank panel shows places up to 100 only.
constexpr int kBoardRows = 100;

std::optional<store::SeasonRecord> NamedSeason(EventCall& call, Services& s) {
    auto id = call.Text("seasonID", 64);
    if (!id) return std::nullopt;
    auto season = store::Project(s.db).CurrentSeason();
    if (!season) {
        call.Fail(protocol::MakeErrorRecord("noSeason"));
        return std::nullopt;
    }
    if (*id != season->id) {
        call.Fail(protocol::MakeErrorRecord("wrongSeason"));
        return std::nullopt;
    }
    return season;
}

Json RankAndScore(const BoardRow& row) { return Json{{"Rank", row.rank}, {"Score", row.score}}; }

// "Status1" is the account's status, "Status2" the season entry's; a player without an entry is
// not blocked from the season (the lobby must still reach its register page), so it reads 1.
void LoadPlayerData(EventCall& call, Services& s) {
    auto season = NamedSeason(call, s);
    if (!season) return;
    auto player = store::Players(s.db).FindById(call.PlayerId());
    if (!player) return call.Fail(protocol::MakeErrorRecord("unknownPlayer"));
    SeasonStore store(s.db);
    std::int64_t now = s.clock.NowMs();
    Json data = Json::object();
    if (auto today = store.RowOf(season->id, Period::Day, DayKey(now), player->id)) data["Daily"] = RankAndScore(*today);
    if (auto week = store.RowOf(season->id, Period::Week, WeekKey(now), player->id)) data["Weekly"] = RankAndScore(*week);
    Json record = events::SeasonJson(*season);
    record.erase("ID");
    data["SeasonData"] = std::move(record);
    data["PlayerData"] = Json{{"Coin", player->coins},
                              {"Cash", player->cash},
                              {"FirstDeposit", player->firstDeposit},
                              {"Status1", player->status},
                              {"Status2", store.EntryStatus(season->id, player->id).value_or(SeasonStore::kEntryRegistered)}};
    call.Ok(Json{{"data", std::move(data)}});
}

// Registration is free and creates the entry with status 1; an existing entry (a blocked one
// included) is left as it is and reported.
void RegisterPlayer(EventCall& call, Services& s) {
    auto season = NamedSeason(call, s);
    if (!season) return;
    if (s.clock.NowMs() >= season->endMs) return call.Fail(protocol::MakeErrorRecord("seasonOver"));
    int status = SeasonStore(s.db).Register(season->id, call.PlayerId());
    call.Ok(Json{{"PlayerData", Json{{"Status", status}}}});
}

void UpdateFirstLogin(EventCall& call, Services& s) {
    if (!SeasonStore(s.db).ConfirmFirstLogin(call.PlayerId()))
        return call.Fail(protocol::MakeErrorRecord("unknownPlayer"));
    call.Ok();
}

Json Rows(const std::vector<BoardRow>& rows, bool withGamePlays) {
    Json list = Json::array();
    for (const auto& row : rows) {
        Json item{{"UserId", row.userId}, {"Rank", row.rank}, {"Score", row.score},
                  {"UserName", row.userName}, {"ImageID", row.imageId}};
        if (withGamePlays) item["GamePlays"] = row.gamePlays;
        list.push_back(std::move(item));
    }
    return list;
}

// A finished day's or week's board carries the winners of its draw, which the clock holds when
// the period ends (SeasonDraws); the current period has none yet.
void PeriodBoard(EventCall& call, Services& s, Period period) {
    auto season = NamedSeason(call, s);
    if (!season) return;
    bool daily = period == Period::Day;
    auto key = call.Text(daily ? "date" : "week", 16);
    if (!key) return;
    if (daily ? !IsDayKey(*key) : !IsWeekKey(*key)) return call.Malformed(daily ? "date" : "week");
    SeasonStore store(s.db);
    call.Ok(Json{{"data", Rows(store.Board(season->id, period, *key, kBoardRows), daily)},
                 {"winners", store.Winners(season->id, period, *key)}});
}

void TotalBoard(EventCall& call, Services& s) {
    auto season = NamedSeason(call, s);
    if (!season) return;
    call.Ok(Json{{"data", Rows(SeasonStore(s.db).Board(season->id, Period::Total, "", kBoardRows), false)}});
}

}  // namespace

void AddSeasonEvents(events::EventTable& table, Services& s) {
    table.Add("COMPETITION_SEASON_PLAYER_DATA_LOAD", [&s](EventCall& call) { LoadPlayerData(call, s); });
    table.Add("COMPETITION_PLAYER_REGISTER", [&s](EventCall& call) { RegisterPlayer(call, s); });
    table.Add("PLAYER_UPDATE_FIRSTLOGIN", [&s](EventCall& call) { UpdateFirstLogin(call, s); });
    table.Add("COMPETITION_SEASON_LB_DAILY", [&s](EventCall& call) { PeriodBoard(call, s, Period::Day); });
    table.Add("COMPETITION_SEASON_LB_WEEKLY", [&s](EventCall& call) { PeriodBoard(call, s, Period::Week); });
    table.Add("COMPETITION_SEASON_LB_TOTAL", [&s](EventCall& call) { TotalBoard(call, s); });
}

}  // namespace server::season
