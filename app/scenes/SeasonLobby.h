#pragma once

#include <functional>

#include "app/Scenes.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Builders.h"

class Season_Home_Manager;
class Season_TopBar;

namespace app::scenes {

// The championship home's pages and bars on the home scene's championship canvas.
void BuildChampionship(engine::GameObject& canvas, Season_Home_Manager& lobby, const AppConfig& config);

// The pieces the championship bars of the lobby and of the main scenes share: the hidden bar
// panel along the top or bottom edge, the top bar's widgets (all but the lobby's season name),
// and the points box.
engine::GameObject& SeasonBarPanel(engine::GameObject& canvas, bool top);
void SeasonTopWidgets(engine::GameObject& bar, Season_TopBar& top);
engine::GameObject& SeasonPointsBox(engine::GameObject& bar, const char* name, const engine::ui::Box& box);
// The championship's profile page "Panel_Profile", hidden; `back` is its way back.
engine::GameObject& BuildSeasonProfilePage(engine::GameObject& canvas, const AppConfig& config, std::function<void()> back,
                                           const engine::Object& owner);

}  // namespace app::scenes
