/*
 * Holds the page-independent rules of a search: building the match data record, sorting the
 * participants, choosing the breaker and looking up Soccer's goals and time. The functions work on
 * their arguments alone and keep no state.
 */
#include "match/main/SearchRules.h"

#include <cctype>
#include <utility>

namespace match_main {

protocol::Json MatchData(KeyOrder order, const MatchDataValues& v) {
    protocol::Json data = protocol::Json::object();
    data["BetAmount"] = v.betAmount;
    // Only the three keys between BetAmount and Round change places; the values are the same in
    // each order.
    switch (order) {
        case KeyOrder::BetEndWin:
            data["EndCondition"] = v.endCondition;
            data["WinAmounts"] = v.winAmounts;
            data["TournamentID"] = v.tournamentId;
            break;
        case KeyOrder::BetWinEnd:
            data["WinAmounts"] = v.winAmounts;
            data["EndCondition"] = v.endCondition;
            data["TournamentID"] = v.tournamentId;
            break;
        case KeyOrder::BetWinTournament:
            data["WinAmounts"] = v.winAmounts;
            data["TournamentID"] = v.tournamentId;
            data["EndCondition"] = v.endCondition;
            break;
    }
    data["Round"] = v.round;
    data["Group"] = v.group;
    data["GameName"] = v.gameName;
    return data;
}

void OrderLists(Seats& s) {
    for (std::size_t i = 0; i < s.peers.size(); ++i) {
        for (std::size_t j = i + 1; j < s.peers.size(); ++j) {
            // Peers 3, 1, 2 become 1, 3, 2 and then 1, 2, 3. The ids and names must be as long as
            // peers, as they are swapped by the same indexes.
            if (s.peers[i] < s.peers[j]) continue;
            std::swap(s.peers[i], s.peers[j]);
            std::swap(s.ids[i], s.ids[j]);
            std::swap(s.names[i], s.names[j]);
        }
    }
}

bool UserBreaks(const std::string& matchId, const std::vector<std::string>& orderedIds, const std::string& userId) {
    bool owner = !orderedIds.empty() && orderedIds.front() == userId;
    if (matchId.size() < 3) return owner;
    const std::string tail = matchId.substr(matchId.size() - 3);
    // Checking the digits first keeps std::stoi from throwing or stopping early.
    for (char c : tail)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return owner;
    // "01e" is 30, which is even, so the role flips; "1f3" is 499, so it stays.
    if (std::stoi(tail, nullptr, 16) % 2 == 0) owner = !owner;
    return owner;
}

std::pair<int, int> GoalAndTime(int stake) {
    // The limits are inclusive: 500 gives one goal, 501 gives two.
    if (stake <= 500) return {1, 180};
    if (stake <= 5000) return {2, 300};
    return {3, 300};
}

}  // namespace match_main
