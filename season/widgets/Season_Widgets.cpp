/*
 * Formats the season's countdowns, remaining games and points into rich text for small display
 * components. The countdowns and remaining-games texts are recomputed from the clock and Global on
 * each Update, so they hold no state that could go stale. The points box is the exception: it
 * keeps the values on display and moves them toward the counters frame by frame. The start day has
 * no Update and changes only when Show_Day is called.
 */
#include "season/widgets/Season_Widgets.h"

#include <cmath>

#include "core/DateTime.h"
#include "core/Global.h"
#include "match/season/SeasonCalendar.h"
#include "platform/engine/Clock.h"
#include "platform/engine/ui/TextFormat.h"
#include "season/SeasonUi.h"

namespace season {

std::string CountdownPiece(const char* unit, std::int64_t value, bool last) {
    // Pads to two digits, so 5 becomes "05".
    std::string digits = value < 0 ? "00" : engine::ui::FormatNumber(value, "00");
    return std::string("<size=10>") + unit + "</size>\n<size=20>" + digits + (last ? "" : ":") + "</size>";
}

// With a cap of 10, a counter of 7 gives "3", while 10 or 12 gives "CASTED".
std::string GamesLeftText(std::int32_t cap, std::int32_t counter) {
    const std::int32_t left = cap - counter;
    return left <= 0 ? "CASTED" : std::to_string(left);
}

}  // namespace season

namespace {

using season::view::Put;

constexpr std::int32_t kZoneSeconds = 3600;  // the championship counts its days in UTC+1

std::int64_t Now() { return engine::Clock::Current().NowUtcSeconds(); }


std::string DailyText(std::int32_t daily) {
    return "<size=15>TODAY</size>\n<size=20><color=white>" + std::to_string(daily) + "</color></size>";
}
std::string WeeklyText(std::int32_t weekly) {
    return "<size=15>THIS WEEK</size>\n<size=20><color=yellow>" + std::to_string(weekly) + "</color></size>";
}

// One step of the count-up toward the counter: a twentieth of the way each frame, snapping
// when the step is that small.
void CountUp(float& shown, std::int32_t counter, engine::ui::Text* text, std::string (*format)(std::int32_t)) {
    // Also returns when the counter has dropped below the displayed value.
    if (shown >= static_cast<float>(counter)) return;
    // From 0 toward 100 the first step is 5 and the next 4.75, so the text reads 5, then 9, as
    // fractions are cut off. The pace follows the frame rate.
    const float step = (static_cast<float>(counter) - shown) / 20.0f;
    shown += step;
    std::int32_t value = static_cast<std::int32_t>(shown);
    // Reached when the gap is about 0.2 or less. Without the snap the steps would keep shrinking
    // and the text would stay one short of the counter.
    if (std::fabs(step) <= 0.01f) {
        shown = static_cast<float>(counter);
        value = counter;
    }
    if (text) text->text = format(value);
}

}  // namespace

void Season_CountDown_Daily::Show_Time() {
    const std::int64_t now = Now();
    // Past the season's end, -1 marks all three units to show "00"; at the exact end second the
    // countdown still runs.
    const std::int64_t left = Global::SeasonEndTime - now < 0 ? -1 : season::calendar::SecondsToDayEnd(now);
    // 3725 seconds left give 01, 02 and 05.
    Put(TXT_HRS, season::CountdownPiece("HRS", left < 0 ? -1 : left / 3600, false));
    Put(TXT_MIN, season::CountdownPiece("MIN", left < 0 ? -1 : left % 3600 / 60, false));
    Put(TXT_SEC, season::CountdownPiece("SEC", left < 0 ? -1 : left % 60, true));
}

void Season_CountDown_Weekly::Show_Time() {
    // Takes no account of the season's end. For example, 200000 seconds split into 2 days, 7
    // hours, 33 minutes and 20 seconds.
    const std::int64_t left = season::calendar::SecondsToWeekEnd(Now());
    Put(TXT_DAYS, season::CountdownPiece("DAYS", left / 86400, false));
    Put(TXT_HRS, season::CountdownPiece("HRS", left % 86400 / 3600, false));
    Put(TXT_MIN, season::CountdownPiece("MIN", left % 3600 / 60, false));
    Put(TXT_SEC, season::CountdownPiece("SEC", left % 60, true));
}

void Season_CountDown_Off::Show_Day() {
    // The zone offset can move the date: a start at 23:30 UTC shows the following day.
    Put(TXT_StartDay, engine::ui::FormatDate(Global::SeasonStartTime, kZoneSeconds, "dd MMMM yyyy"));
}

void Season_LimitCountDown_Daily::Show_CountLimit() {
    // The daily points counter is what is measured against the cap.
    Put(TXT_Count, season::GamesLeftText(Global::SeasonCastedCount_Daily, Global::WP_Daily));
}

void Season_LimitCountDown_Weekly::Show_CountLimit() {
    Put(TXT_Count, season::GamesLeftText(Global::SeasonCastedCount_Weekly, Global::WP_Weekly));
}

void Season_WuzoPoints::Start() {
    // Starting at the current counters means only later gains are animated, not the whole total
    // from zero.
    tmpWP_Daily = static_cast<float>(Global::WP_Daily);
    tmpWP_Weekly = static_cast<float>(Global::WP_Weekly);
    Put(TXT_WP_Daily, DailyText(Global::WP_Daily));
    Put(TXT_WP_Total, WeeklyText(Global::WP_Weekly));
}

void Season_WuzoPoints::Update() {
    CountUp(tmpWP_Daily, Global::WP_Daily, TXT_WP_Daily.get(), DailyText);
    CountUp(tmpWP_Weekly, Global::WP_Weekly, TXT_WP_Total.get(), WeeklyText);
}
