#pragma once

// Soccer's own packets: the shot stream and its hand-over, the keeper's place, the winner
// claim, the aim, formations, and the session's ready, start and status packets with Soccer's
// keys, written and read through this one module by the table and the server's script alike.
// Every reader returns none for a packet that is missing a key, holds the wrong type or a
// value outside its range.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "games/soccer/rules/SoccerTypes.h"
#include "protocol/PacketData.h"

namespace SOCCER::wire {

inline constexpr std::int32_t kSnapshot = 20;
inline constexpr std::int32_t kStopMovement = 21;  // no keys
inline constexpr std::int32_t kKeeperPos = 22;
inline constexpr std::int32_t kWinnerClaim = 23;   // to the server only
inline constexpr std::int32_t kAim = 24;
inline constexpr std::int32_t kFormation = 25;
inline constexpr std::int32_t kNextTurn = 26;
inline constexpr std::int32_t kState = 60;         // request {}; the status reply on the same opcode

// The bodies a snapshot may carry: the ball and five discs a side.
inline constexpr int kMaxSnapshotVectors = 3 + 3 * 2 * kTeamSize;

// The pitch as one device (or the server) sees it: the ball's position, velocity and angular
// velocity, then the same three for each disc of the sender's team, then of the other team.
struct Snapshot {
    std::vector<Vec3> vectors;
    bool isMove = false;      // something still moved when it was taken
    bool isRealTime = true;   // streamed during a shot; false: apply at once
    bool operator==(const Snapshot&) const = default;
};
protocol::PacketData WriteSnapshot(const Snapshot& snapshot);
// None unless the count is a ball and whole discs (3 to kMaxSnapshotVectors, in threes), every
// vector is present and finite, and both flags are 0 or 1.
std::optional<Snapshot> ReadSnapshot(const protocol::PacketData& data);

protocol::PacketData WriteKeeperPos(float y);
std::optional<float> ReadKeeperPos(const protocol::PacketData& data);

protocol::PacketData WriteWinnerClaim(const std::string& winnerId);
std::optional<std::string> ReadWinnerClaim(const protocol::PacketData& data);

struct Aim {
    int unitIndex = 1;  // the disc's number in the sender's team list, from 1
    Vec3 pointer;       // the sender's pointer marker
    bool operator==(const Aim&) const = default;
};
protocol::PacketData WriteAim(const Aim& aim);
// None for a disc number outside 1 to kTeamSize or a non-finite pointer.
std::optional<Aim> ReadAim(const protocol::PacketData& data);

// Formation change (25, int 2) and ready (105, int 1): only the five kick-off formations.
protocol::PacketData WriteFormation(GAME_FORMATION formation);
std::optional<GAME_FORMATION> ReadFormation(const protocol::PacketData& data);
protocol::PacketData WriteReady(GAME_FORMATION formation);
std::optional<GAME_FORMATION> ReadReady(const protocol::PacketData& data);

// Turn-over: int 1 is the sender's own-turn flag, so 0 tells the receiver that it plays now.
protocol::PacketData WriteNextTurn(bool senderPlays);
// Whether the receiver plays now: int 1 present and 0. Never malformed.
bool ReceiverPlays(const protocol::PacketData& data);

struct PlayerFormation {
    std::string playerId;
    GAME_FORMATION formation = GAME_FORMATION::FORMATION_122;
    bool operator==(const PlayerFormation&) const = default;
};
// Start game (100): record 1 and record 2, one per player.
protocol::PacketData WriteStart(const std::vector<PlayerFormation>& players);
std::optional<std::vector<PlayerFormation>> ReadStart(const protocol::PacketData& data);

struct Status {
    std::string winner;         // "" while undecided
    std::string transactionId;  // the payout's, "" before it
    std::vector<std::string> inMatch;
    bool operator==(const Status&) const = default;
};
protocol::PacketData WriteStatus(const Status& status);
// None without the player list; a missing winner or transaction reads as "".
std::optional<Status> ReadStatus(const protocol::PacketData& data);

}  // namespace SOCCER::wire
