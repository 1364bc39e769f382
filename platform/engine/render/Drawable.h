#pragma once

#include "platform/engine/Component.h"

namespace engine::render {

class Painter;

// A component that draws itself each frame (a game table, a board, a cue). Drawables draw
// with the canvases by sorting order, below the canvases of the same order; among
// themselves in sorting order, then in hierarchy order.
class Drawable : public engine::Component {
public:
    int sortingOrder = 0;
    virtual void Draw(Painter& painter) = 0;
};

}  // namespace engine::render
