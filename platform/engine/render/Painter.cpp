/*
 * Draws shapes, lines and textures through an SDL renderer, with y up. Filled shapes and outlines
 * become vertices in scratch_ and indices_, which each such call fills afresh, and go out through
 * Triangles, which applies the current transform and flips y for SDL. While the transform neither
 * turns nor mirrors, FillRect and textures take SDL's direct rect calls instead. The transform
 * counts at the moment of drawing, so it must be set first; the clip is in pixels and ignores it.
 */
#include "platform/engine/render/Painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/render/TextureStore.h"

namespace engine::render {
namespace {

constexpr float kPi = 3.14159265358979f;

SDL_Color ToSdl(Color c) {
    // Clamps first, so values outside 0 to 1 cannot wrap, then rounds: 0.5 becomes 128 and 1
    // becomes 255.
    auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// Twice the signed area of the triangle o, a, b: positive when it turns counter-clockwise with y
// up, zero when the three lie on a line.
float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The shoelace sum, positive for counter-clockwise points. The modulo joins the last point to the
// first.
float SignedArea(std::span<const Vec2> p) {
    float area = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2 a = p[i];
        const Vec2 b = p[(i + 1) % p.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area / 2;
}

// Needs a, b, c counter-clockwise. Points on an edge count as inside.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Ear clipping: triangles of a simple polygon, as indices into it.
std::vector<int> Triangulate(std::span<const Vec2> pts) {
    std::vector<int> idx(pts.size());
    for (std::size_t i = 0; i < pts.size(); ++i) idx[i] = static_cast<int>(i);
    // The corner and inside tests below expect counter-clockwise order, so a clockwise outline is
    // walked backwards. The indices still refer to pts as given.
    if (SignedArea(pts) < 0) std::reverse(idx.begin(), idx.end());
    std::vector<int> out;
    std::size_t guard = 0;
    // Each pass cuts off one corner or leaves the loop, so the remaining outline shrinks steadily;
    // guard is a further bound.
    while (idx.size() > 3 && guard++ < pts.size() * pts.size()) {
        bool clipped = false;
        for (std::size_t i = 0; i < idx.size(); ++i) {
            const int ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
            // A corner that bends inwards or lies on a straight line is no ear.
            if (Cross(pts[ia], pts[ib], pts[ic]) <= 0) continue;
            bool empty = true;
            for (int j : idx) {
                // An ear may be cut only if no other remaining point lies in it, or the triangle
                // would cover ground outside the polygon.
                if (j != ia && j != ib && j != ic && InTriangle(pts[j], pts[ia], pts[ib], pts[ic])) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            // Dropping the tip makes its two neighbours adjacent. A square loses one corner here
            // and the last three points form its second triangle.
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // not simple: draw what could be cut
    }
    if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
    return out;
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer, int heightPixels, TextureCache* textures)
    : renderer_(renderer), height_(heightPixels), textures_(textures) {}

void Painter::SetTransform(const Affine& transform) { transform_ = transform; }

float Painter::ScaleOfTransform() const {
    // The determinant is the factor by which areas grow, so its root is the scale of lengths:
    // scaling by 2 both ways gives 4, hence 2. A rotation leaves it at 1.
    return std::sqrt(std::fabs(transform_.a * transform_.d - transform_.b * transform_.c));
}

int Painter::SegmentsFor(float radius) const {
    // More segments for larger circles on screen: a radius of 50 pixels gives 30 + 12 = 42. The
    // lower limit of 12 also keeps the quarter used for rounded corners at 3 or more.
    return std::clamp(static_cast<int>(radius * ScaleOfTransform() * 0.6f) + 12, 12, 160);
}

void Painter::SetClip(std::optional<Rect> pixels) {
    if (!pixels) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // Edges are rounded outwards, so partly covered pixels stay visible. Flipping y swaps the
    // edges: with a height of 720, a rect from y 100 to 150 gets top 570 and bottom 620.
    const int x0 = static_cast<int>(std::floor(pixels->x));
    const int x1 = static_cast<int>(std::ceil(pixels->x + pixels->width));
    const int top = static_cast<int>(std::floor(height_ - (pixels->y + pixels->height)));
    const int bottom = static_cast<int>(std::ceil(height_ - pixels->y));
    // SDL reads an empty clip rect as "no clipping": a clip that covers nothing clips to
    // one pixel outside the target instead.
    SDL_Rect r{x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
    if (r.w == 0 || r.h == 0) r = {-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_, &r);
}

void Painter::Clear(Color color) {
    const SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

void Painter::Triangles(std::span<const Vertex> vertices, std::span<const int> indices, SDL_Texture* texture) {
    std::vector<SDL_Vertex> out(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vec2 p = transform_.Apply(vertices[i].position);
        out[i].position = {p.x, static_cast<float>(height_) - p.y};
        out[i].color = ToSdl(vertices[i].color);
        out[i].tex_coord = {vertices[i].uv.x, vertices[i].uv.y};
    }
    if (texture) {
        // Here the tint is in the vertex colours, so the tint that DrawSdlTexture may have left on
        // the texture is set back to plain.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    // With no indices, SDL takes the vertices in order, three to a triangle.
    SDL_RenderGeometry(renderer_, texture, out.data(), static_cast<int>(out.size()),
                       indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
}

void Painter::FillFan(const std::vector<Vec2>& points, Color color) {
    if (points.size() < 3) return;
    scratch_.clear();
    indices_.clear();
    for (const Vec2& p : points) scratch_.push_back({p, color, {}});
    // All triangles share point 0, so the outline must be convex; four points give 0 1 2 and 0 2
    // 3. FillPolygon handles outlines that bend inwards.
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) indices_.insert(indices_.end(), {0, i, i + 1});
    Triangles(scratch_, indices_);
}

void Painter::Ring(const std::vector<Vec2>& outer, const std::vector<Vec2>& inner, Color color) {
    // Points are paired by position, so both outlines should have the same count and start at the
    // same angle; extra points of the longer one are ignored.
    const int n = static_cast<int>(std::min(outer.size(), inner.size()));
    scratch_.clear();
    indices_.clear();
    for (int i = 0; i < n; ++i) {
        scratch_.push_back({outer[i], color, {}});
        scratch_.push_back({inner[i], color, {}});
    }
    for (int i = 0; i < n; ++i) {
        // Even indices are outer points and odd ones inner. The modulo closes the ring: with four
        // pairs, the last has a = 6 and b = 0.
        const int a = 2 * i, b = 2 * ((i + 1) % n);
        indices_.insert(indices_.end(), {a, a + 1, b, b, a + 1, b + 1});
    }
    Triangles(scratch_, indices_);
}

void Painter::DrawLine(Vec2 a, Vec2 b, Color color, float thickness) {
    const Vec2 pts[2] = {a, b};
    DrawPolyline(pts, color, thickness, false);
}

void Painter::DrawPolyline(std::span<const Vec2> points, Color color, float thickness, bool closed) {
    const std::size_t n = points.size();
    if (n < 2) return;
    // A closed line has one more segment, from the last point back to the first.
    const std::size_t segments = closed ? n : n - 1;
    scratch_.clear();
    indices_.clear();
    const float half = thickness / 2;
    for (std::size_t i = 0; i < segments; ++i) {
        const Vec2 a = points[i], b = points[(i + 1) % n];
        const float len = std::hypot(b.x - a.x, b.y - a.y);
        // Two equal points have no direction, and dividing by their length of zero would spoil the
        // offsets.
        if (len <= 0) continue;
        // The segment's direction turned a quarter and scaled to half the thickness. From (0, 0)
        // to (10, 0) with thickness 4 it is (0, 2), so the strip runs from y -2 to 2.
        const Vec2 off{-(b.y - a.y) / len * half, (b.x - a.x) / len * half};
        const int base = static_cast<int>(scratch_.size());
        for (Vec2 p : {a + off, a - off, b + off, b - off}) scratch_.push_back({p, color, {}});
        indices_.insert(indices_.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
        // Bevel to the next segment, so thick corners have no notch.
        if (i + 1 < segments) {
            const Vec2 c = points[(i + 2) % n];
            const float len2 = std::hypot(c.x - b.x, c.y - b.y);
            if (len2 <= 0) continue;
            const Vec2 off2{-(c.y - b.y) / len2 * half, (c.x - b.x) / len2 * half};
            const int j = static_cast<int>(scratch_.size());
            // Fills a triangle on both sides of the corner, so there is no need to work out which
            // way the line turns.
            for (Vec2 p : {b, b + off, b + off2, b - off, b - off2}) scratch_.push_back({p, color, {}});
            indices_.insert(indices_.end(), {j, j + 1, j + 2, j, j + 3, j + 4});
        }
    }
    Triangles(scratch_, indices_);
}

// True when a rect stays upright and unmirrored on screen, which ToSdlRect relies on.
bool Painter::AxisAligned() const { return transform_.b == 0 && transform_.c == 0 && transform_.a > 0 && transform_.d > 0; }

SDL_FRect Painter::ToSdlRect(const Rect& r) const {
    const Vec2 lo = transform_.Apply(r.Min()), hi = transform_.Apply(r.Max());
    // SDL wants the top left corner, and with y flipped that comes from the upper edge, hi.y.
    return {lo.x, static_cast<float>(height_) - hi.y, hi.x - lo.x, hi.y - lo.y};
}

void Painter::FillRect(const Rect& r, Color color) {
    // Unturned rects take SDL's rect fill, much quicker than triangles in software.
    if (AxisAligned()) {
        const SDL_Color c = ToSdl(color);
        const SDL_FRect dest = ToSdlRect(r);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &dest);
        return;
    }
    FillFan({r.Min(), {r.x + r.width, r.y}, r.Max(), {r.x, r.y + r.height}}, color);
}

void Painter::DrawRect(const Rect& r, Color color, float thickness) {
    // The border straddles the rect's edge, half outside and half inside: a width of 100 with
    // thickness 4 gives 104 outside and 96 inside.
    const float h = thickness / 2;
    Ring({{r.x - h, r.y - h}, {r.x + r.width + h, r.y - h}, {r.x + r.width + h, r.y + r.height + h}, {r.x - h, r.y + r.height + h}},
         {{r.x + h, r.y + h}, {r.x + r.width - h, r.y + h}, {r.x + r.width - h, r.y + r.height - h}, {r.x + h, r.y + r.height - h}},
         color);
}

std::vector<Vec2> Painter::CirclePoints(Vec2 c, Vec2 radii, int segments) {
    std::vector<Vec2> out(static_cast<std::size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        // Runs counter-clockwise from the rightmost point. The first point is not repeated at the
        // end, as Ring and FillFan close the shape themselves.
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        out[static_cast<std::size_t>(i)] = {c.x + radii.x * std::cos(a), c.y + radii.y * std::sin(a)};
    }
    return out;
}

std::vector<Vec2> Painter::RoundedRectPoints(const Rect& r, float radius, int perCorner) {
    // Limited to half the shorter side, beyond which the corner arcs would run into each other.
    radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) / 2);
    const Vec2 centres[4] = {{r.x + r.width - radius, r.y + radius},
                             {r.x + r.width - radius, r.y + r.height - radius},
                             {r.x + radius, r.y + r.height - radius},
                             {r.x + radius, r.y + radius}};
    std::vector<Vec2> out;
    for (int corner = 0; corner < 4; ++corner) {
        const float start = (static_cast<float>(corner) - 1) * kPi / 2;  // bottom-right starts at -90°
        // Both ends of the arc are included, so each corner gives perCorner + 1 points; the
        // straight sides come from joining one arc's end to the next one's start.
        for (int i = 0; i <= perCorner; ++i) {
            const float a = start + kPi / 2 * static_cast<float>(i) / static_cast<float>(perCorner);
            out.push_back({centres[corner].x + radius * std::cos(a), centres[corner].y + radius * std::sin(a)});
        }
    }
    return out;
}

void Painter::FillRoundedRect(const Rect& r, float radius, Color color) {
    FillFan(RoundedRectPoints(r, radius, SegmentsFor(radius) / 4), color);
}

void Painter::DrawRoundedRect(const Rect& r, float radius, Color color, float thickness) {
    const float h = thickness / 2;
    // One count for both outlines, since Ring pairs their points. With radius 10 and thickness 4
    // the radii are 12 and 8 around the same centres.
    const int per = SegmentsFor(radius) / 4;
    Ring(RoundedRectPoints({r.x - h, r.y - h, r.width + thickness, r.height + thickness}, radius + h, per),
         RoundedRectPoints({r.x + h, r.y + h, r.width - thickness, r.height - thickness}, std::max(0.0f, radius - h), per),
         color);
}

void Painter::FillCircle(Vec2 centre, float radius, Color color) { FillEllipse(centre, {radius, radius}, color); }

void Painter::FillEllipse(Vec2 centre, Vec2 radii, Color color) {
    // The larger radius sets the count, so the long side of an ellipse stays smooth.
    FillFan(CirclePoints(centre, radii, SegmentsFor(std::max(radii.x, radii.y))), color);
}

void Painter::DrawCircle(Vec2 centre, float radius, Color color, float thickness) {
    const int n = SegmentsFor(radius);
    const float h = thickness / 2;
    Ring(CirclePoints(centre, {radius + h, radius + h}, n), CirclePoints(centre, {radius - h, radius - h}, n), color);
}

void Painter::FillPolygon(std::span<const Vec2> points, Color color) {
    if (points.size() < 3) return;
    scratch_.clear();
    for (const Vec2& p : points) scratch_.push_back({p, color, {}});
    // The result refers to positions in points, which are the same in scratch_ as it was filled in
    // that order.
    indices_ = Triangulate(points);
    Triangles(scratch_, indices_);
}

bool Painter::DrawTexture(const std::string& name, const Rect& dest, Color tint, std::optional<Rect> source) {
    // Without a cache or a texture of that name nothing is drawn, and false tells the caller so.
    const CachedTexture* tex = textures_ ? textures_->Get(name) : nullptr;
    if (!tex) return false;
    const Rect src = source.value_or(Rect{0, 0, static_cast<float>(tex->width), static_cast<float>(tex->height)});
    const auto w = static_cast<float>(tex->width), h = static_cast<float>(tex->height);
    // The source rect is in pixels with y up, while v runs down from the top. In a texture 100
    // high, the bottom 25 pixels start at v = 1 - 25 / 100 = 0.75.
    DrawSdlTexture(tex->texture, dest, tint, {src.x / w, 1 - (src.y + src.height) / h, src.width / w, src.height / h});
    return true;
}

void Painter::DrawSdlTexture(SDL_Texture* texture, const Rect& dest, Color tint, Rect uv) {
    if (AxisAligned()) {
        int w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        const SDL_Color c = ToSdl(tint);
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        // SDL's copy takes whole texture pixels, so the uv fractions are scaled by the texture's
        // size and rounded to the nearest.
        const SDL_Rect src{static_cast<int>(std::lround(uv.x * static_cast<float>(w))), static_cast<int>(std::lround(uv.y * static_cast<float>(h))),
                           static_cast<int>(std::lround(uv.width * static_cast<float>(w))), static_cast<int>(std::lround(uv.height * static_cast<float>(h)))};
        const SDL_FRect to = ToSdlRect(dest);
        SDL_RenderCopyF(renderer_, texture, &src, &to);
        return;
    }
    const float u0 = uv.x, u1 = uv.x + uv.width, v0 = uv.y, v1 = uv.y + uv.height;
    // The lower corners of dest get v1, the larger v, because v grows downwards while y grows
    // upwards.
    const Vertex quad[4] = {{dest.Min(), tint, {u0, v1}},
                            {{dest.x + dest.width, dest.y}, tint, {u1, v1}},
                            {dest.Max(), tint, {u1, v0}},
                            {{dest.x, dest.y + dest.height}, tint, {u0, v0}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    Triangles(quad, idx, texture);
}

}  // namespace engine::render
