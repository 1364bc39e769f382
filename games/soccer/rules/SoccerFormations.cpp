/*
 * Turns a formation and a disc index into a place on the pitch. The table holds x and y for the
 * owner's side, with y measured from the middle line; the lookup adds that line's y and the fixed
 * z, and the other side gets the same place with x negated. Formation numbers that arrive as plain
 * integers pass through KickOffFormation, which keeps the two penalty rows out of a player's
 * choice.
 */
#include "games/soccer/rules/SoccerFormations.h"

namespace SOCCER {
namespace {

struct TablePlace {
    float x, y;
};

using FormationRow = std::array<TablePlace, kTeamSize>;

// Indexed by GAME_FORMATION value.
constexpr std::array<FormationRow, 7> kTable = {{
    {{{-15, 0}, {-10, 5}, {-10, 0}, {-10, -5}, {-5, 0}}},
    {{{-14, 0}, {-9.5f, 0}, {-7, 3.5f}, {-7, -3.5f}, {-3, 0}}},
    {{{-15, 0}, {-10, 3.5f}, {-10, -3.5f}, {-5, 3.5f}, {-5, -3.5f}}},
    {{{-14, 0}, {-11, 5.5f}, {-11, 2}, {-11, -2}, {-11, -5.5f}}},
    {{{-15, 0}, {-12.5f, 2.5f}, {-9, 4.5f}, {-5, 5.5f}, {-1.5f, 5.5f}}},
    {{{-15, 0}, {-20, 5}, {-20, -5}, {-20, 2}, {-20, -2}}},
    {{{0, 0}, {20, 5}, {20, -5}, {20, 2}, {20, -2}}},
}};

}  // namespace

// Row 2, index 1 holds {-10, 3.5} and gives (-10, 2.75, -0.5); for the other side
// PositionInFormation makes that (10, 2.75, -0.5).
Vec3 FormationManager::getPositionInFormation(GAME_FORMATION formation, int index) {
    const int row = static_cast<int>(formation);
    if (row < 0 || row >= static_cast<int>(kTable.size()) || index < 0 || index >= kTeamSize) return {};
    const TablePlace place = kTable[static_cast<std::size_t>(row)][static_cast<std::size_t>(index)];
    return {place.x, place.y + yFixer, fixedZ};
}

float SideFactor(Side side) { return side == Side::Owner ? 1.0f : -1.0f; }

Vec3 PositionInFormation(GAME_FORMATION formation, int index, Side side) {
    Vec3 place = FormationManager::getPositionInFormation(formation, index);
    // 0 * -1 would give -0, which compares equal but prints oddly in a diagnostic line.
    if (place.x != 0) place.x *= SideFactor(side);
    return place;
}

std::array<Vec3, kTeamSize> FormationPlaces(GAME_FORMATION formation, Side side) {
    std::array<Vec3, kTeamSize> places{};
    for (int i = 0; i < kTeamSize; ++i) places[static_cast<std::size_t>(i)] = PositionInFormation(formation, i, side);
    return places;
}

// The cast relies on the kick-off formations being the values 0 to 4 without gaps.
std::optional<GAME_FORMATION> KickOffFormation(int value) {
    if (value < 0 || value >= static_cast<int>(kKickOffFormations.size())) return std::nullopt;
    return static_cast<GAME_FORMATION>(value);
}

bool IsKickOffFormation(int value) { return KickOffFormation(value).has_value(); }

GAME_FORMATION PenaltyFormation(Side side, Side kicker) {
    return side == kicker ? GAME_FORMATION::FORMATION_PENALTY_ATTACKER : GAME_FORMATION::FORMATION_PENALTY_KEEPER;
}

}  // namespace SOCCER
