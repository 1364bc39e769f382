#pragma once

#include "platform/engine/ui/Geometry.h"

namespace engine::ui {

enum class Orientation { Landscape, Portrait };

// The size of the screen in pixels that canvases scale to. The window layer sets it; headless
// runs keep the default. Turning the orientation swaps the sides when they disagree with it.
class Screen {
public:
    static float width();
    static float height();
    static Vec2 size() { return {width(), height()}; }
    static void SetSize(float width, float height);
    static Orientation orientation();
    static void SetOrientation(Orientation orientation);
};

}  // namespace engine::ui
