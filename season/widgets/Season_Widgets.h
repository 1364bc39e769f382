#pragma once

// The small season displays the championship pages place where they like: the countdowns to
// the end of the championship day and week (UTC+1), the season's start day, the counted games
// left today and this week, and the points box that counts up to the player's counters.

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Graphic.h"

namespace season {

// One unit of a countdown: "<size=10>HRS</size>\n<size=20>05:</size>" (the last unit has no
// colon); a negative value shows the unit's zero.
std::string CountdownPiece(const char* unit, std::int64_t value, bool last);
// "CASTED" once the cap is reached, else the games left.
std::string GamesLeftText(std::int32_t cap, std::int32_t counter);

}  // namespace season

class Season_CountDown_Daily : public engine::Component {
public:
    engine::Ref<engine::ui::Text> TXT_HRS, TXT_MIN, TXT_SEC;
    void Update() override { Show_Time(); }
    void Show_Time();
};

class Season_CountDown_Weekly : public engine::Component {
public:
    engine::Ref<engine::ui::Text> TXT_DAYS, TXT_HRS, TXT_MIN, TXT_SEC;
    void Update() override { Show_Time(); }
    void Show_Time();
};

class Season_CountDown_Off : public engine::Component {
public:
    engine::Ref<engine::ui::Text> TXT_StartDay;
    void Show_Day();
};

class Season_LimitCountDown_Daily : public engine::Component {
public:
    engine::Ref<engine::ui::Text> TXT_Count;
    void Update() override { Show_CountLimit(); }
    void Show_CountLimit();
};

class Season_LimitCountDown_Weekly : public engine::Component {
public:
    engine::Ref<engine::ui::Text> TXT_Count;
    void Update() override { Show_CountLimit(); }
    void Show_CountLimit();
};

// Counts up only: a counter that falls (a new day) leaves the higher value until the box is
// made again with its scene.
class Season_WuzoPoints : public engine::Component {
public:
    engine::Ref<engine::ui::Text> TXT_WP_Daily, TXT_WP_Total;
    float tmpWP_Daily = 0;
    float tmpWP_Weekly = 0;

    void Start() override;
    void Update() override;
};
