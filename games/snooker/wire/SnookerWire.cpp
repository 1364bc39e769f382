/*
 * Turns match data into packets of numbered keys and back. Each writer is paired with a reader
 * that must use the same keys and types, so a change to one needs the same change to the other.
 * Readers fetch their fields as optionals and hand back either a complete value or none, so
 * callers never see a half-filled result. Ball positions and ball lists go through shared helpers,
 * the first as a nested packet, the second as joined text. No state is kept between calls.
 */
#include "games/snooker/wire/SnookerWire.h"

#include "protocol/IdList.h"

namespace SNOOKER::wire {
namespace {

using protocol::PacketData;

// Snapshot vectors take keys from 1 up to 3 * kBallCount, so these two keys must stay above that
// range.
constexpr std::uint32_t kVectorCountKey = 98;
constexpr std::uint32_t kMovingKey = 99;

// Ball b goes to key b + 1, which puts the cue ball, index 0, at key 1.
PacketData WriteBalls(const std::array<Vector3, kBallCount>& balls) {
    PacketData data;
    for (std::size_t b = 0; b < balls.size(); ++b) data.SetVector3(static_cast<std::uint32_t>(b + 1), balls[b]);
    return data;
}

// Takes an optional so that the result of GetData can be passed straight in. One missing ball
// rejects the whole set, since a default position would look like a real one.
std::optional<std::array<Vector3, kBallCount>> ReadBalls(const std::optional<PacketData>& data) {
    if (!data) return std::nullopt;
    std::array<Vector3, kBallCount> balls{};
    for (std::size_t b = 0; b < balls.size(); ++b) {
        const auto v = data->GetVector3(static_cast<std::uint32_t>(b + 1));
        if (!v) return std::nullopt;
        balls[b] = *v;
    }
    return balls;
}

std::string JoinBalls(const std::vector<int>& balls) {
    std::vector<std::string> parts;
    for (int ball : balls) parts.push_back(std::to_string(ball));
    return protocol::JoinIds(parts);
}

// One entry that is not a decimal or not an object ball rejects the entire list. Order is kept,
// and repeated numbers are not filtered out.
std::optional<std::vector<int>> SplitBalls(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::vector<int> balls;
    for (const std::string& part : protocol::SplitIds(*text)) {
        const auto ball = protocol::ReadDecimal(part);
        if (!ball || !IsObjectBall(*ball)) return std::nullopt;
        balls.push_back(*ball);
    }
    return balls;
}

}  // namespace

PacketData WriteSnapshot(const Snapshot& snapshot) {
    PacketData data;
    std::uint32_t key = 1;
    for (const BallMotion& ball : snapshot.balls) {
        // The key runs on across balls, three per ball: the second ball takes keys 4, 5 and 6.
        // ReadSnapshot relies on this order of position, velocity and angular velocity.
        for (const Vector3& v : {ball.position, ball.velocity, ball.angularVelocity}) data.SetVector3(key++, v);
    }
    // After the loop the key is one past the last used, so key - 1 is the vector count: 6 for two
    // balls, 0 for none.
    return data.SetInt(kVectorCountKey, static_cast<std::int32_t>(key - 1)).SetInt(kMovingKey, snapshot.moving ? 1 : 0);
}

std::optional<Snapshot> ReadSnapshot(const PacketData& data) {
    const auto count = data.GetInt(kVectorCountKey);
    const auto moving = data.GetInt(kMovingKey);
    // The count comes from the sender, so it is checked before it bounds the loop. A negative one
    // would turn huge in the unsigned cast, and one not divisible by 3 would end in a partial
    // ball. Zero passes and gives a snapshot without balls.
    if (!count || !moving || *count < 0 || *count % 3 != 0 || *count > 3 * kBallCount) return std::nullopt;
    Snapshot snapshot{{}, *moving == 1};
    for (std::uint32_t key = 1; key <= static_cast<std::uint32_t>(*count); key += 3) {
        const auto p = data.GetVector3(key), v = data.GetVector3(key + 1), w = data.GetVector3(key + 2);
        if (!p || !v || !w) return std::nullopt;
        snapshot.balls.push_back({*p, *v, *w});
    }
    return snapshot;
}

PacketData WriteCuePose(const CuePose& pose) { return PacketData().SetVector4(1, pose.rotation).SetVector3(2, pose.position); }

std::optional<CuePose> ReadCuePose(const PacketData& data) {
    const auto rotation = data.GetVector4(1);
    const auto position = data.GetVector3(2);
    if (!rotation || !position) return std::nullopt;
    return CuePose{*rotation, *position};
}

PacketData WriteFlag(bool value) { return PacketData().SetInt(1, value ? 1 : 0); }

std::optional<bool> ReadFlag(const PacketData& data) {
    const auto value = data.GetInt(1);
    if (!value) return std::nullopt;
    return *value == 1;
}

PacketData WriteVector(Vector3 value) { return PacketData().SetVector3(1, value); }
std::optional<Vector3> ReadVector(const PacketData& data) { return data.GetVector3(1); }
PacketData WriteText(const std::string& text) { return PacketData().SetString(1, text); }
std::optional<std::string> ReadText(const PacketData& data) { return data.GetString(1); }
PacketData WriteNumber(std::int32_t value) { return PacketData().SetInt(1, value); }
std::optional<std::int32_t> ReadNumber(const PacketData& data) { return data.GetInt(1); }

// The number is not range-checked here; ReadCalledPocket does that on arrival.
PacketData WriteCalledPocket(int pocket) { return WriteNumber(pocket - 1); }

std::optional<int> ReadCalledPocket(const PacketData& data) {
    const auto index = data.GetInt(1);
    // The range is tested on the index as sent, before 1 is added back: index 0 becomes pocket 1,
    // and kPocketIndexCount itself is already too high.
    if (!index || *index < 0 || *index >= kPocketIndexCount) return std::nullopt;
    return *index + 1;
}

PacketData WriteShotImpulse(const ShotImpulse& shot) { return PacketData().SetVector3(1, shot.force).SetVector3(2, shot.point); }

std::optional<ShotImpulse> ReadShotImpulse(const PacketData& data) {
    const auto force = data.GetVector3(1);
    const auto point = data.GetVector3(2);
    if (!force || !point) return std::nullopt;
    return ShotImpulse{*force, *point};
}

// Keys 3 and 10 have the same format but different meanings: 3 lists the balls of the judged shot,
// 10 all those potted so far. Swapping them would still read without an error.
PacketData WriteTable(const Table& table) {
    return PacketData()
        .SetString(1, table.shooter)
        .SetData(2, WriteBalls(table.balls))
        .SetString(3, JoinBalls(table.potted))
        .SetString(4, table.faultMessage)
        .SetString(5, table.playerToShoot)
        .SetInt(6, table.cueInHand ? 1 : 0)
        .SetInt(7, table.ballsStriked ? 1 : 0)
        .SetString(8, table.solidsOwner)
        .SetString(9, table.winner)
        .SetString(10, JoinBalls(table.potedBalls))
        .SetInt(11, table.steps)
        .SetString(12, table.refused);
}

std::optional<Table> ReadTable(const PacketData& data) {
    const auto shooter = data.GetString(1);
    const auto balls = ReadBalls(data.GetData(2));
    const auto potted = SplitBalls(data.GetString(3));
    const auto fault = data.GetString(4);
    const auto next = data.GetString(5);
    const auto inHand = data.GetInt(6);
    const auto striked = data.GetInt(7);
    const auto solids = data.GetString(8);
    const auto winner = data.GetString(9);
    const auto poted = SplitBalls(data.GetString(10));
    const auto steps = data.GetInt(11);
    const auto refused = data.GetString(12);
    // Only presence is required of the strings, because an empty one has a meaning here, such as
    // no winner yet. A negative step count is refused.
    if (!shooter || !balls || !potted || !fault || !next || !inHand || !striked || !solids || !winner || !poted ||
        !steps || !refused || *steps < 0)
        return std::nullopt;
    // Fields are assigned by name because the struct's order differs from the order of the keys.
    Table table;
    table.balls = *balls;
    table.potedBalls = *poted;
    table.playerToShoot = *next;
    table.cueInHand = *inHand == 1;
    table.ballsStriked = *striked == 1;
    table.solidsOwner = *solids;
    table.winner = *winner;
    table.shooter = *shooter;
    table.potted = *potted;
    table.faultMessage = *fault;
    table.steps = *steps;
    table.refused = *refused;
    return table;
}

PacketData WriteStart(const Start& start) { return PacketData().SetString(1, start.breaker).SetData(2, WriteBalls(start.balls)); }

std::optional<Start> ReadStart(const PacketData& data) {
    const auto breaker = data.GetString(1);
    const auto balls = ReadBalls(data.GetData(2));
    // Unlike the names in ReadTable, an empty breaker is refused: a start must say who breaks.
    if (!breaker || breaker->empty() || !balls) return std::nullopt;
    return Start{*breaker, *balls};
}

// The keys are not consecutive; ReadState looks for exactly 1, 4 and 10.
PacketData WriteState(const StateReply& reply) {
    return PacketData()
        .SetString(1, reply.winner)
        .SetString(4, reply.transactionId)
        .SetString(10, protocol::JoinIds(reply.playersInMatch));
}

std::optional<StateReply> ReadState(const PacketData& data) {
    const auto winner = data.GetString(1);
    const auto transaction = data.GetString(4);
    const auto ids = data.GetString(10);
    // An empty winner or transaction id passes, so a reply about an undecided match can still be
    // read.
    if (!winner || !transaction || !ids) return std::nullopt;
    return StateReply{*winner, *transaction, protocol::SplitIds(*ids)};
}

}  // namespace SNOOKER::wire
