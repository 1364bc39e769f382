/*
 * Converts Dice's packets to and from numbered keys. Each Write has a matching Read that must use
 * the same keys and types, so both change together. A Read returns nothing when a key can't be
 * read, and lists travel as one joined string per key.
 */
#include "games/dice/wire/DiceWire.h"

#include "protocol/IdList.h"

namespace DICE::wire {

protocol::PacketData WriteRoll(const Roll& roll) {
    return protocol::PacketData()
        .SetString(2, roll.playerId)
        .SetInt(3, roll.dice.Sum())
        .SetInt(4, roll.dice.first)
        .SetInt(5, roll.dice.second);
}

std::optional<Roll> ReadRoll(const protocol::PacketData& data) {
    const auto id = data.GetString(2);
    const auto score = data.GetInt(3);
    const auto first = data.GetInt(4);
    const auto second = data.GetInt(5);
    // All four values are tested before any is used, since each may be absent.
    if (!id || !score || !first || !second || !IsDieValue(*first) || !IsDieValue(*second)) return std::nullopt;
    Roll roll{*id, {*first, *second}};
    // The sum is sent beside the dice as a cross-check: dice 3 and 4 with a score of 8 are
    // rejected.
    if (roll.dice.Sum() != *score) return std::nullopt;
    return roll;
}

protocol::PacketData WriteRoundResult(const RoundResult& result) {
    return protocol::PacketData()
        .SetInt(1, result.topScore)
        .SetString(2, protocol::JoinIds(result.tied))
        .SetString(3, protocol::JoinIds(result.placed))
        .SetInt(4, result.rounds)
        .SetString(5, result.transactionId);
}

std::optional<RoundResult> ReadRoundResult(const protocol::PacketData& data) {
    const auto top = data.GetInt(1);
    const auto tied = data.GetString(2);
    const auto placed = data.GetString(3);
    const auto rounds = data.GetInt(4);
    const auto transaction = data.GetString(5);
    if (!top || !tied || !placed || !rounds || !transaction) return std::nullopt;
    // Empty parts stay in the placed list, because dropping one would move every later player up a
    // place.
    RoundResult result{*top, {}, protocol::SplitIds(*placed), *rounds, *transaction};
    for (std::string& id : protocol::SplitIds(*tied))
        if (!id.empty()) result.tied.push_back(std::move(id));
    return result;
}

protocol::PacketData WriteState(const StateReply& reply) {
    std::vector<std::string> ids;
    std::vector<std::string> scores;
    // Both lists grow in step, since the reader pairs an ID with its score by position alone.
    for (const PlayerScore& p : reply.scores) {
        ids.push_back(p.playerId);
        scores.push_back(std::to_string(p.score));
    }
    return protocol::PacketData()
        .SetFloat(1, reply.elapsedMs)
        .SetInt(2, reply.goesOn ? 1 : 0)
        .SetString(3, protocol::JoinIds(ids))
        .SetString(4, protocol::JoinIds(scores))
        .SetString(5, protocol::JoinIds(reply.placed));
}

std::optional<StateReply> ReadState(const protocol::PacketData& data) {
    const auto elapsed = data.GetFloat(1);
    const auto goesOn = data.GetInt(2);
    const auto ids = data.GetString(3);
    const auto scores = data.GetString(4);
    const auto placed = data.GetString(5);
    if (!elapsed || !goesOn || !ids || !scores || !placed) return std::nullopt;
    // Any number other than 1 reads as a match that is over for this player.
    StateReply reply{*elapsed, *goesOn == 1, {}, protocol::SplitIds(*placed)};
    const std::vector<std::string> players = protocol::SplitIds(*ids);
    const std::vector<std::string> values = protocol::SplitIds(*scores);
    // Stops at the shorter list: three IDs with the scores "5" and "x" restore only the first
    // player's 5.
    for (std::size_t i = 0; i < players.size() && i < values.size(); ++i) {
        const auto score = protocol::ReadDecimal(values[i]);
        if (!players[i].empty() && score) reply.scores.push_back({players[i], *score});
    }
    return reply;
}

}  // namespace DICE::wire
