#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/ui/Geometry.h"

namespace engine::render {

// An orthographic camera for game tables: `position` is the world point at the centre of
// the viewport, `orthographicSize` half the world height that fits it. Screen coordinates
// are pixels with y up, as the pointer events have them, so a touch maps back to the table
// with ScreenToWorldPoint. Tables in 3D are seen from above: OnTable takes (x, z).
class Camera2D {
public:
    ui::Vec2 position{};
    float orthographicSize = 5;
    float rotation = 0;  // degrees, counter-clockwise
    ui::Rect viewport{};  // pixels; empty: the whole screen (ui::Screen)

    ui::Rect Viewport() const;
    float PixelsPerUnit() const;
    // The map from world to screen pixels; give it to Painter::SetTransform to draw in world units.
    ui::Affine WorldToScreen() const;
    ui::Vec2 WorldToScreenPoint(ui::Vec2 world) const { return WorldToScreen().Apply(world); }
    ui::Vec2 ScreenToWorldPoint(ui::Vec2 screen) const { return WorldToScreen().Inverse().Apply(screen); }

    // The top view of a 3D point: its x and z.
    static ui::Vec2 OnTable(Vector3 world) { return {world.x, world.z}; }
    static Vector3 FromTable(ui::Vec2 table, float height = 0) { return {table.x, height, table.y}; }
};

}  // namespace engine::render
