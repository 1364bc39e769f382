/*
 * Answers whether a player is registered for the current season, asking the database on each call,
 * and splits cup group names into their parts.
 */
#include "server/match/Groups.h"

#include <charconv>

namespace server::match {
namespace {
std::optional<int> SmallNumber(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number from 0 to 99: "7" and "07" give 7, while "7a", "-1", "100"
    // and empty text give nothing.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || value < 0 || value > 99)
        return std::nullopt;
    return value;
}
}  // namespace

bool StoredSeasonPlayers::IsRegistered(std::string_view playerId) const {
    auto q = db.Prepare("SELECT 1 FROM season_players sp JOIN seasons s ON s.id = sp.season_id "
                        "WHERE s.is_current = 1 AND sp.player_id = ? AND sp.status >= 1");
    q.Bind(1, playerId);
    return q.Step();
}

// Searching from the right lets the cup ID hold underscores itself: "spring_cup_2_3" gives
// "spring_cup", round 2, group 3.
std::optional<CupGroupName> ParseCupGroupName(std::string_view name) {
    auto last = name.rfind('_');
    if (last == std::string_view::npos || last == 0) return std::nullopt;
    auto middle = name.rfind('_', last - 1);
    if (middle == std::string_view::npos || middle == 0) return std::nullopt;
    auto round = SmallNumber(name.substr(middle + 1, last - middle - 1));
    auto group = SmallNumber(name.substr(last + 1));
    if (!round || !group) return std::nullopt;
    return CupGroupName{std::string(name.substr(0, middle)), *round, *group};
}

}  // namespace server::match
