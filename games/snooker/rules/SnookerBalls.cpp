/*
 * Converts between ball or pocket numbers and the tags on the table's bodies, and sorts ball
 * numbers into groups. Reading is strict: a malformed number gives no ball, or pocket 0. Writing
 * checks no range, so callers pass valid numbers.
 */
#include "games/snooker/rules/SnookerBalls.h"

#include <charconv>

namespace SNOOKER {
namespace {

constexpr std::string_view kBallPrefix = "Ball";
constexpr std::string_view kPocketPrefix = "Pot";

// A whole number written with digits only (no sign, no spaces), within [low, high].
std::optional<int> ReadNumber(std::string_view text, int low, int high) {
    if (text.empty() || text.size() > 4) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing may stop early: "Ball8x" yields 8 with end at the x, so the whole text must be
    // consumed.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    // from_chars accepts a leading minus; the low bound of 1 from both callers turns such values
    // away.
    if (value < low || value > high) return std::nullopt;
    return value;
}

}  // namespace

// Numbers outside 1..15, such as 16, also come out as Cue; ask IsObjectBall first where that
// matters.
BallKind KindOf(int ball) {
    if (ball == kEightBall) return BallKind::Eight;
    if (IsSolid(ball)) return BallKind::Solid;
    if (IsStripe(ball)) return BallKind::Stripe;
    return BallKind::Cue;
}

bool IsObjectBall(int ball) { return ball >= 1 && ball < kBallCount; }
bool IsSolid(int ball) { return ball >= 1 && ball < kEightBall; }
bool IsStripe(int ball) { return ball > kEightBall && ball < kBallCount; }

std::optional<int> BallNumberFromTag(std::string_view tag) {
    if (tag == kCueBallTag) return kCueBall;
    if (!tag.starts_with(kBallPrefix)) return std::nullopt;
    return ReadNumber(tag.substr(kBallPrefix.size()), 1, kBallCount - 1);
}

std::string BallTag(int ball) {
    return ball == kCueBall ? std::string(kCueBallTag) : std::string(kBallPrefix) + std::to_string(ball);
}

bool IsPocketTag(std::string_view tag) { return tag.find(kPocketPrefix) != std::string_view::npos; }

// Needs the prefix at the start, while IsPocketTag finds it anywhere: "SidePot3" is a pocket, but
// its number is 0.
int PocketNumberFromTag(std::string_view tag) {
    if (!tag.starts_with(kPocketPrefix)) return 0;
    const std::string_view digits = tag.substr(kPocketPrefix.size());
    // A called pocket matches the tag written as "Pot" + number, so "Pot01" is no pocket 1.
    if (digits.starts_with('0')) return 0;
    return ReadNumber(digits, 1, 9999).value_or(0);
}

std::string PocketTag(int pocket) { return std::string(kPocketPrefix) + std::to_string(pocket); }

}  // namespace SNOOKER
