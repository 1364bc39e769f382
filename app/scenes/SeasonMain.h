#pragma once

#include <string>

#include "app/Scenes.h"
#include "platform/engine/GameObject.h"

namespace app::scenes {

// The championship screens of a match scene, on its championship canvas.
void BuildSeasonMain(engine::GameObject& canvas, const AppConfig& config, const std::string& title);

}  // namespace app::scenes
