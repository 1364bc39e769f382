#pragma once

// Whot's own packets: the mover's intents, the full-state reply and what a move flies. The
// tables and the server's session script speak them through this one module, so neither can
// read a key the other no longer writes; the server also times each next turn by the same
// flights the tables animate.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "games/whot/rules/Whot_Cards.h"
#include "games/whot/rules/Whot_Intents.h"
#include "games/whot/rules/Whot_Rules.h"
#include "protocol/PacketData.h"

namespace Whot_Game::wire {

inline constexpr std::int32_t kPick = 31;   // {}
inline constexpr std::int32_t kPlay = 32;   // {s1 the card text}
inline constexpr std::int32_t kShape = 33;  // {i1 the shape's integer}
inline constexpr std::int32_t kState = 50;  // request {}; the reply below on the same opcode

struct IntentPacket {
    std::int32_t opCode = kPick;
    protocol::PacketData data;
};
IntentPacket WriteIntent(const Whot_Intent& intent);
// None for an opcode that is no intent or data that does not name a card or a shape.
std::optional<Whot_Intent> ReadIntent(std::int32_t opCode, const protocol::PacketData& data);

// The whole table as every player sees it. The table's seats follow seatIds; a seat whose hand
// the reply does not list is out of the game (inactive, no cards). The awaited shape and the
// finished mark travel as the special text and the over flag.
struct StateReply {
    std::vector<std::string> seatIds;
    Whot_TableState table;
    std::string winner;  // "" while there is none
    std::int32_t turnUsedMs = 0;
    std::string transactionId;
    bool dealtAnew = false;  // the hands of a tied count dealt again

    bool operator==(const StateReply&) const = default;
};
// The market goes in the table's order: a sender that must not reveal the next card shuffles
// it first.
protocol::PacketData WriteState(const StateReply& reply);
// None when a key is missing or of the wrong type, a card or list text does not read, the seat
// order has an empty or repeated ID, or the mover, the winner or a hand names no seat.
std::optional<StateReply> ReadState(const protocol::PacketData& data);

// One card flying between a hand and the piles as a table applies a state.
struct Whot_Flight {
    enum class Kind { Play, Pick };
    Kind kind = Kind::Play;
    int seat = 0;  // the play-order index
    Whot_CardInfo card;

    bool operator==(const Whot_Flight&) const = default;
};
// What applying `after` to a table showing `before` flies, in the order it flies: the active
// seats in play order from the mover of `before`, each hand that changed first playing the cards
// it lost, then picking the cards it gained.
std::vector<Whot_Flight> Flights(const Whot_TableState& before, const Whot_TableState& after);

}  // namespace Whot_Game::wire
