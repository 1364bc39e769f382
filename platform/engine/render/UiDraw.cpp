// How the renderer draws the widget layer's images and labels.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/TextLayout.h"
#include "platform/engine/ui/DrawList.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine::render {
namespace {

using ui::Image;

// The draw item's alpha multiplies the colour's own: 0.5 under 0.5 gives 0.25.
Color Faded(Color c, float alpha) { return c.WithAlpha(c.a * alpha); }

// A point of the image's unit square (s right, t up) on the screen and in the texture.
struct Quad {
    // right and up are whole edge vectors, not unit directions, so s and t from 0 to 1 span the
    // image even when it is turned.
    Vec2 origin, right, up;  // screen: origin + right*s + up*t
    float u0 = 0, u1 = 1, vTop = 0, vBottom = 1;

    // Texture v counts down from the top while t counts up, so t = 0 reads vBottom and t = 1 reads
    // vTop.
    Painter::Vertex At(Vec2 st, Color c) const {
        return {origin + right * st.x + up * st.y, c, {u0 + (u1 - u0) * st.x, vBottom + (vTop - vBottom) * st.y}};
    }
};

// The exit of a ray from c (inside the unit square) through its border.
Vec2 OnBorder(Vec2 c, float degrees) {
    const float a = degrees * 3.14159265f / 180.0f;
    const Vec2 d{std::cos(a), std::sin(a)};
    // Each side the ray heads for gives a distance, and the nearest one wins: from (0.5, 0.5) at
    // 45 degrees both are 0.707, which lands on (1, 1). Components under 1e-6 are rounding noise
    // of cos and sin. With a centre on the border, such noise could give t = 0 and collapse the
    // point onto the centre.
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
    return {std::clamp(c.x + d.x * t, 0.0f, 1.0f), std::clamp(c.y + d.y * t, 0.0f, 1.0f)};
}

struct Radial {
    Vec2 centre;
    float start;  // where a clockwise fill begins, degrees counter-clockwise from +x
    float range;
};

// Origins step clockwise around the corners for Radial90, from bottom-left, and around the edge
// midpoints for Radial180, from the bottom. The range of each covers just the directions that lead
// into the square.
Radial RadialFor(Image::FillMethod method, int origin) {
    // Wraps any origin into 0..3, negative ones too: -1 becomes 3.
    const int o = ((origin % 4) + 4) % 4;
    switch (method) {
        case Image::FillMethod::Radial90: {
            static const Radial r[4] = {{{0, 0}, 90, 90}, {{0, 1}, 0, 90}, {{1, 1}, 270, 90}, {{1, 0}, 180, 90}};
            return r[o];
        }
        case Image::FillMethod::Radial180: {
            static const Radial r[4] = {{{0.5f, 0}, 180, 180}, {{0, 0.5f}, 90, 180}, {{0.5f, 1}, 0, 180}, {{1, 0.5f}, 270, 180}};
            return r[o];
        }
        default: {
            // The centre stays put here, so the origin only picks the starting side: bottom,
            // right, top, left.
            static const float starts[4] = {270, 0, 90, 180};
            return {{0.5f, 0.5f}, starts[o], 360};
        }
    }
}

// The filled part of the unit square as a fan around its first point.
std::vector<Vec2> FillShape(const Image& image) {
    const float f = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (image.type != Image::Type::Filled || f >= 1) return {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // An empty shape makes DrawImage draw nothing.
    if (f <= 0) return {};
    switch (image.fillMethod) {
        case Image::FillMethod::Horizontal: {
            // Origin 1 fills from the right: 0.25 covers x from 0.75 to 1.
            const float x0 = image.fillOrigin == 1 ? 1 - f : 0, x1 = x0 + f;
            return {{x0, 0}, {x1, 0}, {x1, 1}, {x0, 1}};
        }
        case Image::FillMethod::Vertical: {
            const float y0 = image.fillOrigin == 1 ? 1 - f : 0, y1 = y0 + f;
            return {{0, y0}, {1, y0}, {1, y1}, {0, y1}};
        }
        default: break;
    }
    const Radial r = RadialFor(image.fillMethod, image.fillOrigin);
    // Half of a Radial90 at origin 0 sweeps 45 degrees: 45 to 90 when clockwise, 0 to 45
    // otherwise.
    const float sweep = r.range * f;
    // Counter-clockwise sweeps run over the same angles from the other end.
    const float from = image.fillClockwise ? r.start - sweep : r.start - r.range;
    const float to = from + sweep;
    std::vector<float> angles{from};
    for (Vec2 corner : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}) {
        // A Radial90 centre is itself a corner and has no direction from itself.
        if (corner == r.centre) continue;
        float a = std::atan2(corner.y - r.centre.y, corner.x - r.centre.x) * 180.0f / 3.14159265f;
        while (a < from) a += 360;
        // The comparison is strict because `to` is pushed on its own below.
        if (a < to) angles.push_back(a);
    }
    angles.push_back(to);
    // Corners were collected in corner order; the fan needs them in angle order, or its triangles
    // would overlap.
    std::sort(angles.begin(), angles.end());
    std::vector<Vec2> fan{r.centre};
    for (float a : angles) fan.push_back(OnBorder(r.centre, a));
    return fan;
}

}  // namespace

