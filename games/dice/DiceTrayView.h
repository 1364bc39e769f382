#pragma once

// The dice tray seen from above, drawn in code: the cloth, its walls, and each die as the faces
// that point up, shaded by how squarely they face the viewer, with the pips of the visible model
// (so a corrected die shows the number it will land on from the first frame of its tumble).

#include "platform/engine/render/Camera2D.h"
#include "platform/engine/render/Drawable.h"

namespace DICE {

class DiceTrayView : public engine::render::Drawable {
public:
    engine::GameObject* diceContainer = nullptr;
    // Where the tray sits on the screen, as fractions of its width and height.
    engine::ui::Rect screenArea{0.25f, 0.17f, 0.5f, 0.64f};

    void Draw(engine::render::Painter& painter) override;
    engine::render::Camera2D Camera() const;
};

}  // namespace DICE
