/*
 * Paints the whole table from the back forwards, so the order of calls decides what covers what:
 * rails and cloth, pockets and their marks, placement area, tray and balls, guide lines, cue, then
 * the icon rack. Draw takes its state from the spawn script, cue controller, game manager and rack
 * controller, and works in table units with y pointing up. TableCamera supplies the transform for
 * that, which Draw sets before the first shape and resets after the last. Table, tray and rack
 * balls all go through DrawBall at different sizes, and TrayPoint places both the tray's
 * background and the balls in it.
 */
#include "games/snooker/table/Snooker_TableView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "games/snooker/rules/SnookerTable.h"
#include "games/snooker/table/Snooker_GameManager.h"
#include "games/snooker/table/Snooker_GameViews.h"
#include "games/snooker/table/Snooker_Table.h"
#include "platform/engine/Time.h"
#include "platform/engine/render/Painter.h"
#include "platform/engine/ui/Screen.h"

namespace SNOOKER {
namespace {

namespace ui = engine::ui;
using physics::scenarios::PoolTable;
using ui::Color;
using ui::Vec2;

const Color kRail = Color::Rgba8(92, 54, 26);
const Color kRailEdge = Color::Rgba8(60, 34, 16);
const std::array<Color, 3> kCloths = {Color::Rgba8(22, 112, 64), Color::Rgba8(28, 86, 150), Color::Rgba8(140, 40, 48)};
const Color kPocket = Color::Rgba8(12, 12, 12);
const Color kShadow{0, 0, 0, 0.3f};
const Color kGuide{1, 1, 1, 0.85f};
const Color kWrong = Color::Rgba8(230, 40, 40);
const Color kCue = Color::Rgba8(214, 170, 110);
const Color kCueTip = Color::Rgba8(40, 80, 160);

constexpr float kR = PoolTable::kBallRadius;
// The tray and the icon rack are placed from this width too, so widening the rails pushes both
// outwards.
constexpr float kRailWidth = 0.5f;

// The six pockets in the order of their triggers "Pot1".."Pot6".
constexpr std::array<Vec2, 6> kPockets = {Vec2{PoolTable::kLeft, PoolTable::kTop}, Vec2{0.019f, PoolTable::kTop + 0.1f},
                                          Vec2{PoolTable::kRight, PoolTable::kTop}, Vec2{PoolTable::kLeft, PoolTable::kBottom},
                                          Vec2{0.019f, PoolTable::kBottom - 0.1f}, Vec2{PoolTable::kRight, PoolTable::kBottom}};

// Seven-segment digits, so the balls carry their numbers without a font: segments a..g.
constexpr std::array<unsigned char, 10> kSegments = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};

// The digit must be 0 to 9, because it indexes kSegments unchecked. Height h sets the width and
// the stroke thickness, so digits keep their shape at every ball size.
void DrawDigit(engine::render::Painter& painter, Vec2 centre, float h, int digit, Color colour) {
    const float w = h * 0.5f, t = h * 0.14f;
    const Vec2 tl{centre.x - w / 2, centre.y + h / 2}, tr{centre.x + w / 2, centre.y + h / 2};
    const Vec2 ml{centre.x - w / 2, centre.y}, mr{centre.x + w / 2, centre.y};
    const Vec2 bl{centre.x - w / 2, centre.y - h / 2}, br{centre.x + w / 2, centre.y - h / 2};
    // Bit s of a digit's mask lights seg[s], so this order is fixed by kSegments: top, upper
    // right, lower right, bottom, lower left, upper left, middle.
    const std::array<std::array<Vec2, 2>, 7> seg = {{{tl, tr}, {tr, mr}, {mr, br}, {bl, br}, {ml, bl}, {tl, ml}, {ml, mr}}};
    for (int s = 0; s < 7; ++s)
        if (kSegments[static_cast<std::size_t>(digit)] & (1u << s)) painter.DrawLine(seg[s][0], seg[s][1], colour, t);
}

// Handles 0 to 99. For 12, 12 / 10 puts the 1 on the left and 12 % 10 the 2 on the right; the
// centres lie 0.72h apart, which leaves a gap between digits 0.5h wide.
void DrawNumber(engine::render::Painter& painter, Vec2 centre, float h, int number, Color colour) {
    if (number < 10) return DrawDigit(painter, centre, h, number, colour);
    DrawDigit(painter, centre - Vec2{h * 0.36f, 0}, h, number / 10, colour);
    DrawDigit(painter, centre + Vec2{h * 0.36f, 0}, h, number % 10, colour);
}

// A ball seen from above: a solid in its colour, a stripe white with a band of it, both with
// a white spot carrying the number; the cue ball plain white.
void DrawBall(engine::render::Painter& painter, Vec2 c, float r, int n) {
    // The shadow goes down first, shifted right and down, so the ball hides all but a sliver of
    // it.
    painter.FillCircle(c + Vec2{r * 0.2f, -r * 0.2f}, r * 1.02f, kShadow);
    const Color colour = BallColour(n);
    if (n == kCueBall) {
        painter.FillCircle(c, r, Color::Rgba8(246, 246, 238));
    } else if (IsStripe(n)) {
        painter.FillCircle(c, r, Color::Rgba8(246, 246, 238));
        std::vector<Vec2> band;
        // The band reaches 0.55r above and below the centre. Staying below r keeps the square
        // roots real; at its edges the band is still about 0.84r wide on each side.
        const float half = r * 0.55f;
        for (int i = 0; i <= 12; ++i) {
            const float y = -half + 2 * half * static_cast<float>(i) / 12;
            band.push_back({c.x + std::sqrt(r * r - y * y), c.y + y});
        }
        // The left side is walked from top to bottom after the right side went from bottom to top,
        // so the outline runs once around the band without crossing itself.
        for (int i = 12; i >= 0; --i) {
            const float y = -half + 2 * half * static_cast<float>(i) / 12;
            band.push_back({c.x - std::sqrt(r * r - y * y), c.y + y});
        }
        painter.FillPolygon(band, colour);
    } else {
        painter.FillCircle(c, r, colour);
    }
    painter.DrawCircle(c, r, Color{0, 0, 0, 0.5f}, 0.012f);
    // The number's white spot and the highlight below are for numbered balls only.
    if (n == kCueBall) return;
    painter.FillCircle(c, r * 0.48f, Color::Rgba8(250, 250, 250));
    DrawNumber(painter, c, r * 0.5f, n, Color::Rgba8(20, 20, 20));
    painter.FillCircle(c + Vec2{-r * 0.45f, r * 0.45f}, r * 0.14f, Color{1, 1, 1, 0.6f});
}

}  // namespace