void Renderer::DrawImage(const ui::Image& image, const ui::DrawItem& item) {
    const Color color = Faded(image.color, item.alpha);
    // Leaves before the texture is fetched, so an invisible image does not cause an upload.
    if (color.a <= 0) return;
    const auto corners = ui::Corners(item.toWorld, image.DrawRect(item.rect));
    // Corner 0 is the bottom-left, 1 the bottom-right and 3 the top-left; the two edges from
    // corner 0 define the whole image.
    Quad q{corners[0], corners[1] - corners[0], corners[3] - corners[0]};
    SDL_Texture* texture = nullptr;
    if (image.sprite.IsSet()) {
        // When the cache has no picture, texture stays null and the image is drawn as a plain
        // coloured shape.
        if (const CachedTexture* tex = textures_->Get(image.sprite.texture)) {
            texture = tex->texture;
            const auto w = static_cast<float>(tex->width), h = static_cast<float>(tex->height);
            // A sprite rect without area stands for the whole texture.
            const ui::Rect src = image.sprite.rect.width > 0 && image.sprite.rect.height > 0 ? image.sprite.rect : ui::Rect{0, 0, w, h};
            q.u0 = src.x / w;
            q.u1 = (src.x + src.width) / w;
            // The sprite rect has y up and v runs down, so the two are flipped: the bottom 25 rows
            // of a 100 pixel high texture give vTop 0.75 and vBottom 1.
            q.vTop = 1 - (src.y + src.height) / h;
            q.vBottom = 1 - src.y / h;
        }
    }
    const std::vector<Vec2> shape = FillShape(image);
    if (shape.size() < 3) return;
    if (shape.size() == 4 && corners[0].y == corners[1].y && corners[0].x == corners[3].x && corners[1].x > corners[0].x &&
        corners[3].y > corners[0].y) {
        // Unturned: whole pixels rects and blits, the quick path of the software renderer.
        const Vec2 lo = q.At(shape[0], color).position, hi = q.At(shape[2], color).position;
        const Rect dest{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
        // The source is passed as fractions of the texture, with v from the top. For a whole
        // texture filled to 0.25 from the bottom, it starts at v = 0.75 and is 0.25 high.
        if (!texture) painter_.FillRect(dest, color);
        else painter_.DrawSdlTexture(texture, dest, color, {q.u0 + (q.u1 - q.u0) * shape[0].x, q.vTop + (q.vBottom - q.vTop) * (1 - shape[2].y),
                                                            (q.u1 - q.u0) * (shape[2].x - shape[0].x), (q.vBottom - q.vTop) * (shape[2].y - shape[0].y)});
        return;
    }
    std::vector<Painter::Vertex> vertices;
    std::vector<int> indices;
    for (Vec2 st : shape) vertices.push_back(q.At(st, color));
    // Every triangle shares point 0: five points give (0,1,2), (0,2,3) and (0,3,4).
    for (int i = 1; i + 1 < static_cast<int>(shape.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
    painter_.Triangles(vertices, indices, texture);
}

void Renderer::DrawText(const ui::Text& text, const ui::DrawItem& item) {
    // The label's own colour decides here, so a clear label is skipped whole even if some pieces
    // carry their own colour.
    if (text.color.a * item.alpha <= 0 || !Fonts::Ready()) return;
    const ui::Rect local = item.rect;
    // Text is laid out in the upright bounds of the corners, so a turned label still has level
    // lines.
    const ui::Rect box = ui::Bounds(item.corners);
    const float edge = std::hypot(item.corners[1].x - item.corners[0].x, item.corners[1].y - item.corners[0].y);
    // Screen pixels per local unit, measured along the bottom edge so that turning does not change
    // it: a 300 pixel edge over a width of 200 gives 1.5. A rect without width falls back to 1.
    const float scale = local.width > 0 ? edge / local.width : 1;
    const TextBlock block = LayOutText(text.Runs(), text.DrawnFontSize(), text.wrap ? local.width : 0, scale);
    const Vec2 align = ui::AlignmentFractions(text.alignment);
    // align.y counts from the top: a block 40 high in a box 100 high at 0.5 starts 30 below the
    // top edge. A block taller than the box sticks out by the same fractions.
    float lineTop = box.y + box.height - (box.height - block.size.y) * align.y;
    for (const TextLine& line : block.lines) {
        const float left = box.x + (box.width - line.width) * align.x;
        for (const TextPiece& piece : line.pieces) {
            const float x = std::round(left + piece.x);
            // Lines up baselines: a piece with ascent 12 on a line with ascent 20 starts 8 lower.
            // Rounding puts glyph textures on whole pixels.
            const float top = std::round(lineTop - (line.ascent - piece.ascent));
            if (piece.sprite >= 0) {
                const ui::Sprite s = TextureStore::InlineSprite(piece.sprite);
                const float px = static_cast<float>(piece.pixels);
                const bool part = s.rect.width > 0 && s.rect.height > 0;
                // Drawn with white, so the picture keeps its own colours and takes only the fade,
                // not the label's colour.
                painter_.DrawTexture(s.texture, {x, top - px, px, px}, Faded(Color::White(), item.alpha),
                                     part ? std::optional<ui::Rect>(s.rect) : std::nullopt);
                continue;
            }
            float w = 0, h = 0;
            SDL_Texture* t = TextTexture(piece.text, piece.pixels, piece.bold, piece.italic, w, h);
            // y points up, so the texture's lower edge is its top minus its height.
            if (t) painter_.DrawSdlTexture(t, {x, top - h, w, h}, Faded(piece.color.value_or(text.color), item.alpha));
        }
        lineTop -= line.height;
    }
}

}  // namespace engine::render
