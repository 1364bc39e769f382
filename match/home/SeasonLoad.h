#pragma once

// The season load of the home scene and of its mode chooser: "COMPETITION_SEASON_LOAD" behind
// the loading panel. A failed load is logged and `retry` runs 5 seconds later (a routine of
// `screen`, so it stops with the screen); a good one is stored and `onSeason` runs. A reply
// for a screen that is gone does nothing.

#include <functional>

#include "platform/engine/Component.h"

void Send_SeasonLoad(engine::Component& screen, std::function<void()> retry, std::function<void()> onSeason);
