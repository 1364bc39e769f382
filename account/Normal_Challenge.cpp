/*
 * Loads a date window from the backend, then asks for the play counts inside it. OnEnable hides
 * the results and sends the first request; OnChallenge stores the fee and both timestamps, which
 * Click_Check sends on with the player's phone number; OnPlays fills the table and shows the
 * panel. Both requests raise the loading overlay, and both reply handlers take it down before
 * anything can return early.
 */
#include "account/Normal_Challenge.h"

#include <optional>

#include "account/Bind.h"
#include "core/DateTime.h"
#include "core/Global.h"
#include "core/ReplyTo.h"
#include "core/ShellCalls.h"
#include "platform/backend/Requests.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/TextFormat.h"

namespace ui = engine::ui;

namespace {
// These strings are both the keys looked up in the reply and the row titles. Their order decides
// which entry of ListTXT_Games and ListTXT_Plays a game fills.
constexpr std::array<const char*, 4> kGames{"WHOT", "SNOOKER", "LUDO", "DICE"};

void SetInput(const engine::Ref<ui::InputField>& field, const std::string& text) {
    if (field) field->SetTextWithoutNotify(text);
}

// The input is in milliseconds and the formatter gets seconds: 86400000 becomes 86400, which is
// 1970-01-02 at a zero offset. The zone offset is asked for that moment, not for now, so a day
// across a clock change keeps its own offset.
std::string Day(std::int64_t ms) {
    const std::int64_t seconds = ms / 1000;
    return ui::FormatDate(seconds, LocalZoneOffset(seconds), "yyyy-MM-dd");
}

// The count of `game` in the reply's object `key`; none when either is missing.
std::optional<std::int64_t> Count(const backend::Data& data, const char* key, const char* game) {
    // A MalformedData thrown in here is turned into "none", so the caller has one kind of failure
    // to test.
    try {
        auto counts = data.GetData(key);
        if (!counts || !counts->Has(game)) return std::nullopt;
        return counts->GetLong(game);
    } catch (const backend::MalformedData&) {
        return std::nullopt;
    }
}
}  // namespace

void Normal_Challenge::Start() { account::Bind(*this, BTN_Check, &Normal_Challenge::Click_Check); }

void Normal_Challenge::OnEnable() {
    shell::SetActive(Panel_GamePlays, false);
    Get_Value_Challenge();
}

void Normal_Challenge::Get_Value_Challenge() {
    backend::Client* client = shell::BackendClient();
    if (!client) return;
    const std::int64_t now = engine::Clock::Current().NowUtcSeconds();
    engine::Log::Info("UTC offset " + std::to_string(LocalZoneOffset(now)) + " s");
    shell::ShowLoadingOverlay();
    backend::LogEventRequest(*client).SetEventKey("ANALYTICS_CHALLENGE_LOAD").Send(ReplyTo(*this, &Normal_Challenge::OnChallenge));
}

void Normal_Challenge::OnChallenge(const backend::Reply& reply) {
    shell::HideLoading();
    if (reply.HasErrors()) return shell::LogErrors(reply.GetErrors());
    try {
        auto result = reply.GetScriptData().GetData("Result");
        // If any of the four is absent, the stored window and the inputs stay as they were.
        if (!result || !result->Has("Entry") || !result->Has("Weeks") || !result->Has("Start") || !result->Has("End")) return;
        // All four values are read before any member is written. If one of them throws, the old
        // window is still whole.
        const auto entry = result->GetLong("Entry"), weeks = result->GetLong("Weeks");
        const auto start = result->GetLong("Start"), end = result->GetLong("End");
        min_entry = static_cast<std::int32_t>(entry);
        start_timestamp = start;
        end_timestamp = end;
        if (TXT_Week) TXT_Week->text = "WEEK : " + std::to_string(weeks);
        SetInput(Input_Min_Entry, std::to_string(min_entry));
        SetInput(Input_Start_Date_Time, Day(start_timestamp));
        SetInput(Input_End_Date_Time, Day(end_timestamp));
    } catch (const backend::MalformedData&) {
        engine::Log::Warning("The challenge window reply is malformed");
    }
}

void Normal_Challenge::Click_Check() {
    backend::Client* client = shell::BackendClient();
    if (!client) return;
    shell::ShowLoadingOverlay();
    // The timestamps go out in the milliseconds they came in; min_entry is kept in 32 bits and
    // widened to match them.
    backend::LogEventRequest(*client)
        .SetEventKey("ANALYTICS_PLAYER_ACTIVE")
        .SetEventAttribute("PhoneNum", Global::UserPhone)
        .SetEventAttribute("StartTime", start_timestamp)
        .SetEventAttribute("EndTime", end_timestamp)
        .SetEventAttribute("StartEntryFee", std::int64_t{min_entry})
        .Send(ReplyTo(*this, &Normal_Challenge::OnPlays));
}

void Normal_Challenge::OnPlays(const backend::Reply& reply) {
    shell::HideLoading();
    if (reply.HasErrors()) return shell::LogErrors(reply.GetErrors());
    const backend::Data data = reply.GetScriptData();
    struct Row { std::int64_t games, wins, cups, cupWins; };
    // The rows are gathered in full before the screen changes. A single missing count ends the
    // method with no label touched, so the table is never half new.
    std::array<Row, 4> rows{};
    for (std::size_t i = 0; i < kGames.size(); ++i) {
        auto games = Count(data, "GameCount", kGames[i]), wins = Count(data, "GameWinCount", kGames[i]);
        auto cups = Count(data, "TournamentCount", kGames[i]), cupWins = Count(data, "TournamentWinCount", kGames[i]);
        if (!games || !wins || !cups || !cupWins) return;
        rows[i] = {*games, *wins, *cups, *cupWins};
    }
    shell::SetActive(Panel_GamePlays, true);
    // The totals add up what was played, not what was won: rows of 3/1 and 5/2 games with zeros
    // elsewhere give 8.
    std::int64_t plays = 0, cups = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        if (ListTXT_Games[i]) ListTXT_Games[i]->text = kGames[i];
        // Played and won games stand on the first line, cups on the second: 12, 5, 3 and 1 read
        // "12/5" above "3/1".
        if (ListTXT_Plays[i])
            ListTXT_Plays[i]->text = std::to_string(r.games) + "/" + std::to_string(r.wins) + "\n" + std::to_string(r.cups) + "/" +
                                     std::to_string(r.cupWins);
        plays += r.games;
        cups += r.cups;
    }
    if (TXT_Total_Plays) TXT_Total_Plays->text = std::to_string(plays);
    if (TXT_Total_Tournaments) TXT_Total_Tournaments->text = std::to_string(cups);
}
