#pragma once

// The pitch drawn in code and seen from above: grass and lines, both goals with their posts,
// the discs of both teams in their flag colours, the ball, the rings of the discs that may
// shoot, and the aim arrow with its power circle. It also keeps an invisible press target over
// each of the user's discs, so a person (or the UI harness) takes hold of a disc where it is.

#include <array>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/render/Camera2D.h"
#include "platform/engine/render/Drawable.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Color.h"

namespace SOCCER {

class Soccer_GameManager;
struct Vec3;

class Soccer_PitchView : public engine::render::Drawable {
public:
    // Flag colours: index 0 for the owner's team on both devices, index 1 for the other.
    engine::ui::Color AvaliableFlags[2] = {engine::ui::Color::Rgba8(30, 90, 200), engine::ui::Color::Rgba8(210, 40, 50)};
    // Canvas units at the top of the screen the pitch leaves to the bar.
    float topBarHeight = 110;
    engine::ui::Canvas* canvas = nullptr;
    // The press targets, in the user's team order (Team_My).
    std::vector<engine::GameObject*> discTargets;

    void LateUpdate() override;
    void Draw(engine::render::Painter& painter) override;
    engine::render::Camera2D Camera() const;
    // Between the pitch and screen pixels (y up).
    engine::ui::Vec2 ToScreen(const Vec3& world) const;
    Vec3 ToWorld(engine::ui::Vec2 screen) const;
    float CanvasScale() const;

    // The ball's picture rolls while it moves: its patches, points of a unit sphere seen from
    // above (z toward the camera), turn about the axis across its heading by
    // clamp(speed² × 10 × frame time, 10, 50) degrees a frame.
    static constexpr float speed_rotate = 10, delta_min = 10, delta_max = 50;
    std::array<engine::Vector3, 12> ballPatches = RestingPatches();
    static std::array<engine::Vector3, 12> RestingPatches();
    void RollBall(float vx, float vy, float frameSeconds);
};

}  // namespace SOCCER
