/*
 * Copies season replies from the backend into the Global fields and acts on account or season
 * blocks. Both kinds of reply pass their record through ApplySeasonRecord. Load_SeasonPlayerData
 * sends the request, and its reply runs through OnSeasonPlayerDataReply, which applies the data
 * before it looks at the block. Fields are written one by one, so a MalformedData exception leaves
 * the earlier ones new and the later ones as they were.
 */
#include "match/season/SeasonData.h"

#include "core/Backend_Manager.h"
#include "core/Global.h"
#include "core/LoadSceneManager.h"
#include "core/ShellCalls.h"
#include "platform/backend/Requests.h"

#include <utility>

namespace season {
namespace {

constexpr const char* kGames[] = {"SNOOKER", "DICE", "WHOT", "LUDO"};
// Carries the reason for the return across the scene change; TakeSeasonBlockReturn reads and
// clears it in one step.
bool seasonBlockReturn = false;

// Turns an absent child into an exception, so callers need no check of their own.
backend::Data Required(const backend::Data& parent, const std::string& key) {
    auto child = parent.GetData(key);
    if (!child) throw backend::MalformedData("missing \"" + key + "\"");
    return *child;
}

std::vector<std::int32_t> IntList(const backend::Data& record, const std::string& key) {
    auto numbers = record.GetNumberList(key);
    if (!numbers) throw backend::MalformedData("missing \"" + key + "\"");
    std::vector<std::int32_t> out;
    // Drops the fraction. The step through 64 bits keeps values beyond the 32-bit range from being
    // converted straight from double, which would be undefined.
    for (double n : *numbers) out.push_back(static_cast<std::int32_t>(static_cast<std::int64_t>(n)));
    return out;
}

// A new map, filled in the fixed game order (a missing game stops the filling there).
void FillPoints(std::map<std::string, std::int32_t>& target, const backend::Data& points) {
    target = {};
    // The right side is evaluated first, so a game whose number is missing throws before an entry
    // is created for it.
    for (const char* game : kGames) target[game] = static_cast<std::int32_t>(points.GetLong(game));
}

std::int64_t Seconds(const backend::Data& record, const std::string& key) { return record.GetLong(key) / 1000; }

}  // namespace

void ApplySeasonRecord(const backend::Data& record) {
    Global::SeasonName = record.GetString("SeasonName").value_or("");
    Global::SeasonStartTime = Seconds(record, "StartTime");
    Global::SeasonEndTime = Seconds(record, "EndTime");
    Global::SeasonCastedCount_Daily = static_cast<std::int32_t>(record.GetLong("MaxGamePlays_Daily"));
    Global::SeasonCastedCount_Weekly = static_cast<std::int32_t>(record.GetLong("MaxGamePlays_Weekly"));
    // The list is built before the assignment, so a missing key leaves the old prizes in place.
    Global::PrizesDaily = IntList(record, "PrizesDaily");
    Global::PrizesWeekly = IntList(record, "PrizesWeekly");
    FillPoints(Global::PointsWon, Required(record, "PointsWon"));
    FillPoints(Global::PointsLost, Required(record, "PointsLost"));
    backend::Data other = Required(record, "Other");
    Global::IsEnableNormalMode = other.GetBoolean("Enable_Normal");
    Global::IsEnableFinal = other.GetBoolean("Enable_Final");
}

void ApplySeasonLoad(const backend::Data& scriptData) {
    backend::Data record = Required(scriptData, "SeasonData");
    Global::SeasonID = record.GetString("ID").value_or("");
    ApplySeasonRecord(record);
    auto player = scriptData.GetData("PlayerData");
    // 0 means no season entry, 1 an entry with a non-zero status, -1 an entry whose status is 0.
    // It is set last, so a malformed record leaves the previous value.
    Global::StatusInSeason = !player ? 0 : player->GetInt("Status") != 0 ? 1 : -1;
}

SeasonBlock ApplySeasonPlayerData(const backend::Data& scriptData) {
    backend::Data data = Required(scriptData, "data");
    // Reset first, because a reply without "Daily" or "Weekly" must not leave the counters of an
    // earlier load.
    Global::Last_Rank = Global::WP_Daily = Global::WP_Weekly = 0;
    if (auto daily = data.GetData("Daily")) {
        Global::Last_Rank = daily->GetInt("Rank");
        Global::WP_Daily = daily->GetInt("Score");
    }
    if (auto weekly = data.GetData("Weekly")) {
        // A missing rank still throws here, which leaves WP_Weekly at 0.
        weekly->GetInt("Rank");  // read, not kept
        Global::WP_Weekly = weekly->GetInt("Score");
    }
    ApplySeasonRecord(Required(data, "SeasonData"));
    backend::Data player = Required(data, "PlayerData");
    Global::KZ_Coins = player.GetInt("Coin");
    Global::Real_Coins = player.GetInt("Cash");
    Global::FirstDeposit = player.GetBoolean("FirstDeposit");
    const std::int32_t status1 = player.GetInt("Status1"), status2 = player.GetInt("Status2");
    // The account block wins when both statuses are below 1. The wallet and season fields have
    // been stored by then, blocked or not.
    if (status1 < 1) return SeasonBlock::Account;
    if (status2 < 1) return SeasonBlock::Season;
    return SeasonBlock::None;
}

void OnSeasonPlayerDataReply(const backend::Reply& reply) {
    if (reply.HasErrors()) return shell::LogErrors(reply.GetErrors());
    switch (ApplySeasonPlayerData(reply.GetScriptData())) {
        case SeasonBlock::None: return;
        case SeasonBlock::Account:
            shell::ShowNotification("Your account is blocked", 2);
            return shell::GoToLogin();
        case SeasonBlock::Season:
            shell::ShowNotification("Your account is blocked", 2);
            Global::GameMode = GAME_MODE::NONE;
            // Set before the scene load, so that the home scene finds it.
            seasonBlockReturn = true;
            return shell::LoadScene(scenes::kHome);
    }
}

void Load_SeasonPlayerData(const engine::Component& screen) { Load_SeasonPlayerData(screen, {}); }

void Load_SeasonPlayerData(const engine::Component& screen, std::function<void()> first) {
    // Without a backend nothing is sent, and `first` never runs.
    if (!Backend_Manager::Instance) return;
    backend::LogEventRequest(Backend_Manager::Instance->Client())
        .SetEventKey("COMPETITION_SEASON_PLAYER_DATA_LOAD")
        .SetEventAttribute("seasonID", Global::SeasonID)
        .Send([alive = screen.Liveness(), first = std::move(first)](const backend::Reply& reply) {
            // The captured token outlives the screen, so it can be asked after the screen is gone.
            // The test comes before `first`, which may use the screen.
            if (!alive->alive) return;
            // Runs ahead of the data, because applying it can throw or leave the scene.
            if (first) first();
            OnSeasonPlayerDataReply(reply);
        });
}

bool TakeSeasonBlockReturn() { return std::exchange(seasonBlockReturn, false); }

}  // namespace season
