#pragma once
// What a matchmaking search sends and how a found match is read, free of any page: the match
// data record in each sender's key order, the seat order by peer ID, 8-ball's breaker and
// Soccer's goal-and-time rule.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "protocol/Json.h"

namespace match_main {

// The orders in which the senders add the match data's keys.
enum class KeyOrder {
    BetEndWin,         // "BetAmount", "EndCondition", "WinAmounts", ...
    BetWinEnd,         // "BetAmount", "WinAmounts", "EndCondition", ...
    BetWinTournament,  // "BetAmount", "WinAmounts", "TournamentID", "EndCondition", ...
};

struct MatchDataValues {
    std::int32_t betAmount = 0;
    std::string winAmounts;
    std::int32_t endCondition = 0;
    std::string tournamentId;
    std::int32_t round = 0;
    std::int32_t group = 0;
    std::string gameName;
};

protocol::Json MatchData(KeyOrder order, const MatchDataValues& values);

// The participants of a found match, permuted together.
struct Seats {
    std::vector<std::string> names;
    std::vector<std::string> ids;
    std::vector<std::int32_t> peers;
};
// Ascending peer ID; each later entry whose peer ID is not above the current one's swaps in.
void OrderLists(Seats& seats);

// Whether the user breaks in a two-player 8-ball match: the lowest peer ID (first of the
// ordered IDs) breaks, inverted when the match ID's last three characters read as an even
// hexadecimal number. An ID without three hexadecimal characters at its end is not inverted,
// which both devices agree on as well.
bool UserBreaks(const std::string& matchId, const std::vector<std::string>& orderedIds, const std::string& userId);

// The goals and seconds the Soccer stake page announces for a stake.
std::pair<int, int> GoalAndTime(int stake);

}  // namespace match_main
