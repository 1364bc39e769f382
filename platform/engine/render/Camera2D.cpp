/*
 * Works out the map from world units to screen pixels anew on each call, so it follows changes to
 * the camera and the screen.
 */
#include "platform/engine/render/Camera2D.h"

#include "platform/engine/ui/Screen.h"

namespace engine::render {

ui::Rect Camera2D::Viewport() const {
    if (viewport.width > 0 && viewport.height > 0) return viewport;
    return {0, 0, ui::Screen::width(), ui::Screen::height()};
}

float Camera2D::PixelsPerUnit() const {
    // A viewport 720 high with size 5 gives 720 / 10 = 72 pixels per unit.
    return orthographicSize > 0 ? Viewport().height / (2 * orthographicSize) : 1;
}

ui::Affine Camera2D::WorldToScreen() const {
    const float ppu = PixelsPerUnit();
    // Applied from right to left: centre on the camera, scale, turn against its rotation, then
    // move to the viewport's centre.
    return ui::Affine::Translate(Viewport().Center()) * ui::Affine::Rotate(-rotation) * ui::Affine::Scale({ppu, ppu}) *
           ui::Affine::Translate({-position.x, -position.y});
}

}  // namespace engine::render
