#pragma once

// The 8-ball packets, written and read through this one module by the tables and the server's
// session script alike. Readers give none for a packet that lacks a key, holds another type
// there, or carries a value no table could have sent.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "games/snooker/rules/SnookerBalls.h"
#include "protocol/PacketData.h"

namespace SNOOKER::wire {

// Player to player (the shooter's stream, shown by the watcher).
inline constexpr std::int32_t kSnapshot = 20;
inline constexpr std::int32_t kCuePose = 21;
inline constexpr std::int32_t kSpinPosition = 25;
inline constexpr std::int32_t kCueBallLimits = 26;
inline constexpr std::int32_t kTotalClock = 33;
// The shooter's intents: the server checks them and passes the legal ones on.
inline constexpr std::int32_t kCueBallPosition = 27;
inline constexpr std::int32_t kCalledPocket = 30;
inline constexpr std::int32_t kShotImpulse = 31;
// A device's own verdicts: claims the server compares with its judgement and never acts on.
inline constexpr std::int32_t kTurn = 22;
inline constexpr std::int32_t kGameFinish = 23;  // client: a claim; server: the winner
inline constexpr std::int32_t kStoppedMovement = 24;
inline constexpr std::int32_t kBallStruck = 28;
inline constexpr std::int32_t kBallType = 29;
inline constexpr std::int32_t kFaultMessage = 32;
// Server only: its table after a judged shot or a timed-out turn, or in answer to a refused
// intent.
inline constexpr std::int32_t kTable = 34;
inline constexpr std::int32_t kState = 60;  // request {}; the reply on the same opcode

inline constexpr int kPocketIndexCount = kPocketCount;  // a called pocket travels as number - 1

using protocol::Vector3;
using protocol::Vector4;

struct BallMotion {
    Vector3 position, velocity, angularVelocity;
    bool operator==(const BallMotion&) const = default;
};
struct Snapshot {
    std::vector<BallMotion> balls;  // the cue ball first
    bool moving = true;             // false for the final snapshot, velocities zeroed
    bool operator==(const Snapshot&) const = default;
};
protocol::PacketData WriteSnapshot(const Snapshot& snapshot);
// Reads as many vectors as key 98 says; none unless that is 3 per ball for at most kBallCount.
std::optional<Snapshot> ReadSnapshot(const protocol::PacketData& data);

struct CuePose {
    Vector4 rotation;
    Vector3 position;
    bool operator==(const CuePose&) const = default;
};
protocol::PacketData WriteCuePose(const CuePose& pose);
std::optional<CuePose> ReadCuePose(const protocol::PacketData& data);

// The packets of one field at key 1. A flag is true only for 1.
protocol::PacketData WriteFlag(bool value);
std::optional<bool> ReadFlag(const protocol::PacketData& data);
protocol::PacketData WriteVector(Vector3 value);
std::optional<Vector3> ReadVector(const protocol::PacketData& data);
protocol::PacketData WriteText(const std::string& text);
std::optional<std::string> ReadText(const protocol::PacketData& data);
protocol::PacketData WriteNumber(std::int32_t value);
std::optional<std::int32_t> ReadNumber(const protocol::PacketData& data);

// The called pocket's number 1..kPocketCount, sent as its index.
protocol::PacketData WriteCalledPocket(int pocket);
std::optional<int> ReadCalledPocket(const protocol::PacketData& data);

struct ShotImpulse {
    Vector3 force;  // the impulse given to the cue ball
    Vector3 point;  // where it was applied: the cue ball's centre plus the spin offset
    bool operator==(const ShotImpulse&) const = default;
};
protocol::PacketData WriteShotImpulse(const ShotImpulse& shot);
std::optional<ShotImpulse> ReadShotImpulse(const protocol::PacketData& data);

// The server's table. After a judged shot it carries the verdict; in answer to a refused intent
// only the table and the reason.
struct Table {
    std::array<Vector3, kBallCount> balls{};  // where every ball rests, the cue ball re-spotted
    std::vector<int> potedBalls;               // every object ball potted so far
    std::string playerToShoot;                 // "" once the game is decided
    bool cueInHand = false;
    bool ballsStriked = false;                 // the break has been judged
    std::string solidsOwner;                   // "" while the table is open
    std::string winner;                        // "" while undecided
    // The judged shot or timed-out turn; shooter "" for none.
    std::string shooter;
    std::vector<int> potted;   // object balls potted in it, in the order they dropped
    std::string faultMessage;  // as the shooter's device shows it; "" for no foul text
    std::int32_t steps = 0;    // physics steps until every ball rested
    std::string refused;       // why the sender's intent was refused; "" otherwise
    bool operator==(const Table&) const = default;
};
protocol::PacketData WriteTable(const Table& table);
// None also when a ball number is not an object ball's.
std::optional<Table> ReadTable(const protocol::PacketData& data);

// Start game (100): the breaker and the server's rack, which every table lays before the break.
struct Start {
    std::string breaker;
    std::array<Vector3, kBallCount> balls{};
    bool operator==(const Start&) const = default;
};
protocol::PacketData WriteStart(const Start& start);
std::optional<Start> ReadStart(const protocol::PacketData& data);

struct StateReply {
    std::string winner;         // "" while undecided
    std::string transactionId;  // of the payout; "" before it
    std::vector<std::string> playersInMatch;
    bool operator==(const StateReply&) const = default;
};
protocol::PacketData WriteState(const StateReply& reply);
std::optional<StateReply> ReadState(const protocol::PacketData& data);

}  // namespace SNOOKER::wire
