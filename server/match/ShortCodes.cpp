/*
 * Decides which match codes and challenge sizes the server accepts. A code is split at its
 * underscores, its game is looked up in one table of plain player counts, and a number outside
 * that table is accepted only if it is the entry size of the game's cup. Whatever fits neither
 * gives an empty result, so callers get either a complete match kind or none.
 */
#include "server/match/ShortCodes.h"

#include <array>
#include <charconv>

namespace server::match {
namespace {

struct PlainCounts {
    std::string_view game;
    std::array<int, 5> counts;  // 0 marks unused slots
};

constexpr PlainCounts kPlain[] = {
    {"WHOT", {2, 4, 6, 0, 0}}, {"LUDO", {2, 4, 0, 0, 0}}, {"DICE", {2, 4, 6, 10, 20}},
    {"SNOOKER", {2, 0, 0, 0, 0}}, {"SOCCER", {2, 0, 0, 0, 0}},
};

// Skipping 0 keeps a size of 0 from matching the unused slots, and an unknown game matches no row.
bool IsPlainCount(std::string_view game, int size) {
    for (const PlainCounts& p : kPlain)
        if (p.game == game)
            for (int c : p.counts)
                if (c != 0 && c == size) return true;
    return false;
}

std::optional<int> ParseCount(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "4x" stops early and fails. A leading zero is refused, so
    // "02" is no second spelling of 2.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || text[0] == '0') return std::nullopt;
    return value;
}

}  // namespace

std::optional<prize::Cup> CupOfGame(std::string_view game) {
    if (game == "LUDO") return prize::Cup::Ludo;
    if (game == "DICE") return prize::Cup::Dice;
    if (game == "SNOOKER") return prize::Cup::Snooker;
    if (game == "SOCCER") return prize::Cup::Soccer;
    return std::nullopt;
}

std::optional<MatchKind> ParseShortCode(std::string_view code) {
    auto first = code.find('_');
    if (first == std::string_view::npos) return std::nullopt;
    MatchKind kind;
    kind.game = std::string(code.substr(0, first));
    std::string_view rest = code.substr(first + 1);
    if (!IsPlainCount(kind.game, 2)) return std::nullopt;  // every game has a two-player table
    if (rest == "TOURNAMENT") {
        // Whot has no cup, so "WHOT_TOURNAMENT" is refused. The size stays 0 for group games.
        kind.cup = CupOfGame(kind.game);
        if (!kind.cup) return std::nullopt;
        kind.cupGroupGame = true;
        return kind;
    }
    // "SOCCER_2_KICKOFF" arrives here as "2_KICKOFF": the part after the underscore becomes the
    // type and "2" goes on to the count. A Soccer code without a type is refused.
    if (kind.game == "SOCCER") {
        auto second = rest.find('_');
        if (second == std::string_view::npos) return std::nullopt;
        kind.soccerType = std::string(rest.substr(second + 1));
        if (kind.soccerType != "KICKOFF" && kind.soccerType != "PENALTY") return std::nullopt;
        rest = rest.substr(0, second);
    }
    auto size = ParseCount(rest);
    if (!size) return std::nullopt;
    kind.size = *size;
    // Plain counts come first and leave the cup unset; only a count no plain table has, such as 16
    // for Ludo, is tried as a cup entry.
    if (IsPlainCount(kind.game, kind.size)) return kind;
    auto cup = CupOfGame(kind.game);
    if (cup && prize::CupEntrants(*cup) == kind.size) {
        kind.cup = cup;
        return kind;
    }
    return std::nullopt;
}

std::optional<std::string> GameOfIndex(int index) {
    switch (index) {
        case 1: return "WHOT";
        case 2: return "SOCCER";
        case 3: return "SNOOKER";
        case 4: return "DICE";
        case 5: return "LUDO";
        default: return std::nullopt;
    }
}

bool ChallengeCountAllowed(std::string_view game, int players) {
    // Dice's 10 and 20 are search sizes, not challenge sizes.
    return IsPlainCount(game, players) && players <= 6;
}

}  // namespace server::match