Color BallColour(int ball) {
    static const std::array<Color, 8> kColours = {Color::Rgba8(246, 246, 238), Color::Rgba8(240, 200, 20),
                                                  Color::Rgba8(30, 70, 200),   Color::Rgba8(210, 30, 30),
                                                  Color::Rgba8(110, 40, 150),  Color::Rgba8(240, 120, 20),
                                                  Color::Rgba8(20, 130, 60),   Color::Rgba8(120, 30, 30)};
    // The eight has to be caught before the lookup: it is not reduced by 8 below, and index 8
    // would lie past the end of kColours.
    if (ball == kEightBall) return Color::Rgba8(16, 16, 16);
    if (ball <= 0 || ball >= kBallCount) return kColours[0];
    // A stripe shares the colour of the solid eight below it: ball 11 takes entry 3, the same red
    // as ball 3.
    return kColours[static_cast<std::size_t>(ball > 8 ? ball - 8 : ball)];
}

TablePoint TrayPoint(int place, float rolled) {
    const float x = PoolTable::kRight + kRailWidth + 0.45f;
    const float entry = PoolTable::kTop - 0.2f;
    // Place 0 rests at the bottom and each later place 2.05 radii higher, so neighbouring balls
    // stay just clear of each other.
    const float rest = PoolTable::kBottom + 0.2f + 2.05f * PoolTable::kBallRadius * static_cast<float>(place);
    // Eases out: the ball enters fast and slows as it settles. At rolled 0.5 it has covered 1 -
    // 0.25 = 0.75 of the way. Values outside 0 to 1 are not clamped here, so the caller must do
    // it.
    const float eased = 1 - (1 - rolled) * (1 - rolled);
    return {x, entry + (rest - entry) * eased};
}

engine::render::Camera2D TableCamera() {
    engine::render::Camera2D camera;
    const float w = ui::Screen::width(), h = ui::Screen::height();
    // The size is half the visible height. A 4:3 screen gives 7 * 3 / 4 = 5.25, so 10.5 units high
    // and 14 wide; at 16:9 the fixed 4 shows about 14.2 units across, so the width never drops
    // below 14.
    camera.orthographicSize = w / h >= 16.0f / 9.0f ? 4.0f : 7.0f * h / w;
    camera.position = {0.02f, -0.3f};
    return camera;
}

