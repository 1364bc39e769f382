#pragma once

// The in-game frame as a game scene's builder adds it over its table: every layer, panel and
// button of the frame, with the chat and leave hooks pointed at the scene's "RT_Manager".

#include "match/ingame/InGameFrame.h"
#include "platform/engine/GameObject.h"

namespace app::scenes {

struct InGameFrameOptions {
    // The game's table, hidden when a result shows; optional.
    engine::GameObject* gamePlay = nullptr;
    // The cup round result panel (cup games of Ludo, Dice and Snooker).
    bool roundResult = false;
    // The loser screen's follow button (games with cups).
    bool followButton = false;
};

InGameFrame& BuildInGameFrame(const InGameFrameOptions& options = {});

}  // namespace app::scenes
