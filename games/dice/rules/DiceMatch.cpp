/*
 * Moves a match from state to state without touching the caller's copy: each transition edits a
 * copy and returns it, so a caller must keep the result. NewMatch comes first, then StartRound, a
 * RecordRoll per contender, and JudgeRound or ExpireRound, which hands back a state ready for
 * StartRound or a finished one. PlayerLeft may come between any of these. Placement isn't stored
 * on the player but looked up in Winner_List, which together with Active decides who is a
 * contender.
 */
#include "games/dice/rules/DiceMatch.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "match/rules/PrizeRules.h"

namespace DICE {

namespace {

// Serves the const and the mutable lookup alike.
template <class State>
auto* Find(State& state, std::string_view id) {
    using Pointer = decltype(&state.players.front());
    // The result points into the state's own vector, so it lasts only while that state lives and
    // its player list doesn't grow.
    for (auto& player : state.players) {
        if (player.ID == id) return Pointer{&player};
    }
    // The typed null keeps both returns the same type, which the deduced return type needs.
    return Pointer{nullptr};
}

void ClearRound(PlayerState& player) {
    player.IsRoll = false;
    player.SCORE = 0;
    player.roll.reset();
}

// Ends the match once it can go no further; returns the state unchanged otherwise.
MatchState SettleEnd(MatchState state) {
    // Keeps the first finish reason when somebody leaves after the end.
    if (state.phase == MatchPhase::Finished) return state;
    // Filled places are tested first because both endings can hold at once: with two players and
    // two paid places, the second round's winner fills the last place and leaves no contender.
    if (static_cast<int>(state.Winner_List.size()) >= state.paidPlaces) {
        state.finishReason = FinishReason::PlacesFilled;
    } else if (Contenders(state).empty()) {
        state.finishReason = FinishReason::NoPlayersLeft;
    } else {
        return state;
    }
    state.phase = MatchPhase::Finished;
    return state;
}

// The contenders holding the round's highest score, in seat order. When nobody scored, every
// contender shares the top score of 0.
RoundResult TopGroup(const MatchState& state) {
    RoundResult result;
    result.Round = state.Round;
    // Placed players keep their winning SCORE, so without the contender test an old 11 would beat
    // this round's best of 9.
    for (const auto& player : state.players) {
        if (IsContender(state, player)) result.topScore = std::max(result.topScore, player.SCORE);
    }
    for (const auto& player : state.players) {
        if (IsContender(state, player) && player.SCORE == result.topScore) {
            result.tiedGroup.push_back(player.ID);
        }
    }
    return result;
}

}  // namespace

bool IsDieValue(int value) { return value >= 1 && value <= kDieFaces; }

std::optional<std::string> RoundResult::Winner() const {
    // A lone contender wins with any score, even the 0 that ExpireRound gives for not rolling.
    if (tiedGroup.size() != 1) return std::nullopt;
    return tiedGroup.front();
}

int PaidPlaces(int players, int stake) {
    return static_cast<int>(prize::DicePlaces(players, stake).size());
}

int PracticePlaces(int maxPlayers) {
    if (maxPlayers < 10) return 1;
    return maxPlayers == 10 ? 2 : 3;
}

MatchState NewMatch(const std::vector<std::string>& playerIds, int paidPlaces) {
    if (playerIds.empty()) throw std::invalid_argument("a Dice match needs players");
    const int maxPlaces = std::min(kMaxPlaces, static_cast<int>(playerIds.size()));
    if (paidPlaces < 1 || paidPlaces > maxPlaces) {
        throw std::invalid_argument("paid places outside 1.." + std::to_string(maxPlaces));
    }
    // The views point into playerIds, which outlives this set, and not into the player records,
    // which are moved.
    std::set<std::string_view> seen;
    MatchState state;
    state.paidPlaces = paidPlaces;
    for (const auto& id : playerIds) {
        if (id.empty() || !seen.insert(id).second) {
            throw std::invalid_argument("empty or repeated player ID \"" + id + "\"");
        }
        PlayerState player;
        player.ID = id;
        // Taken before the push, so the seat equals the player's index in the list.
        player.seat = static_cast<int>(state.players.size());
        state.players.push_back(std::move(player));
    }
    return state;
}

const PlayerState* FindPlayer(const MatchState& state, std::string_view id) {
    return Find(state, id);
}

std::optional<int> PlaceIndex(const MatchState& state, std::string_view id) {
    const auto it = std::find(state.Winner_List.begin(), state.Winner_List.end(), id);
    if (it == state.Winner_List.end()) return std::nullopt;
    return static_cast<int>(it - state.Winner_List.begin());
}

bool IsPlaced(const MatchState& state, std::string_view id) { return PlaceIndex(state, id).has_value(); }

bool IsContender(const MatchState& state, const PlayerState& player) {
    return player.Active && !IsPlaced(state, player.ID);
}

std::vector<std::string> Contenders(const MatchState& state) {
    std::vector<std::string> ids;
    for (const auto& player : state.players) {
        if (IsContender(state, player)) ids.push_back(player.ID);
    }
    return ids;
}

bool IsFinished(const MatchState& state) { return state.phase == MatchPhase::Finished; }

MatchState StartRound(const MatchState& state) {
    if (state.phase != MatchPhase::BetweenRounds) {
        throw std::logic_error("a Dice round opens only between rounds");
    }
    MatchState next = state;
    // An unplaced player who left matches neither branch and keeps the cleared fields from
    // PlayerLeft.
    for (auto& player : next.players) {
        if (IsContender(next, player)) {
            ClearRound(player);
        } else if (IsPlaced(next, player.ID)) {
            player.IsRoll = true;
        }
    }
    next.phase = MatchPhase::Rolling;
    ++next.roundsPlayed;
    return next;
}

const char* ToString(RollCheck check) {
    switch (check) {
        case RollCheck::Legal: return "legal";
        case RollCheck::UnknownPlayer: return "unknown player";
        case RollCheck::MatchOver: return "match over";
        case RollCheck::NoRoundRunning: return "no round running";
        case RollCheck::LeftMatch: return "left the match";
        case RollCheck::AlreadyPlaced: return "already placed";
        case RollCheck::AlreadyRolled: return "already rolled";
        case RollCheck::BadDieValue: return "bad die value";
    }
    return "?";
}

// The order of the tests decides which reason is reported. A placed player has IsRoll set by
// StartRound, so the placement test must precede the roll test to answer AlreadyPlaced.
RollCheck CheckRoll(const MatchState& state, std::string_view id) {
    const PlayerState* player = FindPlayer(state, id);
    if (!player) return RollCheck::UnknownPlayer;
    if (state.phase == MatchPhase::Finished) return RollCheck::MatchOver;
    if (state.phase != MatchPhase::Rolling) return RollCheck::NoRoundRunning;
    if (!player->Active) return RollCheck::LeftMatch;
    if (IsPlaced(state, id)) return RollCheck::AlreadyPlaced;
    if (player->IsRoll) return RollCheck::AlreadyRolled;
    return RollCheck::Legal;
}

RollOutcome RecordRoll(const MatchState& state, std::string_view id, DiceRoll roll) {
    RollCheck check = CheckRoll(state, id);
    // Dice are looked at only for an otherwise legal roll, so a player out of turn gets that
    // reason and not BadDieValue.
    if (check == RollCheck::Legal && !(IsDieValue(roll.first) && IsDieValue(roll.second))) {
        check = RollCheck::BadDieValue;
    }
    if (check != RollCheck::Legal) return {check, state};
    MatchState next = state;
    // CheckRoll has ruled out unknown IDs, so Find can't return null here.
    PlayerState& player = *Find(next, id);
    player.IsRoll = true;
    player.SCORE = roll.Sum();
    player.roll = roll;
    return {RollCheck::Legal, std::move(next)};
}

bool IsRoundComplete(const MatchState& state) {
    if (state.phase != MatchPhase::Rolling) return false;
    // Placed and departed players don't hold the round up, which is why a departure can complete
    // it.
    return std::all_of(state.players.begin(), state.players.end(), [&](const PlayerState& player) {
        return !IsContender(state, player) || player.IsRoll;
    });
}

MatchState JudgeRound(const MatchState& state) {
    if (!IsRoundComplete(state)) throw std::logic_error("a Dice round is judged only once complete");
    MatchState next = state;
    // Must run before Winner_List changes, since the winner would stop being a contender and Round
    // would already name the next place. Scores 9, 7, 4 place the first player and raise Round
    // from 1 to 2; scores 9, 9, 4 count a draw and leave Round at 1.
    RoundResult result = TopGroup(next);
    if (const auto winner = result.Winner()) {
        next.Winner_List.push_back(*winner);
        next.Round = static_cast<int>(next.Winner_List.size()) + 1;
    } else {
        ++next.draws;
    }
    next.lastResult = std::move(result);
    // Set before SettleEnd, which replaces it with Finished when the match is over.
    next.phase = MatchPhase::BetweenRounds;
    return SettleEnd(std::move(next));
}

MatchState ExpireRound(const MatchState& state) {
    if (state.phase != MatchPhase::Rolling) throw std::logic_error("no Dice round is open");
    MatchState next = state;
    for (auto& player : next.players) {
        if (IsContender(next, player) && !player.IsRoll) {
            // ClearRound resets IsRoll, so the flag has to be set after it; then JudgeRound finds
            // the round complete.
            ClearRound(player);
            player.IsRoll = true;
        }
    }
    return JudgeRound(next);
}

MatchState PlayerLeft(const MatchState& state, std::string_view id) {
    const PlayerState* found = FindPlayer(state, id);
    if (!found || !found->Active) return state;
    MatchState next = state;
    PlayerState& player = *Find(next, id);
    player.Active = false;
    // Runs after Active is cleared, and spares a placed player's winning score. One remaining
    // contender doesn't end the match: SettleEnd waits until none is left.
    if (!IsPlaced(next, id)) ClearRound(player);
    return SettleEnd(std::move(next));
}

}  // namespace DICE
