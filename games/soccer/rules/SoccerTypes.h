#pragma once

// Plain types every part of the Soccer rules shares: pitch points and the two sides (the game
// type and formation come from match flow, which travels them). The pitch lies in the x/y
// plane; x runs from goal to goal. The owner's side (the first player of the match) defends the goal
// at negative x on every device and on the server alike.

#include <cmath>
#include <cstdint>

#include "match/rules/SoccerModes.h"

namespace SOCCER {

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend bool operator==(const Vec3&, const Vec3&) = default;
};

inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator*(Vec3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
inline float Length(Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
inline bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

enum class Side : std::uint8_t { Owner = 0, Other = 1 };

inline constexpr Side Opposite(Side side) { return side == Side::Owner ? Side::Other : Side::Owner; }
inline constexpr int Index(Side side) { return static_cast<int>(side); }

// Pitch geometry shared by the rules.
inline constexpr float limit_x = 16.2f;       // goal lines at -limit_x and +limit_x
inline constexpr float kFreeMinY = -9.5f;     // the span a disc moved out of a goal may land in
inline constexpr float kFreeMaxY = 7.5f;
inline constexpr float kSideLineMinY = -10.75f;  // inner faces of the side borders
inline constexpr float kSideLineMaxY = 9.25f;
inline constexpr int kTeamSize = 5;            // discs a side in a kick-off game
inline constexpr int kShootOutTeamSize = 1;    // discs a side in the shoot-out
// The match runs at this time scale: a game second (the waits of the match's routines) lasts
// 1 / kTimeScale real seconds, while the match and turn clocks count real seconds.
inline constexpr float kTimeScale = 2;

}  // namespace SOCCER
