#pragma once

// Ludo's own packets: rolls, moves, turns, the winner, resting places and the full snapshot of
// the table, written and read through this one module by the tables and the server's session
// script alike. A reader returns nothing for a packet that lacks a key, carries the wrong type
// or names a seed, position or die face that cannot be.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "games/ludo/rules/LudoBoard.h"
#include "protocol/PacketData.h"

namespace LUDO::wire {

inline constexpr std::int32_t kRoll = 20;        // client: the request; server: the roll
inline constexpr std::int32_t kMove = 21;        // client: the chosen move; server: its echo
inline constexpr std::int32_t kNextPlayer = 22;  // client: the turn is over; server: who moves next
inline constexpr std::int32_t kWinner = 23;      // server only
inline constexpr std::int32_t kRestingPlace = 24;  // client only; the server follows its own rules
inline constexpr std::int32_t kState = 60;       // request {}; the snapshot on the same opcode

struct RollRequest {
    bool automatic = false;  // the player's clock ran out
    bool operator==(const RollRequest&) const = default;
};
protocol::PacketData WriteRollRequest(const RollRequest& request);
std::optional<RollRequest> ReadRollRequest(const protocol::PacketData& data);

struct Roll {
    std::string playerId;
    int first = 1;
    int second = 1;
    bool operator==(const Roll&) const = default;
};
protocol::PacketData WriteRoll(const Roll& roll);
std::optional<Roll> ReadRoll(const protocol::PacketData& data);

struct Move {
    std::string playerId;
    int seed = 0;
    int from = kYardPosition;  // the seed's route position before the move
    int steps = 1;
    bool operator==(const Move&) const = default;
};
protocol::PacketData WriteMove(const Move& move);
std::optional<Move> ReadMove(const protocol::PacketData& data);

// The turn-over, the next player and the winner name one player each.
protocol::PacketData WritePlayer(const std::string& playerId);
std::optional<std::string> ReadPlayer(const protocol::PacketData& data);

struct RestingPlace {
    std::string playerId;
    int seed = 0;
    int position = kYardPosition;
    bool operator==(const RestingPlace&) const = default;
};
protocol::PacketData WriteRestingPlace(const RestingPlace& place);
std::optional<RestingPlace> ReadRestingPlace(const protocol::PacketData& data);

struct SeatRecord {
    std::string playerId;
    bool inGame = true;
    std::array<int, kSeedsPerPlayer> positions{kYardPosition, kYardPosition, kYardPosition, kYardPosition};
    bool operator==(const SeatRecord&) const = default;
};

// The whole table; seats follows the seat order, one record per seat.
struct Snapshot {
    std::string winner;   // "" while the game runs
    std::string current;  // "" when no turn is to be shown
    std::int32_t turnUsedMs = 0;
    bool awaitingRoll = false;  // the current player has yet to roll
    std::string transactionId;
    std::vector<int> steps;  // the roll's values still to be used
    std::vector<SeatRecord> seats;
    bool operator==(const Snapshot&) const = default;
};
protocol::PacketData WriteSnapshot(const Snapshot& snapshot);
// Also none when the seat order has an empty part, a seat's record is missing or names
// another player, or a value still to be used is not a decimal number.
std::optional<Snapshot> ReadSnapshot(const protocol::PacketData& data);

}  // namespace LUDO::wire
