#pragma once

#include "platform/engine/GameObject.h"

namespace app::scenes {

// The championship's panels of a game scene: on the in-game frame's season layer, and its
// versus panel on the loading layer's championship panel.
void BuildSeasonLayer(engine::GameObject& layer);
void BuildSeasonVersus(engine::GameObject& panel);

}  // namespace app::scenes
