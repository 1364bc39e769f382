#pragma once

#include <array>
#include <optional>
#include <vector>

#include "platform/engine/ui/Geometry.h"

namespace engine::ui {

class Graphic;

// One graphic as the renderer draws it and the pointer meets it.
struct DrawItem {
    const Graphic* graphic = nullptr;
    std::array<Vec2, 4> corners;  // world corners of its rect, counter-clockwise from bottom-left
    Rect rect;                    // its rect, in its own space
    Affine toWorld;               // its own space to world space
    float alpha = 1;              // canvas-group alpha to multiply with its colour's
    std::optional<Rect> clip;     // world rect of the masks above it
    bool blocksRaycasts = true;
    int sortingOrder = 0;
    int depth = 0;
};

// Every enabled graphic on an active object under an active canvas, in drawing order:
// lower canvas sorting order first, then the hierarchy depth-first in sibling order.
std::vector<DrawItem> CollectDrawList();

}  // namespace engine::ui
