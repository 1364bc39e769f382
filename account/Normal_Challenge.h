#pragma once

// The weekly play statistics: the backend's current challenge window (week, minimum entry
// fee, first and last day) and, on request, the games and cup games the player played and won
// in it at or above that fee, per game and in total. The window shown in the inputs is for
// display only: the check always sends the window as loaded.

#include <array>
#include <cstdint>

#include "platform/backend/Client.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Selectable.h"

class Normal_Challenge : public engine::Component {
public:
    // Set in the scene.
    engine::Ref<engine::ui::Text> TXT_Week;
    engine::Ref<engine::ui::InputField> Input_Min_Entry, Input_Start_Date_Time, Input_End_Date_Time;
    engine::Ref<engine::GameObject> Panel_GamePlays;
    std::array<engine::Ref<engine::ui::Text>, 4> ListTXT_Games, ListTXT_Plays;
    engine::Ref<engine::ui::Text> TXT_Total_Plays, TXT_Total_Tournaments;
    engine::Ref<engine::ui::Button> BTN_Check;

    std::int32_t min_entry = 0;
    std::int64_t start_timestamp = 0;
    std::int64_t end_timestamp = 0;

    void Start() override;
    void OnEnable() override;

    void Get_Value_Challenge();
    void Click_Check();

private:
    void OnChallenge(const backend::Reply& reply);
    void OnPlays(const backend::Reply& reply);
};
