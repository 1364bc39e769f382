/*
 * Writes challenge terms as fields joined by slashes and reads them back. Reading splits the text,
 * converts each field strictly and gives terms only if all of them hold, so one bad field refuses
 * the whole text. The game type is written for Soccer alone and accepted for Soccer alone.
 */
#include "match/challenge/ChallengeText.h"

#include <charconv>
#include <vector>

namespace {

constexpr const char* kKickOff = "KICKOFF";
constexpr const char* kPenalty = "PENALTY";

// Keeps empty fields: "1//2" gives "1", "" and "2", and an empty text gives one empty field.
// Integer then refuses the empty ones.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == separator) parts.emplace_back();
        else parts.back() += c;
    }
    return parts;
}

// The whole field must be the number. "5x" stops before the end, " 5" and "+5" do not start as a
// number, and a value beyond 32 bits sets the error; "-5" does read.
std::optional<std::int32_t> Integer(const std::string& field) {
    std::int32_t value = 0;
    const char* end = field.data() + field.size();
    auto [last, error] = std::from_chars(field.data(), end, value);
    if (field.empty() || error != std::errc() || last != end) return std::nullopt;
    return value;
}

std::optional<SOCCER::GAME_TYPE> TypeOf(const std::string& field) {
    if (field == kKickOff || field == "0") return SOCCER::GAME_TYPE::KICKOFF;
    if (field == kPenalty || field == "1") return SOCCER::GAME_TYPE::PENALTY;
    return std::nullopt;
}

}  // namespace

std::string FormatChallengeText(GAME_NAME game, std::int32_t stake, std::int32_t players, SOCCER::GAME_TYPE type) {
    std::string text = std::to_string(static_cast<std::int32_t>(game)) + "/" + std::to_string(stake) + "/" +
                       std::to_string(players);
    if (game == GAME_NAME::SOCCER) text += std::string("/") + (type == SOCCER::GAME_TYPE::PENALTY ? kPenalty : kKickOff);
    return text;
}

std::optional<ChallengeTerms> ParseChallengeText(const std::string& text) {
    auto parts = Split(text, '/');
    if (parts.size() != 3 && parts.size() != 4) return std::nullopt;
    auto game = Integer(parts[0]);
    auto stake = Integer(parts[1]);
    auto players = Integer(parts[2]);
    // Only the five games can be played; the server refuses any other number too.
    if (!game || *game < static_cast<std::int32_t>(GAME_NAME::WHOT) || *game > static_cast<std::int32_t>(GAME_NAME::LUDO))
        return std::nullopt;
    if (!stake || !players) return std::nullopt;
    // The type keeps its KICKOFF default here, so a Soccer text with three fields reads as a
    // kick-off challenge.
    ChallengeTerms terms{*game, *stake, *players};
    if (parts.size() == 4) {
        auto type = TypeOf(parts[3]);
        if (*game != static_cast<std::int32_t>(GAME_NAME::SOCCER) || !type) return std::nullopt;
        terms.type = *type;
    }
    return terms;
}
