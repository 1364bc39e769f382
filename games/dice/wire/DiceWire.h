#pragma once

// Dice's own packets: the roll request and its result, the round result and the state reply
// of a reconnection, written and read through this one module by the tables and the server's
// session script alike.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "games/dice/rules/DiceMatch.h"
#include "protocol/PacketData.h"

namespace DICE::wire {

inline constexpr std::int32_t kRoll = 20;         // client: the request {}; server: the roll
inline constexpr std::int32_t kRoundResult = 25;  // server only
inline constexpr std::int32_t kState = 50;        // request {}; the reply on the same opcode

struct Roll {
    std::string playerId;
    DiceRoll dice;
    bool operator==(const Roll&) const = default;
};
protocol::PacketData WriteRoll(const Roll& roll);
// None unless both dice are die faces and the score is their sum.
std::optional<Roll> ReadRoll(const protocol::PacketData& data);

struct RoundResult {
    int topScore = 0;
    std::vector<std::string> tied;    // the players sharing the top score; empty parts dropped
    std::vector<std::string> placed;  // in place order; a part's position is its place
    std::int32_t rounds = 0;          // only logged
    std::string transactionId;        // "" until the match is paid
    bool operator==(const RoundResult&) const = default;
};
protocol::PacketData WriteRoundResult(const RoundResult& result);
std::optional<RoundResult> ReadRoundResult(const protocol::PacketData& data);

struct PlayerScore {
    std::string playerId;
    int score = 0;
    bool operator==(const PlayerScore&) const = default;
};

struct StateReply {
    float elapsedMs = 0;  // of the current round clock or countdown
    bool goesOn = true;   // false: this player's match is over
    std::vector<PlayerScore> scores;
    std::vector<std::string> placed;  // in place order
    bool operator==(const StateReply&) const = default;
};
protocol::PacketData WriteState(const StateReply& reply);
// None when a key is missing or of the wrong type. Within the lists, an empty ID, an ID beyond
// the end of a shorter score list and a score that is not a whole number are skipped: the rest
// of the reply still restores the table.
std::optional<StateReply> ReadState(const protocol::PacketData& data);

}  // namespace DICE::wire
