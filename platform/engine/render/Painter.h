#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/ui/Color.h"
#include "platform/engine/ui/Geometry.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_FRect;

namespace engine::render {

using ui::Affine;
using ui::Color;
using ui::Rect;
using ui::Vec2;

class TextureCache;

// Filled and outlined 2D shapes on an SDL renderer. Coordinates are pixels with y up and
// the origin at the bottom-left, like the widgets and the pointer; a transform (a camera's,
// say) maps the coordinates given to those pixels first, so tables draw in world units.
// Lengths (radii, line thickness) scale with the transform's average scale.
class Painter {
public:
    Painter(SDL_Renderer* renderer, int heightPixels, TextureCache* textures = nullptr);

    SDL_Renderer* sdl() const { return renderer_; }
    int height() const { return height_; }
    void SetHeight(int heightPixels) { height_ = heightPixels; }

    void SetTransform(const Affine& transform);
    const Affine& transform() const { return transform_; }
    void ResetTransform() { SetTransform({}); }
    // Clips to a rect in pixels (y up), not affected by the transform; none: the whole target.
    void SetClip(std::optional<Rect> pixels);

    void Clear(Color color);

    void DrawLine(Vec2 a, Vec2 b, Color color, float thickness = 1);
    void DrawPolyline(std::span<const Vec2> points, Color color, float thickness = 1, bool closed = false);
    void FillRect(const Rect& rect, Color color);
    void DrawRect(const Rect& rect, Color color, float thickness = 1);
    void FillRoundedRect(const Rect& rect, float radius, Color color);
    void DrawRoundedRect(const Rect& rect, float radius, Color color, float thickness = 1);
    void FillCircle(Vec2 centre, float radius, Color color);
    void DrawCircle(Vec2 centre, float radius, Color color, float thickness = 1);
    void FillEllipse(Vec2 centre, Vec2 radii, Color color);
    // Any simple polygon (convex or not), corners in order.
    void FillPolygon(std::span<const Vec2> points, Color color);
    void DrawPolygon(std::span<const Vec2> points, Color color, float thickness = 1) {
        DrawPolyline(points, color, thickness, true);
    }
    // A named texture of the store (or the part `source` of it, in texture pixels with y up)
    // stretched over `dest`, tinted by `tint`. False when the texture is unknown.
    bool DrawTexture(const std::string& name, const Rect& dest, Color tint = Color::White(),
                     std::optional<Rect> source = std::nullopt);

    // An SDL texture of this renderer over `dest`; `uv` picks the part (0..1, v down).
    void DrawSdlTexture(SDL_Texture* texture, const Rect& dest, Color tint = Color::White(), Rect uv = {0, 0, 1, 1});

    // Low level: triangles in pixels (y up) after the transform, each vertex with a colour and,
    // with a texture, texture coordinates in 0..1 (v down, as SDL has them).
    struct Vertex {
        Vec2 position;
        Color color;
        Vec2 uv;
    };
    void Triangles(std::span<const Vertex> vertices, std::span<const int> indices, SDL_Texture* texture = nullptr);
    TextureCache* textures() const { return textures_; }

    // Points along a circle and a rounded rect, as the fill and the outline use them.
    static std::vector<Vec2> CirclePoints(Vec2 centre, Vec2 radii, int segments);
    static std::vector<Vec2> RoundedRectPoints(const Rect& rect, float radius, int segmentsPerCorner);

private:
    bool AxisAligned() const;
    SDL_FRect ToSdlRect(const Rect& rect) const;
    int SegmentsFor(float radiusPixels) const;
    float ScaleOfTransform() const;
    void FillFan(const std::vector<Vec2>& points, Color color);
    void Ring(const std::vector<Vec2>& outer, const std::vector<Vec2>& inner, Color color);

    SDL_Renderer* renderer_;
    int height_;
    TextureCache* textures_;
    Affine transform_;
    std::vector<Vertex> scratch_;
    std::vector<int> indices_;
};

}  // namespace engine::render
