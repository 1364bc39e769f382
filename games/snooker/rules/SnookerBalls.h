#pragma once

// Ball numbers, groups and the tags by which the table names balls and pockets. Ball 0 is the
// cue ball ("WhiteBall"), n is the object ball tagged "Ball" n; pockets are the triggers
// tagged "Pot" followed by their number 1 to kPocketCount.

#include <optional>
#include <string>
#include <string_view>

namespace SNOOKER {

inline constexpr int kCueBall = 0;
inline constexpr int kEightBall = 8;
inline constexpr int kBallCount = 16;  // the cue ball and 15 object balls
inline constexpr int kGroupSize = 7;
inline constexpr int kPocketCount = 6;

inline constexpr const char* kCueBallTag = "WhiteBall";
inline constexpr const char* kCushionTag = "bumper";

enum class BallKind : unsigned char { Cue, Solid, Eight, Stripe };

BallKind KindOf(int ball);
bool IsObjectBall(int ball);
bool IsSolid(int ball);
bool IsStripe(int ball);

// The number of the ball a tag names: "WhiteBall" is 0, "Ball" n (n 1..15) is n; any other
// tag names no ball.
std::optional<int> BallNumberFromTag(std::string_view tag);
std::string BallTag(int ball);

// Tags that contain "Pot" are pocket triggers.
bool IsPocketTag(std::string_view tag);
// The number of a pocket tag "Pot" n; 0 for a pocket tag that carries no number, which matches
// no called pocket.
int PocketNumberFromTag(std::string_view tag);
std::string PocketTag(int pocket);

}  // namespace SNOOKER
