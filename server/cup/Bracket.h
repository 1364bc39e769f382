#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace server::cup {

// A seat with no player: its group's game was decided without a winner.
inline constexpr const char* kNoPlayer = "no";
inline constexpr int kFinalRound = 3;
// Round 0 is the entry (every entrant); then four groups, two, and the final.
inline constexpr std::array<int, 4> kGroupsOfRound = {1, 4, 2, 1};

struct CupGroupState {
    std::string gameId;
    std::string winner;              // "" while undecided, a player ID, or "no"
    std::vector<std::string> seats;  // "" for a seat not yet filled, "no" for an empty one
    std::int64_t calledMs = 0;       // when its seats were all filled; 0 before
    std::vector<std::string> came;   // members who came for its game, in order of arrival
};

struct Bracket {
    std::string cupId;  // the entry match's ID
    std::string game;
    std::int64_t stake = 0;
    bool finished = false;
    std::string payoutTransactionId;
    std::array<std::vector<CupGroupState>, 4> rounds;

    const std::vector<std::string>& Entrants() const { return rounds[0][0].seats; }
};

// Round 1 takes the entrants in seat order, a quarter in each group; every later group has two
// seats, one for the winner of each of its two feeding groups.
Bracket FormBracket(std::string cupId, std::string game, std::int64_t stake, const std::vector<std::string>& entrants);

bool IsRoundAndGroup(int round, int group);

// The players who are to meet in a group's game: only for an undecided group whose seats are all
// filled and which holds at least two players.
std::optional<std::vector<std::string>> PlayableMembers(const CupGroupState& group);

// The undecided, playable group of rounds 1 to 3 whose members are exactly these players.
std::optional<std::pair<int, int>> PlayableGroupOf(const Bracket& bracket, std::vector<std::string> players);

// Decides an undecided group of rounds 1 to 3 (the winner must be one of its members, or "no"),
// moves the winner on, and decides every group then left with at most one player. False when
// nothing changed.
bool RecordWinner(Bracket& bracket, int round, int group, const std::string& winner);

// Starts the clock of every undecided group of rounds 1 to 3 whose seats have just all filled.
void CallFilledGroups(Bracket& bracket, std::int64_t nowMs);

// The player came for the group's game; false when that changes nothing (not a member of the
// open group, or already there).
bool MarkCame(CupGroupState& group, const std::string& player);

// Undecided groups whose deadline has passed at nowMs.
std::vector<std::pair<int, int>> OverdueGroups(const Bracket& bracket, std::int64_t nowMs, std::int64_t deadlineMs);

// Decides an overdue group by who came: nobody advances nobody; otherwise the first to come
// wins, since nobody else met them in a game before the deadline.
bool DecideByArrival(Bracket& bracket, int round, int group);

struct PrizePlace {
    std::string playerId;
    int place = 1;
    bool operator==(const PrizePlace&) const = default;
};
// Who takes which prize once the final is decided: its winner the first and the other finalist
// the second; a final decided without a winner gives each finalist the second, as both their
// screens say. None while the final is open.
std::optional<std::vector<PrizePlace>> FinalPlaces(const Bracket& bracket);

}  // namespace server::cup
