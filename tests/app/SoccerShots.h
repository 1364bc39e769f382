#pragma once

// Shots the Soccer tests take through the UI harness: a pull of an own disc that scores, found
// by replaying candidates on a pitch of its own from the table as it stands, and the drag that
// takes it.

#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "games/soccer/game/Soccer_GameManager.h"
#include "games/soccer/game/Soccer_PitchView.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/UiHarness.h"

namespace soccer_shots {

using namespace SOCCER;

// A pull of own disc `unit` that ends with the ball resting deep in the goal the user attacks
// (the keeper of a penalty kick already at the place it chose).
inline std::optional<Vec3> ScoringPull(const Soccer_GameManager& match, int unit) {
    const Side side = match.MySide();
    const float forward = side == Side::Owner ? 1.0f : -1.0f;
    for (float pull : {1.0f, 1.5f, 2.0f, 2.5f, 3.0f}) {
        for (int step = 0; step <= 40; ++step) {
            const float degrees = static_cast<float>((step + 1) / 2) * (step % 2 ? 1.0f : -1.0f) * 0.75f;
            const float a = degrees * std::numbers::pi_v<float> / 180;
            const Vec3 p{-forward * pull * std::cos(a), -pull * std::sin(a), 0};
            // The shot lands somewhere within a physics step on the device and on the server:
            // it must score from any of those moments.
            bool scores = true;
            for (const double lead : {0.0, 0.007, 0.014}) {
                SoccerTable table;
                table.Place(PlacementFor(match.match), match.TeamCount());
                table.Apply(match.table.ViewOf(side), side);
                if (match.match.GameType == GAME_TYPE::PENALTY && match.match.GoalKeeperSite) {
                    const Vec3 keeper = table.Disc(Opposite(side), 0);
                    table.MoveDisc(Opposite(side), 0, {keeper.x, *match.match.GoalKeeperSite, keeper.z});
                }
                table.World().Advance(lead);
                table.Replay(side, unit - 1, ShotFromPull(unit, p, 1)->impulse);
                if (forward * table.Ball().x < limit_x + 0.8f) {
                    scores = false;
                    break;
                }
            }
            if (scores) return p;
        }
    }
    return std::nullopt;
}

// A short pull that kicks own disc `unit` gently forward.
inline Vec3 GentlePull(const Soccer_GameManager& match) { return {match.IsOwner ? -0.6f : 0.6f, 0, 0}; }

// Drags own disc `unit` so that the pointer ends `pull` world units from it.
inline bool Pull(int unit, Vec3 pull) {
    auto* view = engine::ui::harness::FindByPath("Soccer_Table")->GetComponent<Soccer_PitchView>();
    const float ppu = view->Camera().PixelsPerUnit();
    return engine::ui::harness::Drag("Canvas_GamePlay/Pitch/Disc_" + std::to_string(unit), {pull.x * ppu, pull.y * ppu}, 6);
}

}  // namespace soccer_shots
