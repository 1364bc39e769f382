#pragma once

// The kick-off places of a team's five discs. The table is written for the owner's side; a
// team on the other side stands at the same places with x mirrored. The two penalty
// formations use only disc 1 (the shoot-out has one disc a side) and park the rest beyond
// the goal lines.

#include <array>
#include <optional>

#include "games/soccer/rules/SoccerTypes.h"

namespace SOCCER {

struct FormationManager {
    static constexpr float fixedZ = -0.5f;   // z of every placed disc
    static constexpr float yFixer = -0.75f;  // the pitch's middle line lies at y = -0.75

    // Place of disc `index` (0-based) for the owner's side. An index outside 0..4 or a
    // formation outside the table gives the zero vector.
    static Vec3 getPositionInFormation(GAME_FORMATION formation, int index);
};

// +1 for the owner's side, -1 for the other side: the factor applied to the table's x.
float SideFactor(Side side);

// Place of disc `index` (0-based) of a team on `side`.
Vec3 PositionInFormation(GAME_FORMATION formation, int index, Side side);
std::array<Vec3, kTeamSize> FormationPlaces(GAME_FORMATION formation, Side side);

// The formations a player may choose for kick-off (the values packets carry, 0 to 4).
inline constexpr std::array<GAME_FORMATION, 5> kKickOffFormations = {
    GAME_FORMATION::FORMATION_131, GAME_FORMATION::FORMATION_1121, GAME_FORMATION::FORMATION_122,
    GAME_FORMATION::FORMATION_14, GAME_FORMATION::FORMATION_11111};

// A received formation value as a kick-off formation; none for 5, 6 or anything outside.
std::optional<GAME_FORMATION> KickOffFormation(int value);
bool IsKickOffFormation(int value);

// The formation of each side for a penalty kick taken by `kicker`.
GAME_FORMATION PenaltyFormation(Side side, Side kicker);

}  // namespace SOCCER
