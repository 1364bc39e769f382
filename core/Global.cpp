/*
 * Defines the starting lists, the enum names and the few computations behind the shared state. One
 * time converter turns calendar fields into Unix seconds, the other turns Unix seconds into local
 * fields, and both take the zone offset from LocalZoneOffset. The ToString texts are also data,
 * since LoadSceneManager builds scene names from them.
 */
#include "core/Global.h"

#include <cmath>

#include "match/rules/PrizeRules.h"
#include "platform/engine/Time.h"
#include "platform/engine/physics/Physics.h"

// A separate copy of the stakes, so changing this list leaves prize::kStakeList as it is.
std::vector<std::int32_t> Global::BetPlaceList{prize::kStakeList.begin(), prize::kStakeList.end()};

std::vector<std::string> Global::TempleteChatItems{
    "#Mafo",           "#NBG",          "#KoSoRo!",         "#MD Yi bad oo",        "# Say No More!",
    "# Shey Mo Guilty Ni?", "# KuRoNbe", "# Am I a Yahoo Boy?", "# No Evidence",    "# Control The Crowd",
    "# O Ba ni, Ko Baje!", "How Far",    "Guy Play Fast",    "You Sabi",             "I Dey",
    "I Pray oooo",     "If I Hear",     "Thank you",        "Abeg",                 "You no Reach",
    "Pele",            "Rematch",       "Yes",              "No",                   "No Long Tin",
    "Osheyyy!!",       "Chaiii!!",      "Pepper Dem!",      "Everthing Stew"};

// The view points into string literals, so it stays valid for the whole run. Changing a text here
// changes the scene that is asked for: "LUDO" leads to "LUDO_Main".
std::string_view ToString(GAME_NAME value) {
    switch (value) {
        case GAME_NAME::NONE: return "NONE";
        case GAME_NAME::WHOT: return "WHOT";
        case GAME_NAME::SOCCER: return "SOCCER";
        case GAME_NAME::SNOOKER: return "SNOOKER";
        case GAME_NAME::DICE: return "DICE";
        case GAME_NAME::LUDO: return "LUDO";
        case GAME_NAME::DRAUGHTS: return "DRAUGHTS";
    }
    // Reached only by a number cast to the enum that matches no name.
    return "";
}

std::string_view ToString(GAME_MODE value) {
    switch (value) {
        case GAME_MODE::NONE: return "NONE";
        case GAME_MODE::NORMAL: return "NORMAL";
        case GAME_MODE::CHAMPIONSHIP: return "CHAMPIONSHIP";
    }
    return "";
}

std::string_view ToString(SCENE_MODE value) {
    switch (value) {
        case SCENE_MODE::LOGIN: return "LOGIN";
        case SCENE_MODE::HOME: return "HOME";
        case SCENE_MODE::MAIN: return "MAIN";
        case SCENE_MODE::GAME: return "GAME";
        case SCENE_MODE::TOURNAMENT: return "TOURNAMENT";
    }
    return "";
}

std::string_view ToString(CONNECT_SOURCE value) {
    switch (value) {
        case CONNECT_SOURCE::BACKEND: return "BACKEND";
        case CONNECT_SOURCE::REAL_TIME: return "REAL_TIME";
        case CONNECT_SOURCE::APP_PAUSE: return "APP_PAUSE";
        case CONNECT_SOURCE::REACHABLE: return "REACHABLE";
    }
    return "";
}

double Global::GetCoins() { return IsCashLocking ? KZ_Coins : KZ_Coins + Real_Coins; }

std::int64_t Global::ConvertToTimestamp(const DateTime& value) {
    std::int64_t asUtc = engine::ui::FromCivil(value.civil, 0);
    // The offset is subtracted because clocks east of UTC run ahead: 01:00 on 1970-01-01 at +3600
    // gives 3600 - 3600 = 0.
    std::int64_t seconds = value.kind == DateTimeKind::Utc ? asUtc : asUtc - LocalZoneOffset(asUtc);
    // Milliseconds first, so a moment just before 1970 truncates toward zero as well.
    return (seconds * 1000 + value.millisecond) / 1000;
}

DateTime Global::ConvertToDateTime(double unixTimeStamp) {
    // Rounding down keeps the milliseconds from going negative: -0.25 becomes second -1 and 750
    // ms.
    double whole = std::floor(unixTimeStamp);
    auto seconds = static_cast<std::int64_t>(whole);
    DateTime local;
    local.civil = engine::ui::ToCivil(seconds, LocalZoneOffset(seconds));
    local.millisecond = static_cast<int>(std::lround((unixTimeStamp - whole) * 1000));
    // Rounding can reach a full second: 1.9996 gives 999.6, rounded to 1000, so the moment becomes
    // second 2 with 0 ms. The inner call gets a whole number and cannot recurse again.
    if (local.millisecond == 1000) {
        local = ConvertToDateTime(whole + 1);
    }
    local.kind = DateTimeKind::Local;
    return local;
}

void Global::Set_Physics_Default() {
    // The physics settings and the time scale (the frame clock's) in one call.
    engine::Physics::RestoreDefaults();
    engine::Time::SetTimeScale(1);
    // QUALITY-DEFAULTS: the renderer has no quality settings yet. When it does, set here
    // quality level 2 with anti-aliasing off and low shadow resolution.
}
