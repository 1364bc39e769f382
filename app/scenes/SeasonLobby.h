#pragma once

#include "app/Scenes.h"
#include "platform/engine/GameObject.h"

class Season_Home_Manager;

namespace app::scenes {

// The championship home's pages and bars on the home scene's championship canvas.
void BuildChampionship(engine::GameObject& canvas, Season_Home_Manager& lobby, const AppConfig& config);

}  // namespace app::scenes
