// The project data and the current season, both kept by the server.
#include "protocol/Messages.h"
#include "server/events/EventTable.h"
#include "server/events/Services.h"
#include "server/store/Project.h"

namespace server::events {

// The key spellings here are what clients read, so renaming one changes the reply. The two enable
// flags sit one level down, under "Other".
Json SeasonJson(const store::SeasonRecord& s) {
    Json season;
    season["ID"] = s.id;
    season["SeasonName"] = s.name;
    season["StartTime"] = s.startMs;
    season["EndTime"] = s.endMs;
    season["MaxGamePlays_Daily"] = s.maxDaily;
    season["MaxGamePlays_Weekly"] = s.maxWeekly;
    season["PrizesDaily"] = s.prizesDaily;
    season["PrizesWeekly"] = s.prizesWeekly;
    season["PointsWon"] = s.pointsWon;
    season["PointsLost"] = s.pointsLost;
    season["Other"] = Json{{"Enable_Normal", s.enableNormal}, {"Enable_Final", s.enableFinal}};
    return season;
}

namespace {

// A setting that is absent and one that is not a JSON object get the same refusal, so a successful
// reply carries an object.
void LoadProject(EventCall& call, Services& s) {
    auto data = store::Project(s.db).Setting("project");
    if (!data || !data->is_object()) return call.Fail(protocol::MakeErrorRecord("noProjectData"));
    call.Ok(Json(*data));
}

void LoadSeason(EventCall& call, Services& s) {
    store::Project project(s.db);
    auto season = project.CurrentSeason();
    if (!season) return call.Fail(protocol::MakeErrorRecord("noSeason"));
    Json data{{"SeasonData", SeasonJson(*season)}};
    // PlayerData is left out when the player has no status for this season. The test is for
    // presence, so a status of 0 is still sent.
    if (auto status = project.SeasonStatus(season->id, call.PlayerId())) data["PlayerData"] = Json{{"Status", *status}};
    call.Ok(std::move(data));
}

}  // namespace

// The handlers hold the services by reference, so the services must outlive the table.
void AddProjectEvents(EventTable& table, Services& s) {
    table.Add("LOAD_DATA_PROJECT", [&s](EventCall& call) { LoadProject(call, s); });
    table.Add("COMPETITION_SEASON_LOAD", [&s](EventCall& call) { LoadSeason(call, s); });
}

}  // namespace server::events
