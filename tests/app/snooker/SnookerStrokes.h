#pragma once

// Strokes at the 8-ball table as a player makes them, through the screen: turning the cue with
// vertical drags beside the cue ball while watching the aim, pulling the power slider, dragging
// the hand over a cue ball in hand; and a plan for potting the 8 into a corner, from where the
// balls lie. Shared by the scene's tests and the end-to-end test; `frames` steps the app.

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <vector>

#include "games/snooker/rules/SnookerTable.h"
#include "games/snooker/table/Snooker_Table.h"
#include "games/snooker/table/Snooker_TableView.h"
#include "platform/engine/testing/UiHarness.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Screen.h"
#include "platform/physics/scenarios/PoolTable.h"

namespace snooker_strokes {

using Frames = std::function<void(long long)>;
using SNOOKER::TablePoint;
namespace ui = engine::ui;

inline constexpr const char* kHand = "Canvas_GamePlay/BallHand";
inline constexpr const char* kSlider = "Canvas_GamePlay/Panel_Power/SliderCue";

inline float Wrap180(float degrees) {
    degrees = std::fmod(degrees + 180.0f, 360.0f);
    return (degrees < 0 ? degrees + 360 : degrees) - 180;
}

inline TablePoint Ball(int n) { return SNOOKER::Snooker_SpawnBallsScript::Instance->BallAt(n); }
inline ui::Vec2 Screen(TablePoint p) { return SNOOKER::TableCamera().WorldToScreenPoint({p.x, p.y}); }
inline float DegreesTo(TablePoint from, TablePoint to) {
    return std::atan2(to.y - from.y, to.x - from.x) * 180.0f / std::numbers::pi_v<float>;
}

// Turns the cue until it points within 0.02 degrees of `degrees`; false when it could not.
inline bool AimAt(float degrees, const Frames& frames) {
    auto* es = ui::EventSystem::current.get();
    auto* cue = SNOOKER::Snooker_CueController::Instance.get();
    if (!es || !cue) return false;
    const TablePoint at = Ball(SNOOKER::kCueBall);
    // Beside the cue ball on its right (on its left near the right rail, which turns the other way).
    const bool right = at.x + 1.2f < 6.5f;
    const float x = Screen({right ? at.x + 1.2f : at.x - 1.2f, 0}).x;
    const float sign = right ? 1.0f : -1.0f;
    const float y0 = ui::Screen::height() * 0.5f;
    for (int attempt = 0; attempt < 40 && std::abs(Wrap180(degrees - cue->aimAngle)) >= 0.02f; ++attempt) {
        float y = y0;
        es->PointerDown(x, y);
        es->PointerMove(x, y + 12);
        // The cue turns faster the faster the finger moves, so fixed steps can swing across the
        // aim forever; each step is sized from how far the one before it turned the cue.
        float degreesPerPixel = 0;
        for (int i = 0; i < 60; ++i) {
            const float d = Wrap180(degrees - cue->aimAngle);
            if (std::abs(d) < 0.02f) break;
            const float step = degreesPerPixel > 0 ? std::clamp(std::abs(d) / degreesPerPixel, 0.05f, 100.0f)
                                                   : std::abs(d) > 25 ? 100.0f : std::abs(d) > 1.5f ? 20.0f : 3.0f;
            y += sign * (d > 0 ? step : -step);
            if (y < 60 || y > ui::Screen::height() - 60) break;
            const float before = cue->aimAngle;
            es->PointerMove(x, y);
            const float turned = std::abs(Wrap180(cue->aimAngle - before));
            if (turned > 0) degreesPerPixel = turned / step;
        }
        es->PointerUp(x, y);
        frames(1);
    }
    return std::abs(Wrap180(degrees - cue->aimAngle)) < 0.05f;
}

// Pulls the power slider down by this many canvas units and lets go.
inline bool Strike(float pull, const Frames& frames) {
    const bool made = ui::harness::Drag(kSlider, {0, -pull}, 8);
    frames(1);
    return made;
}

// Drags the hand over the cue ball to a point of the table.
inline bool PlaceCueBall(TablePoint target, const Frames& frames) {
    const ui::Vec2 from = ui::harness::CenterOf(*ui::harness::FindByPath(kHand));
    const bool made = ui::harness::Drag(kHand, Screen(target) - from, 6);
    frames(2);
    return made;
}

// A straight line from a cue ball in hand through the 8 to a corner, clear of every other ball.
struct EightShot {
    TablePoint cue;
    float angle;
};
inline std::optional<EightShot> PlanEightShot() {
    using physics::scenarios::PoolTable;
    const TablePoint eight = Ball(SNOOKER::kEightBall);
    const std::vector<TablePoint> balls = SNOOKER::Snooker_SpawnBallsScript::Instance->ObjectBalls(true);
    const TablePoint corners[] = {{PoolTable::kLeft, PoolTable::kTop}, {PoolTable::kRight, PoolTable::kTop},
                                  {PoolTable::kLeft, PoolTable::kBottom}, {PoolTable::kRight, PoolTable::kBottom}};
    auto clearOf = [&](TablePoint a, TablePoint b) {
        const float dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
        for (const TablePoint& p : balls) {
            if (p == eight) continue;
            const float t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0f, 1.0f);
            if (std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y) < 0.42f) return false;
        }
        return true;
    };
    for (const TablePoint& pocket : corners) {
        const float dx = pocket.x - eight.x, dy = pocket.y - eight.y, l = std::hypot(dx, dy);
        const TablePoint u{dx / l, dy / l};
        const TablePoint ghost{eight.x - u.x * 0.38f, eight.y - u.y * 0.38f};
        const TablePoint cue{ghost.x - u.x * 0.7f, ghost.y - u.y * 0.7f};
        if (!SNOOKER::kBedArea.Contains(cue) || SNOOKER::TooCloseToAnyBall(cue, balls)) continue;
        if (!clearOf(cue, ghost) || !clearOf(eight, pocket)) continue;
        return EightShot{cue, DegreesTo(cue, pocket)};
    }
    return std::nullopt;
}

}  // namespace snooker_strokes
