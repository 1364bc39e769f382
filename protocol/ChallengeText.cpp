/*
 * Converts challenge terms to slash-separated text and back. Writing performs no checks, while
 * reading refuses a wrong field count, a non-decimal number, an unknown game or a type on a game
 * other than Soccer. A three-field Soccer text reads with an empty type, and writing it again adds
 * the kick-off name.
 */
#include "protocol/ChallengeText.h"

#include <vector>

#include "protocol/IdList.h"

namespace protocol {
namespace {

// Both spellings end up as the name, so "2/100/2/1" and "2/100/2/PENALTY" give equal terms.
std::optional<std::string> SoccerTypeOf(std::string_view field) {
    if (field == kSoccerKickOff || field == "0") return kSoccerKickOff;
    if (field == kSoccerPenalty || field == "1") return kSoccerPenalty;
    return std::nullopt;
}

}  // namespace

std::string WriteChallengeText(const ChallengeTerms& terms) {
    std::string text = std::to_string(terms.game) + "/" + std::to_string(terms.stake) + "/" + std::to_string(terms.players);
    if (terms.game == kChallengeSoccer) text += "/" + (terms.soccerType.empty() ? kSoccerKickOff : terms.soccerType);
    return text;
}

std::optional<ChallengeTerms> ReadChallengeText(std::string_view text) {
    // The fields are split like an ID list: the same "/" and the same empty parts.
    const std::vector<std::string> parts = SplitIds(text);
    // Empty parts count: "1/500/2/" has four fields and is refused below, because its last one is
    // no Soccer type.
    if (parts.size() != 3 && parts.size() != 4) return std::nullopt;
    const auto game = ReadDecimal(parts[0]);
    const auto stake = ReadDecimal(parts[1]);
    const auto players = ReadDecimal(parts[2]);
    if (!game || *game < kChallengeWhot || *game > kChallengeLudo || !stake || !players) return std::nullopt;
    ChallengeTerms terms{*game, *stake, *players, ""};
    if (parts.size() == 4) {
        auto type = SoccerTypeOf(parts[3]);
        if (*game != kChallengeSoccer || !type) return std::nullopt;
        terms.soccerType = std::move(*type);
    }
    return terms;
}

}  // namespace protocol
