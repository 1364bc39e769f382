/*
 * Turns Ludo messages into PacketData with numbered keys and back, one writer and one reader for
 * each message. The two sides agree only through key numbers and value types, so a change to one
 * must be made in the other. Readers return nullopt when a field is missing or fails its check, so
 * a caller gets a whole message or none; writers check nothing. A snapshot nests one record per
 * seat, and its joined id list tells the reader how many records to fetch and in what order.
 */
#include "games/ludo/wire/LudoWire.h"

#include "protocol/IdList.h"

namespace LUDO::wire {
namespace {

// Bases for numbered runs of keys: the third seat's record sits at 102 in the snapshot, and a
// seat's second seed at 11 in that record. Both start above the fixed keys beside them, 1 to 7 in
// the snapshot and 1 to 2 in a seat.
constexpr std::uint32_t kFirstSeatKey = 100;
constexpr std::uint32_t kFirstPositionKey = 10;

// Seeds count from zero with the upper bound left out, while positions and faces include both
// ends, so a seed in the yard or at home is valid.
bool IsSeed(int seed) { return seed >= 0 && seed < kSeedsPerPlayer; }
bool IsPosition(int position) { return position >= kYardPosition && position <= kHomeIndex; }
bool IsFace(int face) { return face >= 1 && face <= kDieFaces; }

// Takes the optional as the lookup returns it, so an absent record fails the same way as a
// malformed one.
std::optional<SeatRecord> ReadSeat(const std::optional<protocol::PacketData>& record) {
    if (!record) return std::nullopt;
    const auto id = record->GetString(1);
    const auto status = record->GetInt(2);
    if (!id || !status) return std::nullopt;
    // Only status 1 means in the game; any other number reads as out of it, not as an error.
    SeatRecord seat{*id, *status == 1, {}};
    for (int s = 0; s < kSeedsPerPlayer; ++s) {
        const auto position = record->GetInt(kFirstPositionKey + static_cast<std::uint32_t>(s));
        // One missing or out-of-range position rejects the seat, and through it the whole
        // snapshot.
        if (!position || !IsPosition(*position)) return std::nullopt;
        seat.positions[static_cast<std::size_t>(s)] = *position;
    }
    return seat;
}

}  // namespace

protocol::PacketData WriteRollRequest(const RollRequest& request) {
    return protocol::PacketData().SetInt(1, request.automatic ? 1 : 0);
}

std::optional<RollRequest> ReadRollRequest(const protocol::PacketData& data) {
    const auto automatic = data.GetInt(1);
    if (!automatic) return std::nullopt;
    // Any number but 1 reads as not automatic; only a missing flag is a failure.
    return RollRequest{*automatic == 1};
}

protocol::PacketData WriteRoll(const Roll& roll) {
    return protocol::PacketData().SetString(1, roll.playerId).SetInt(2, roll.first).SetInt(3, roll.second);
}

std::optional<Roll> ReadRoll(const protocol::PacketData& data) {
    const auto id = data.GetString(1);
    const auto first = data.GetInt(2);
    const auto second = data.GetInt(3);
    // The presence tests must stay ahead of the range tests, since dereferencing an empty optional
    // is undefined.
    if (!id || !first || !second || !IsFace(*first) || !IsFace(*second)) return std::nullopt;
    return Roll{*id, *first, *second};
}

protocol::PacketData WriteMove(const Move& move) {
    return protocol::PacketData().SetString(1, move.playerId).SetInt(2, move.seed).SetInt(3, move.from).SetInt(4, move.steps);
}

std::optional<Move> ReadMove(const protocol::PacketData& data) {
    const auto id = data.GetString(1);
    const auto seed = data.GetInt(2);
    const auto from = data.GetInt(3);
    const auto steps = data.GetInt(4);
    // Steps have a lower bound only, and nothing here compares from plus steps with the home
    // index; whether the move fits is for the receiver to judge.
    if (!id || !seed || !from || !steps || !IsSeed(*seed) || !IsPosition(*from) || *steps < 1) return std::nullopt;
    return Move{*id, *seed, *from, *steps};
}

protocol::PacketData WritePlayer(const std::string& playerId) { return protocol::PacketData().SetString(1, playerId); }

// A missing id gives nullopt, but a present empty string is returned as a value.
std::optional<std::string> ReadPlayer(const protocol::PacketData& data) { return data.GetString(1); }

protocol::PacketData WriteRestingPlace(const RestingPlace& place) {
    return protocol::PacketData().SetString(1, place.playerId).SetInt(2, place.seed).SetInt(3, place.position);
}

std::optional<RestingPlace> ReadRestingPlace(const protocol::PacketData& data) {
    const auto id = data.GetString(1);
    const auto seed = data.GetInt(2);
    const auto position = data.GetInt(3);
    if (!id || !seed || !position || !IsSeed(*seed) || !IsPosition(*position)) return std::nullopt;
    return RestingPlace{*id, *seed, *position};
}

protocol::PacketData WriteSnapshot(const Snapshot& snapshot) {
    std::vector<std::string> order;
    std::vector<std::string> steps;
    for (const SeatRecord& seat : snapshot.seats) order.push_back(seat.playerId);
    // The step values travel as decimal text in one joined string, so their number can vary
    // without needing more keys.
    for (int value : snapshot.steps) steps.push_back(std::to_string(value));
    protocol::PacketData data;
    data.SetString(1, snapshot.winner)
        .SetString(2, snapshot.current)
        .SetInt(3, snapshot.turnUsedMs)
        .SetInt(4, snapshot.awaitingRoll ? 1 : 0)
        .SetString(5, snapshot.transactionId)
        .SetString(6, protocol::JoinIds(order))
        .SetString(7, protocol::JoinIds(steps));
    // The loop index sets the record's key and must match the seat's place in the id list at key
    // 6, which the reader relies on.
    for (std::size_t i = 0; i < snapshot.seats.size(); ++i) {
        const SeatRecord& seat = snapshot.seats[i];
        protocol::PacketData record;
        record.SetString(1, seat.playerId).SetInt(2, seat.inGame ? 1 : 0);
        for (std::size_t s = 0; s < seat.positions.size(); ++s)
            record.SetInt(kFirstPositionKey + static_cast<std::uint32_t>(s), seat.positions[s]);
        data.SetData(kFirstSeatKey + static_cast<std::uint32_t>(i), std::move(record));
    }
    return data;
}

std::optional<Snapshot> ReadSnapshot(const protocol::PacketData& data) {
    const auto winner = data.GetString(1);
    const auto current = data.GetString(2);
    const auto used = data.GetInt(3);
    const auto awaiting = data.GetInt(4);
    const auto transaction = data.GetString(5);
    const auto order = data.GetString(6);
    const auto steps = data.GetString(7);
    // Winner and current must be present but may be empty; Receive_LoadGame takes an empty winner
    // to mean there is none yet.
    if (!winner || !current || !used || !awaiting || !transaction || !order || !steps) return std::nullopt;
    Snapshot snapshot{*winner, *current, *used, *awaiting == 1, *transaction, {}, {}};
    for (const std::string& part : protocol::SplitIds(*steps)) {
        const auto value = protocol::ReadDecimal(part);
        // A part that is not a number fails the whole snapshot instead of being skipped, which
        // would shift the steps after it.
        if (!value) return std::nullopt;
        snapshot.steps.push_back(*value);
    }
    const std::vector<std::string> ids = protocol::SplitIds(*order);
    // The list decides what is read: two ids fetch keys 100 and 101, and a record at 102 would be
    // ignored.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        auto seat = ReadSeat(data.GetData(kFirstSeatKey + static_cast<std::uint32_t>(i)));
        // Each id is sent twice, in the list and in its record, and the two must agree: a list of
        // A, B whose record 101 names C is rejected, so positions cannot land on the wrong seat.
        if (ids[i].empty() || !seat || seat->playerId != ids[i]) return std::nullopt;
        snapshot.seats.push_back(std::move(*seat));
    }
    return snapshot;
}

}  // namespace LUDO::wire
