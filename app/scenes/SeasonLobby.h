#pragma once

#include "account/WebService.h"
#include "platform/engine/GameObject.h"

class Season_Home_Manager;

namespace app::scenes {

// The championship home's pages and bars on the home scene's championship canvas.
void BuildChampionship(engine::GameObject& canvas, Season_Home_Manager& lobby, const account::ServiceSettings& services);

}  // namespace app::scenes
