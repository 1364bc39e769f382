#pragma once

// A Dice match as plain data and the rules that take it from one state to the next. Rounds
// are played for one place at a time: every player still in contention rolls two dice once,
// the highest sum takes the place being played for, and a shared highest sum is a draw that
// every contender plays again for the same place. The match ends when the paid places are
// filled, or when nobody is left to play for them.
//
// Practice play (the client judges) and the session's server script (it rolls every die and
// judges every round) walk the same states; the round clock, the countdown between rounds and
// the score delays stay with their callers.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace DICE {

inline constexpr int kDieFaces = 6;
// Places are crowned 1st, 2nd and 3rd; no match pays more.
inline constexpr int kMaxPlaces = 3;

struct DiceRoll {
    int first = 0;
    int second = 0;
    int Sum() const { return first + second; }
    friend bool operator==(const DiceRoll&, const DiceRoll&) = default;
};

bool IsDieValue(int value);

struct PlayerState {
    std::string ID;
    int seat = 0;                  // position in the match's player list
    bool Active = true;            // false once the player has left the match
    bool IsRoll = false;           // rolled in this round, or counts as having rolled
    int SCORE = 0;                 // this round's sum; 0 = no score
    std::optional<DiceRoll> roll;  // this round's dice; none when no roll was made
};

enum class MatchPhase : std::uint8_t {
    BetweenRounds,  // before the first round, and after each round's result
    Rolling,        // a round is open for rolls
    Finished,
};

enum class FinishReason : std::uint8_t {
    None,
    PlacesFilled,   // every paid place has its player
    NoPlayersLeft,  // every player still unplaced has left
};

// The outcome of one judged round.
struct RoundResult {
    int Round = 1;     // the place played for (1, 2 or 3)
    int topScore = 0;  // the round's highest sum (0 when nobody rolled)
    // The players who share the top score, in seat order: one for a round with a winner.
    std::vector<std::string> tiedGroup;

    bool IsDraw() const { return tiedGroup.size() > 1; }
    // The player the round placed, if it had a single top scorer.
    std::optional<std::string> Winner() const;
};

struct MatchState {
    std::vector<PlayerState> players;      // seat order
    std::vector<std::string> Winner_List;  // placed players in place order (index 0 = 1st)
    int paidPlaces = 1;
    int Round = 1;         // the place being played for: Winner_List's size + 1
    int roundsPlayed = 0;  // rounds opened so far, draws included
    int draws = 0;         // rounds that ended in a draw
    MatchPhase phase = MatchPhase::BetweenRounds;
    FinishReason finishReason = FinishReason::None;
    std::optional<RoundResult> lastResult;  // the last judged round
};

// Paid places of a normal match: one per amount the prize rules pay.
int PaidPlaces(int players, int stake);
// Paid places of a practice match: 1 below 10 players, 2 at exactly 10, 3 above.
int PracticePlaces(int maxPlayers);

// A match between these players (seat order), before its first round. Throws
// std::invalid_argument for no players, an empty or repeated ID, or a place count outside
// 1..min(kMaxPlaces, players).
MatchState NewMatch(const std::vector<std::string>& playerIds, int paidPlaces);

const PlayerState* FindPlayer(const MatchState& state, std::string_view id);
// 0-based place of a placed player.
std::optional<int> PlaceIndex(const MatchState& state, std::string_view id);
bool IsPlaced(const MatchState& state, std::string_view id);
// Still playing for a place: unplaced and not left.
bool IsContender(const MatchState& state, const PlayerState& player);
std::vector<std::string> Contenders(const MatchState& state);
bool IsFinished(const MatchState& state);

// Opens the next round: every contender's score and roll are cleared; placed players keep the
// score of the round they won and count as having rolled. Throws std::logic_error unless the
// match is between rounds.
MatchState StartRound(const MatchState& state);

enum class RollCheck : std::uint8_t {
    Legal,
    UnknownPlayer,   // not a player of this match
    MatchOver,       // the match has finished
    NoRoundRunning,  // between rounds (the countdown, or before the first round)
    LeftMatch,       // the player has left
    AlreadyPlaced,   // the player holds a place and plays no more rounds
    AlreadyRolled,   // a second roll in one round (or the clock already counted a non-roll)
    BadDieValue,     // a die outside 1..6
};

const char* ToString(RollCheck check);

// Whether this player may roll now: the check of a roll request before its dice are drawn.
RollCheck CheckRoll(const MatchState& state, std::string_view id);

struct RollOutcome {
    RollCheck check = RollCheck::Legal;
    MatchState state;  // unchanged unless the roll was legal
};

// Records a player's roll of the open round.
RollOutcome RecordRoll(const MatchState& state, std::string_view id, DiceRoll roll);

// Every contender has rolled (or counts as having rolled): the round can be judged.
bool IsRoundComplete(const MatchState& state);

// Judges a complete round: a single top scorer takes the place played for, several share a
// draw and the place is played again by every contender. Ends the match when the paid places
// are filled or no contender is left. Throws std::logic_error unless a round is open and
// complete.
MatchState JudgeRound(const MatchState& state);

// The round clock ran out: every contender who has not rolled scores 0 for the round, which
// is then judged. Throws std::logic_error unless a round is open.
MatchState ExpireRound(const MatchState& state);

// The player has left the match. A placed player keeps its place; an unplaced one plays for
// no place any more and its roll of the open round no longer counts. Ends the match when no
// contender is left. Unknown or already departed players change nothing. The caller judges
// the round when the departure completes it (IsRoundComplete).
MatchState PlayerLeft(const MatchState& state, std::string_view id);

}  // namespace DICE
