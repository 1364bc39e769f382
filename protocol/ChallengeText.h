#pragma once

// The text a friend challenge carries: the game's number (1 Whot, 2 Soccer, 3 8-ball, 4 Dice,
// 5 Ludo), the stake and the number of players including the challenger, joined by "/"; a
// Soccer challenge adds its game type, so the challenged devices search the same short code
// ("1/500/2", "2/100/2/PENALTY").

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace protocol {

inline constexpr std::int32_t kChallengeWhot = 1;
inline constexpr std::int32_t kChallengeSoccer = 2;
inline constexpr std::int32_t kChallengeLudo = 5;  // the highest game number

inline constexpr const char* kSoccerKickOff = "KICKOFF";
inline constexpr const char* kSoccerPenalty = "PENALTY";

struct ChallengeTerms {
    std::int32_t game = 0;
    std::int32_t stake = 0;
    std::int32_t players = 0;
    std::string soccerType;  // kSoccerKickOff or kSoccerPenalty; "" when the text names none

    bool operator==(const ChallengeTerms&) const = default;
};

// A Soccer challenge always names its type (kick-off unless given); other games never do.
std::string WriteChallengeText(const ChallengeTerms& terms);
// Empty unless the text is three decimal integers naming one of the five games, or four fields
// with a Soccer type (by name or as 0 or 1) after them. Whether the stake and count may be
// played is the caller's to judge.
std::optional<ChallengeTerms> ReadChallengeText(std::string_view text);

}  // namespace protocol