void Snooker_TableView::Draw(engine::render::Painter& painter) {
    Snooker_SpawnBallsScript* spawn = Snooker_SpawnBallsScript::Instance.get();
    Snooker_CueController* cue = Snooker_CueController::Instance.get();
    // Without a table nothing is painted and the painter's transform is left alone. The cue
    // controller may be missing as well, but then only its own parts are skipped, which is why
    // each use of it below is tested.
    if (!spawn || !spawn->table) return;
    const Snooker_GameManager& gm = Snooker_GameManager::Instance();
    const engine::render::Camera2D camera = TableCamera();
    painter.SetTransform(camera.WorldToScreen());
    PoolTable& table = *spawn->table;

    // Rails, cloth, the head string, the spots and the pockets.
    const float l = PoolTable::kLeft, r = PoolTable::kRight, b = PoolTable::kBottom, t = PoolTable::kTop;
    painter.FillRoundedRect({l - kRailWidth - 0.1f, b - kRailWidth - 0.1f, r - l + 2 * kRailWidth + 0.2f, t - b + 2 * kRailWidth + 0.2f},
                            0.4f, kRailEdge);
    painter.FillRoundedRect({l - kRailWidth, b - kRailWidth, r - l + 2 * kRailWidth, t - b + 2 * kRailWidth}, 0.35f, kRail);
    // The divisor must match the number of cloths; table 4 gets index 1, the second one.
    const Color cloth = kCloths[static_cast<std::size_t>(gm.tableNumber % 3)];
    // A darker rectangle slightly larger than the cloth goes beneath it, leaving a 0.08 wide rim
    // visible as the cushion edge.
    painter.FillRect({l - 0.08f, b - 0.08f, r - l + 0.16f, t - b + 0.16f}, Color{cloth.r * 0.8f, cloth.g * 0.8f, cloth.b * 0.8f, 1});
    painter.FillRect({l, b, r - l, t - b}, cloth);
    // The line lies one ball radius beyond the area's limit, so a ball centred on that limit just
    // touches it.
    painter.DrawLine({kHeadArea.maxX + kR, b}, {kHeadArea.maxX + kR, t}, Color{1, 1, 1, 0.18f}, 0.02f);
    for (Vec2 spot : {Vec2{kCentreSpot.x, kCentreSpot.y}, Vec2{kHeadSpot.x, kHeadSpot.y}, Vec2{PoolTable::kApexX, PoolTable::kSpotY}})
        painter.FillCircle(spot, 0.04f, Color{1, 1, 1, 0.3f});
    for (int i = 0; i < 6; ++i) {
        painter.FillCircle(kPockets[static_cast<std::size_t>(i)], 0.3f, kPocket);
        // The mark counts pockets from 1, so 0 matches none of them. The warning ring below is
        // wider, so both can show on one pocket.
        if (cue && cue->calledPocketMark == i + 1)
            painter.DrawCircle(kPockets[static_cast<std::size_t>(i)], 0.36f,
                               cue->calledPocketMarkOpponent ? Color::Rgba8(40, 220, 60) : Color::White(), 0.05f);
        if (cue && cue->callPocketsShown[static_cast<std::size_t>(i)])
            painter.DrawCircle(kPockets[static_cast<std::size_t>(i)], 0.4f, kWrong, 0.06f);
    }
    // Diamonds on the rails.
    for (int i = 1; i < 8; ++i) {
        // The middle position is left out because the side pockets are there.
        if (i == 4) continue;
        const float x = l + (r - l) * static_cast<float>(i) / 8;
        painter.FillCircle({x, t + kRailWidth * 0.5f}, 0.04f, Color::Rgba8(240, 230, 200));
        painter.FillCircle({x, b - kRailWidth * 0.5f}, 0.04f, Color::Rgba8(240, 230, 200));
    }
    if (cue && cue->whiteBallLimitsVisible) {
        const Area& area = PlacementArea(gm.ballsStriked());
        painter.FillRect({area.minX, area.minY, area.maxX - area.minX, area.maxY - area.minY}, Color{1, 1, 1, 0.12f});
        painter.DrawRect({area.minX, area.minY, area.maxX - area.minX, area.maxY - area.minY}, Color{1, 1, 1, 0.6f}, 0.02f);
    }

    // Balls on the table, then the potted ones in the tray beside the right rail: each rolls in
    // from its top end, once it is due there, down to the balls before it.
    const float now = engine::Time::time();
    {
        // The background spans the whole path of place 0, from its entry point to its resting
        // point, with a margin of w that also rounds the ends.
        const TablePoint top = TrayPoint(0, 0), bottom = TrayPoint(0, 1);
        const float w = kR + 0.07f;
        painter.FillRoundedRect({top.x - w, bottom.y - w, 2 * w, top.y - bottom.y + 2 * w}, w, Color::Rgba8(40, 26, 14));
    }
    for (int n = 0; n < kBallCount; ++n) {
        const physics::Vec3 p = table.Ball(n).Position();
        if (!table.Potted(n)) {
            DrawBall(painter, {p.x, p.y}, kR, n);
            continue;
        }
        const Snooker_LockZPosition* ball = spawn->balls[static_cast<std::size_t>(n)];
        // The cue ball never appears in the tray, even when potted. Other potted balls stay
        // undrawn until they have a place and their arrival time has come.
        if (n == kCueBall || !ball || ball->trayPlace < 0 || now < ball->trayAt) continue;
        // The clamp holds a ball at its resting point once kTrayRoll has passed.
        const TablePoint at = TrayPoint(ball->trayPlace, std::min(1.0f, (now - ball->trayAt) / Snooker_LockZPosition::kTrayRoll));
        DrawBall(painter, {at.x, at.y}, kR, n);
    }

    if (cue) {
        const physics::Vec3 c = table.Ball(kCueBall).Position();
        const Vec2 a{c.x, c.y};
        const GuideLines& g = cue->guide;
        if (g.visible && !cue->ballsInMovement) {
            painter.DrawLine(g.aimLine.from, g.aimLine.to, kGuide, 0.025f);
            if (g.wrongBall) {
                // Two crossing diagonals centred on the ring point form the warning cross.
                painter.DrawLine(g.ring - Vec2{0.12f, 0.12f}, g.ring + Vec2{0.12f, 0.12f}, kWrong, 0.05f);
                painter.DrawLine(g.ring - Vec2{0.12f, -0.12f}, g.ring + Vec2{0.12f, -0.12f}, kWrong, 0.05f);
            }
            if (g.showRing) {
                // The ring: 20 segments at 0.95 of the ball's radius.
                std::vector<Vec2> ring;
                const float rr = 0.95f * kR;
                for (int k = 0; k <= 20; ++k) {
                    // Steps of 18 degrees from 20 end at 380 when k is 20, the same point as the
                    // start, so the 21 points close the ring.
                    const float angle = (20.0f + 18.0f * static_cast<float>(k)) * 3.14159265f / 180.0f;
                    ring.push_back(g.ring + Vec2{rr * std::sin(angle), rr * std::cos(angle)});
                }
                painter.DrawPolyline(ring, kGuide, 0.025f);
            }
            if (g.ballLines) {
                painter.DrawLine(g.lines.objectBall.from, g.lines.objectBall.to, kGuide, 0.025f);
                painter.DrawLine(g.lines.cueBall.from, g.lines.cueBall.to, kGuide, 0.025f);
            }
        }
        if (cue->cueVisible && !cue->ballsInMovement) {
            // The cue lies behind the cue ball along the aim, backed off by the pull.
            const Vec2 d = cue->AimDirection();
            // With no pull the tip stands 0.3 of a radius clear of the ball's edge. This and the
            // cue's length count on AimDirection having length 1.
            const Vec2 tip = a - d * (kR * 1.3f + cue->cuePullBack);
            const Vec2 butt = tip - d * 5.0f;
            const Vec2 n{-d.y, d.x};
            // The corners go round the outline in order, with n the aim turned a quarter to the
            // left; the cue widens from 0.07 at the tip to 0.15 at the butt.
            const std::array<Vec2, 4> body = {tip + n * 0.035f, tip - n * 0.035f, butt - n * 0.075f, butt + n * 0.075f};
            painter.FillPolygon(std::array<Vec2, 4>{body[0] + Vec2{0.06f, -0.06f}, body[1] + Vec2{0.06f, -0.06f},
                                                    body[2] + Vec2{0.06f, -0.06f}, body[3] + Vec2{0.06f, -0.06f}},
                                kShadow);
            painter.FillPolygon(body, kCue);
            painter.DrawLine(tip, tip - d * 0.08f, kCueTip, 0.07f);
            painter.DrawLine(butt + d * 1.4f, butt, Color::Rgba8(40, 24, 12), 0.14f);
        }
    }

    // The rack of icons under the top bar: the user's group left, the other group right.
    if (auto* rack = Snooker_PotedBallsGUIController::Instance.get(); rack && rack->balls) {
        const Vec2 origin{0, t + kRailWidth + 0.55f};
        const float unit = 0.22f;
        for (int k = 0; k < 15; ++k) {
            const auto& icon = (*rack->balls)[static_cast<std::size_t>(k)];
            // Icon k stands for ball k + 1, so 7 is the eight. It belongs to neither group and is
            // drawn below instead, on whichever side has its flag set.
            if (k == 7 || !icon.shown) continue;
            if (icon.scale > 0) DrawBall(painter, origin + Vec2{icon.x * unit * 2, 0}, unit * 0.9f * icon.scale, k + 1);
        }
        if (rack->isAddBlackBall_my) DrawBall(painter, origin + Vec2{rack->blackBallMy * unit * 2, 0}, unit * 0.9f, kEightBall);
        if (rack->isAddBlackBall_opponent)
            DrawBall(painter, origin + Vec2{rack->blackBallOpponent * unit * 2, 0}, unit * 0.9f, kEightBall);
    }
    // Whatever is painted next must not inherit the table's coordinates.
    painter.ResetTransform();
}

}  // namespace SNOOKER
