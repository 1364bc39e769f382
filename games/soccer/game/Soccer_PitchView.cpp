/*
 * Draws the pitch from the match's current table and keeps the screen and the world in step.
 * Camera is the single source of the mapping: drawing, touch conversion and the press targets go
 * through it, so they agree on where a disc is. LateUpdate turns the ball's patches and moves the
 * targets, and Draw later reads those patches. Without a match, both do nothing.
 */
#include "games/soccer/game/Soccer_PitchView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "games/soccer/game/Soccer_GameManager.h"
#include "games/soccer/rules/SoccerPlaces.h"
#include "platform/engine/Time.h"
#include "platform/engine/render/Painter.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Screen.h"

namespace SOCCER {
namespace {

namespace ui = engine::ui;
using Pitch = physics::scenarios::SoccerPitch;

const ui::Color kGrass = ui::Color::Rgba8(46, 140, 60);
const ui::Color kGrassStripe = ui::Color::Rgba8(54, 152, 68);
const ui::Color kBorder = ui::Color::Rgba8(30, 52, 36);
const ui::Color kLine{1, 1, 1, 0.85f};
const ui::Color kNet = ui::Color::Rgba8(214, 222, 226);
const ui::Color kPost = ui::Color::Rgba8(250, 250, 250);
const ui::Color kRing = ui::Color::Rgba8(255, 214, 40);
const ui::Color kShadow{0, 0, 0, 0.3f};

constexpr float kMargin = 1.2f;  // world units of border drawn around the pitch
constexpr float kAimCap = 3;

ui::Vec2 Flat(Vec3 v) { return {v.x, v.y}; }

// Works in world units for either end: sign 1 is the right goal, -1 the left. The rectangle starts
// at its lower x, which is the goal line on the right but the back of the net on the left.
void DrawGoal(engine::render::Painter& painter, float sign) {
    const float front = Pitch::kEndX, back = Pitch::kEndX + Pitch::kGoalDepth;
    const float x0 = sign > 0 ? front : -back;
    painter.FillRect({x0, Pitch::kMouthBottom, back - front, Pitch::kMouthTop - Pitch::kMouthBottom}, kNet);
    // The net's mesh.
    for (float y = Pitch::kMouthBottom + 0.5f; y < Pitch::kMouthTop; y += 0.5f)
        painter.DrawLine({x0, y}, {x0 + back - front, y}, ui::Color{0.6f, 0.64f, 0.68f, 1}, 0.05f);
    for (float x = 0.5f; x < back - front; x += 0.5f)
        painter.DrawLine({x0 + x, Pitch::kMouthBottom}, {x0 + x, Pitch::kMouthTop}, ui::Color{0.6f, 0.64f, 0.68f, 1}, 0.05f);
    for (const float y : {Pitch::kMouthBottom + 0.25f, Pitch::kMouthTop - 0.25f})
        painter.FillRect({sign * front - 0.3f, y - 0.3f, 0.6f, 0.6f}, kPost);
}

// Layers go from the bottom up: shadow, ring, flag colour, a paler centre, then the rim. The
// centre mixes 30% white into the flag, so a channel of 0.5 becomes 0.65.
void DrawDisc(engine::render::Painter& painter, Vec3 p, ui::Color flag, bool ring) {
    const ui::Vec2 c = Flat(p);
    painter.FillCircle(c + ui::Vec2{0.12f, -0.12f}, Pitch::kDiscRadius, kShadow);
    if (ring) painter.DrawCircle(c, Pitch::kDiscRadius + 0.25f, kRing, 0.2f);
    painter.FillCircle(c, Pitch::kDiscRadius, flag);
    painter.FillCircle(c, Pitch::kDiscRadius * 0.62f, ui::Color{flag.r * 0.7f + 0.3f, flag.g * 0.7f + 0.3f, flag.b * 0.7f + 0.3f, 1});
    painter.DrawCircle(c, Pitch::kDiscRadius, ui::Color{0, 0, 0, 0.6f}, 0.08f);
}

void DrawAim(engine::render::Painter& painter, Vec3 disc, Vec3 pointer) {
    const Vec3 pull = pointer - disc;
    const float distance = Length(pull);
    // A pull of no length has no direction, and the divisions below would be by zero.
    if (distance <= 0) return;
    // The drawing stops growing at kAimCap, but the direction still uses the full distance.
    const float safe = std::min(distance, kAimCap);
    const ui::Vec2 dir{-pull.x / distance, -pull.y / distance};
    // The logarithm makes the circle grow quickly at first and then slow down: a pull of 2 gives
    // 2.2, the cap of 3 about 2.9.
    const float s = 2.2f * std::log2(safe / 2 + 1);
    // The power circle grows with the pull, the arrow points where the disc will go.
    painter.FillCircle(Flat(disc), Pitch::kDiscRadius + 0.45f * s, ui::Color{1, 1, 1, 0.18f});
    painter.DrawCircle(Flat(disc), Pitch::kDiscRadius + 0.45f * s, ui::Color{1, 1, 1, 0.7f}, 0.08f);
    const float power = safe / kAimCap;
    // Green falls from 1 to 0.2 as power goes from 0 to 1, so the arrow turns from yellow to red.
    const ui::Color colour{1, 1 - 0.8f * power, 0.1f, 1};
    const ui::Vec2 from = Flat(disc) + dir * Pitch::kDiscRadius;
    // The shaft starts at the disc's edge and is 1.4 times the capped pull, at most 4.2 units; the
    // head adds 0.7 beyond the tip.
    const ui::Vec2 tip = Flat(disc) + dir * (Pitch::kDiscRadius + safe * 1.4f);
    painter.DrawLine(from, tip, colour, 0.18f + 0.1f * s);
    const ui::Vec2 side{-dir.y, dir.x};
    const ui::Vec2 head[3] = {tip + dir * 0.7f, tip + side * 0.5f, tip - side * 0.5f};
    painter.FillPolygon(head, colour);
}

}  // namespace

float Soccer_PitchView::CanvasScale() const { return canvas ? canvas->scaleFactor() : 1.0f; }

// Fits the whole pitch, goals and margin into the area under the bar. Screen y runs up, so a
// viewport starting at 0 leaves the free strip at the top.
engine::render::Camera2D Soccer_PitchView::Camera() const {
    engine::render::Camera2D camera;
    // The bar's height is in canvas units, so it is scaled to pixels before it is taken from the
    // screen height.
    const float w = ui::Screen::width(), h = ui::Screen::height() - topBarHeight * CanvasScale();
    // The height is kept at 1 or more, so a tiny window can't give an empty or negative viewport.
    camera.viewport = {0, 0, w, std::max(1.0f, h)};
    const float halfWidth = Pitch::kEndX + Pitch::kGoalDepth + kMargin;
    const float halfHeight = (Pitch::kSideTop - Pitch::kSideBottom) / 2 + kMargin;
    // The size is half the visible height. Half the width is converted by the viewport's shape,
    // and the larger need wins: in a 1600 by 800 area the width asks for half of halfWidth.
    camera.orthographicSize = std::max(halfHeight, halfWidth * camera.viewport.height / camera.viewport.width);
    camera.position = {0, (Pitch::kSideTop + Pitch::kSideBottom) / 2};
    return camera;
}

ui::Vec2 Soccer_PitchView::ToScreen(const Vec3& world) const { return Camera().WorldToScreenPoint(Flat(world)); }

Vec3 Soccer_PitchView::ToWorld(ui::Vec2 screen) const {
    const ui::Vec2 p = Camera().ScreenToWorldPoint(screen);
    // A screen point has no depth, so the result takes the fixed z of the formations.
    return {p.x, p.y, FormationManager::fixedZ};
}

std::array<engine::Vector3, 12> Soccer_PitchView::RestingPatches() {
    // An icosahedron's corners with one at the top: the patch in the middle and five around it.
    std::array<engine::Vector3, 12> patches{};
    patches[0] = {0, 0, 1};
    patches[11] = {0, 0, -1};
    // These keep every ring point on the unit sphere: z² + r² = 1/5 + 4/5 = 1.
    const float z = 1 / std::sqrt(5.0f), r = 2 / std::sqrt(5.0f);
    for (int k = 0; k < 5; ++k) {
        // The upper ring, patches 1 to 5, is turned 36 degrees against the lower one, patches 6 to
        // 10, so each corner sits between two of the other ring.
        const float upper = (36 + 72.0f * static_cast<float>(k)) * std::numbers::pi_v<float> / 180;
        const float lower = 72.0f * static_cast<float>(k) * std::numbers::pi_v<float> / 180;
        patches[static_cast<std::size_t>(1 + k)] = {r * std::cos(upper), r * std::sin(upper), z};
        patches[static_cast<std::size_t>(6 + k)] = {r * std::cos(lower), r * std::sin(lower), -z};
    }
    return patches;
}

void Soccer_PitchView::RollBall(float vx, float vy, float frameSeconds) {
    const float speed2 = vx * vx + vy * vy;
    // A resting ball must leave here: the minimum turn would otherwise keep it rolling, and its
    // axis would have no length.
    if (speed2 <= 0) return;
    // At speed 5 and a 0.016 s frame the product is 4, raised to 10 degrees; at speed 20 it is 64,
    // cut to 50.
    const float degrees = std::clamp(speed2 * speed_rotate * frameSeconds, delta_min, delta_max);
    // About the axis across the heading, so the top of the ball runs forward.
    const engine::Quaternion turn = engine::Quaternion::AngleAxis(degrees, engine::Vector3{-vy, vx, 0});
    // Normalizing after each turn stops rounding errors from slowly moving the patches off the
    // unit sphere.
    for (engine::Vector3& p : ballPatches) p = (turn * p).Normalized();
}

void Soccer_PitchView::LateUpdate() {
    const Soccer_GameManager* match = Soccer_GameManager::_instance.get();
    if (!match) return;
    const Vec3 v = match->table.BallVelocity();
    RollBall(v.x, v.y, engine::Time::unscaledDeltaTime());
    const float scale = CanvasScale();
    // A disc's diameter in canvas units: world size to pixels, then divided by the canvas scale.
    // The targets therefore follow the drawn discs at any screen size.
    const float size = 2 * Pitch::kDiscRadius * Camera().PixelsPerUnit() / scale;
    for (std::size_t i = 0; i < discTargets.size(); ++i) {
        engine::GameObject* target = discTargets[i];
        // Targets beyond the current team size are switched off, so a smaller team leaves no stray
        // press areas. Each entry in the list must be set, as it is used unchecked.
        const bool inPlay = static_cast<int>(i) < match->TeamCount();
        if (target->activeSelf() != inPlay) target->SetActive(inPlay);
        if (!inPlay) continue;
        auto* rect = target->GetComponent<ui::RectTransform>();
        const ui::Vec2 screen = ToScreen(match->MyDisc(static_cast<int>(i)));
        rect->anchoredPosition = {screen.x / scale, screen.y / scale};
        rect->sizeDelta = {size, size};
    }
}

// Paints in world units from back to front, so the order of the calls decides what covers what:
// ground, lines, goals, discs, ball and finally the aim.
void Soccer_PitchView::Draw(engine::render::Painter& painter) {
    const Soccer_GameManager* match = Soccer_GameManager::_instance.get();
    if (!match) return;
    const engine::render::Camera2D camera = Camera();
    painter.SetTransform(camera.WorldToScreen());
    const float back = Pitch::kEndX + Pitch::kGoalDepth;
    painter.FillRect({-back - kMargin, Pitch::kSideBottom - kMargin, 2 * (back + kMargin), Pitch::kSideTop - Pitch::kSideBottom + 2 * kMargin}, kBorder);
    const float width = 2 * Pitch::kEndX, height = Pitch::kSideTop - Pitch::kSideBottom;
    painter.FillRect({-Pitch::kEndX, Pitch::kSideBottom, width, height}, kGrass);
    // Every second of ten equal bands is painted lighter over the base grass.
    for (int i = 0; i < 10; i += 2)
        painter.FillRect({-Pitch::kEndX + width * static_cast<float>(i) / 10, Pitch::kSideBottom, width / 10, height}, kGrassStripe);
    const float midY = FormationManager::yFixer;
    painter.DrawRect({-limit_x, Pitch::kSideBottom + 0.4f, 2 * limit_x, height - 0.8f}, kLine, 0.12f);
    painter.DrawLine({0, Pitch::kSideBottom + 0.4f}, {0, Pitch::kSideTop - 0.4f}, kLine, 0.12f);
    painter.DrawCircle({0, midY}, 3, kLine, 0.12f);
    painter.FillCircle({0, midY}, 0.2f, kLine);
    for (const float sign : {-1.0f, 1.0f}) {
        // The rectangle needs its left edge, so the right box starts 4 units inside the line and
        // the left box on it.
        const float x = sign > 0 ? limit_x - 4 : -limit_x;
        painter.DrawRect({x, midY - 4.5f, 4, 9}, kLine, 0.12f);
        painter.FillCircle({sign * kPenaltySpotX, kBallStartY}, 0.15f, kLine);
        DrawGoal(painter, sign);
    }
    const Side mine = match->MySide();
    // Rings show only while the user may shoot and it is their turn, and then on their own team
    // alone.
    const bool rings = match->CanShoot() && match->IsMyTurn();
    for (const Side side : {Side::Owner, Side::Other}) {
        for (int i = 0; i < match->TeamCount(); ++i) {
            const Vec3 p = match->table.Disc(side, i);
            DrawDisc(painter, p, AvaliableFlags[Index(side)], rings && side == mine);
        }
    }
    const Vec3 ball = match->table.Ball();
    painter.FillCircle(Flat(ball) + ui::Vec2{0.08f, -0.08f}, Pitch::kBallRadius, kShadow);
    painter.FillCircle(Flat(ball), Pitch::kBallRadius, ui::Color::White());
    for (const auto& p : ballPatches) {
        // Height z stands in for perspective: a patch facing the camera is drawn at full size, and
        // one at z 0.447 at about 0.67 of it. Those near or past the rim are skipped.
        if (p.z <= 0.05f) continue;  // on the far side
        painter.FillCircle(Flat(ball) + ui::Vec2{p.x, p.y} * (Pitch::kBallRadius * 0.92f),
                           Pitch::kBallRadius * 0.3f * (0.4f + 0.6f * p.z), ui::Color::Rgba8(30, 30, 30));
    }
    painter.DrawCircle(Flat(ball), Pitch::kBallRadius, ui::Color::Rgba8(30, 30, 30), 0.06f);
    // The arrow starts from the disc's present place on the table, looked up by side and index.
    if (const auto& aim = match->CurrentAim()) DrawAim(painter, match->table.Disc(aim->side, aim->index), aim->pointer);
    // Gives the painter back without the pitch's world transform.
    painter.ResetTransform();
}

}  // namespace SOCCER
