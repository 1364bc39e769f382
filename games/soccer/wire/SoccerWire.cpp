/*
 * Translates Soccer's messages to and from keyed packets. A Write function fills a packet and its
 * Read counterpart takes the same keys back, so a key changed on one side must change on the
 * other. Readers that return an optional give none rather than a half-read result. Those for
 * formations share KickOffAt, which lets through only what KickOffFormation accepts.
 */
#include "games/soccer/wire/SoccerWire.h"

#include <cmath>

#include "games/soccer/rules/SoccerFormations.h"
#include "protocol/IdList.h"

namespace SOCCER::wire {
namespace {

// Vectors take keys 1 to 33 at the most that ReadSnapshot accepts, so these three stay clear of
// them.
constexpr std::uint32_t kCountKey = 97, kMoveKey = 98, kRealTimeKey = 99;

// An integer other than 0 or 1 is refused, not taken as true.
std::optional<bool> Flag(const protocol::PacketData& data, std::uint32_t key) {
    const auto value = data.GetInt(key);
    if (!value || (*value != 0 && *value != 1)) return std::nullopt;
    return *value == 1;
}

std::optional<GAME_FORMATION> KickOffAt(const protocol::PacketData& data, std::uint32_t key) {
    const auto value = data.GetInt(key);
    return value ? KickOffFormation(*value) : std::nullopt;
}

}  // namespace

protocol::PacketData WriteSnapshot(const Snapshot& snapshot) {
    protocol::PacketData data;
    for (std::size_t i = 0; i < snapshot.vectors.size(); ++i) {
        const Vec3& v = snapshot.vectors[i];
        // Keys start at 1, not 0, and ReadSnapshot counts the same way.
        data.SetVector3(static_cast<std::uint32_t>(i + 1), {v.x, v.y, v.z});
    }
    return data.SetInt(kCountKey, static_cast<std::int32_t>(snapshot.vectors.size()))
        .SetInt(kMoveKey, snapshot.isMove ? 1 : 0)
        .SetInt(kRealTimeKey, snapshot.isRealTime ? 1 : 0);
}

std::optional<Snapshot> ReadSnapshot(const protocol::PacketData& data) {
    const auto count = data.GetInt(kCountKey);
    const auto isMove = Flag(data, kMoveKey);
    const auto isRealTime = Flag(data, kRealTimeKey);
    // The limit is 3 + 3 * 2 * 5 = 33, and a count of 4 fails because it would cut a body short.
    // Testing the count here also bounds the loop below.
    if (!count || !isMove || !isRealTime || *count < 3 || *count > kMaxSnapshotVectors || *count % 3 != 0)
        return std::nullopt;
    Snapshot snapshot{{}, *isMove, *isRealTime};
    for (std::int32_t key = 1; key <= *count; ++key) {
        const auto v = data.GetVector3(static_cast<std::uint32_t>(key));
        if (!v) return std::nullopt;
        const Vec3 vector{v->x, v->y, v->z};
        // One NaN or infinity drops the whole snapshot, so none of its vectors can reach a physics
        // body.
        if (!IsFinite(vector)) return std::nullopt;
        snapshot.vectors.push_back(vector);
    }
    return snapshot;
}

protocol::PacketData WriteKeeperPos(float y) { return protocol::PacketData().SetFloat(1, y); }

std::optional<float> ReadKeeperPos(const protocol::PacketData& data) {
    const auto y = data.GetFloat(1);
    if (!y || !std::isfinite(*y)) return std::nullopt;
    return y;
}

protocol::PacketData WriteWinnerClaim(const std::string& winnerId) { return protocol::PacketData().SetString(1, winnerId); }

std::optional<std::string> ReadWinnerClaim(const protocol::PacketData& data) { return data.GetString(1); }

protocol::PacketData WriteAim(const Aim& aim) {
    return protocol::PacketData()
        .SetInt(2, aim.unitIndex)
        .SetFloat(3, aim.pointer.x)
        .SetFloat(4, aim.pointer.y)
        .SetFloat(5, aim.pointer.z);
}

std::optional<Aim> ReadAim(const protocol::PacketData& data) {
    const auto unit = data.GetInt(2);
    const auto x = data.GetFloat(3), y = data.GetFloat(4), z = data.GetFloat(5);
    // The number counts from 1, while SoccerTable's disc index counts from 0, so a caller has to
    // subtract one between them.
    if (!unit || !x || !y || !z || *unit < 1 || *unit > kTeamSize) return std::nullopt;
    const Aim aim{*unit, {*x, *y, *z}};
    if (!IsFinite(aim.pointer)) return std::nullopt;
    return aim;
}

protocol::PacketData WriteFormation(GAME_FORMATION formation) {
    return protocol::PacketData().SetInt(2, static_cast<std::int32_t>(formation));
}

// Key 2 here but key 1 in ReadReady: the two packets hold the same kind of value under different
// keys.
std::optional<GAME_FORMATION> ReadFormation(const protocol::PacketData& data) { return KickOffAt(data, 2); }

protocol::PacketData WriteReady(GAME_FORMATION formation) {
    return protocol::PacketData().SetInt(1, static_cast<std::int32_t>(formation));
}

std::optional<GAME_FORMATION> ReadReady(const protocol::PacketData& data) { return KickOffAt(data, 1); }

protocol::PacketData WriteNextTurn(bool senderPlays) { return protocol::PacketData().SetInt(1, senderPlays ? 1 : 0); }

// A missing key gives an empty optional, which never equals 0, so such a packet doesn't hand the
// receiver the turn.
bool ReceiverPlays(const protocol::PacketData& data) { return data.GetInt(1) == 0; }

protocol::PacketData WriteStart(const std::vector<PlayerFormation>& players) {
    protocol::PacketData data;
    for (std::size_t i = 0; i < players.size(); ++i) {
        data.SetData(static_cast<std::uint32_t>(i + 1), protocol::PacketData()
                                                            .SetString(1, players[i].playerId)
                                                            .SetInt(2, static_cast<std::int32_t>(players[i].formation)));
    }
    return data;
}

std::optional<std::vector<PlayerFormation>> ReadStart(const protocol::PacketData& data) {
    std::vector<PlayerFormation> players;
    // Exactly records 1 and 2 are read, in that order. WriteStart writes as many as it is given,
    // so a packet made from fewer than two players is refused here.
    for (std::uint32_t key : {1u, 2u}) {
        const auto record = data.GetData(key);
        if (!record) return std::nullopt;
        const auto id = record->GetString(1);
        const auto formation = KickOffAt(*record, 2);
        if (!id || !formation) return std::nullopt;
        players.push_back({*id, *formation});
    }
    return players;
}

protocol::PacketData WriteStatus(const Status& status) {
    return protocol::PacketData()
        .SetString(1, status.winner)
        .SetString(4, status.transactionId)
        .SetString(10, protocol::JoinIds(status.inMatch));
}

std::optional<Status> ReadStatus(const protocol::PacketData& data) {
    const auto players = data.GetString(10);
    if (!players) return std::nullopt;
    Status status{data.GetString(1).value_or(""), data.GetString(4).value_or(""), {}};
    // The filter below keeps blank ids out of inMatch, however SplitIds cuts the text.
    for (std::string& id : protocol::SplitIds(*players))
        if (!id.empty()) status.inMatch.push_back(std::move(id));
    return status;
}

}  // namespace SOCCER::wire
