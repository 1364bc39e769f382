#pragma once
// Reading a Whot state reply as a table would, and a player that always makes the first legal
// move it sees: the first matching card of its hand, else a pick, and a TRIANGLE for a Whot card.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "games/whot/rules/Whot_Cards.h"
#include "games/whot/rules/Whot_Intents.h"
#include "games/whot/rules/Whot_Rules.h"
#include "protocol/PacketData.h"
#include "server/scripts/WhotScript.h"

namespace server::testing::whot {

using namespace Whot_Game;
using scripts::WhotScript;
namespace wire = Whot_Game::wire;

struct Hand {
    std::string id;
    Whot_CardList cards;
};

inline Whot_CardList Cards(const protocol::PacketData& reply, std::uint32_t key) {
    const auto record = reply.GetData(key);
    const auto text = record ? record->GetString(2) : std::nullopt;
    return text ? ReadCardListText(*text).value_or(Whot_CardList{}) : Whot_CardList{};
}

inline std::vector<Hand> Hands(const protocol::PacketData& reply) {
    std::vector<Hand> hands;
    for (std::int32_t i = 0; i < reply.GetInt(100).value_or(0); ++i) {
        const std::uint32_t key = 8 + static_cast<std::uint32_t>(i);
        hands.push_back({reply.GetData(key).value_or(protocol::PacketData()).GetString(1).value_or(""), Cards(reply, key)});
    }
    return hands;
}

inline std::optional<Whot_CardList> HandOf(const protocol::PacketData& reply, const std::string& id) {
    for (Hand& hand : Hands(reply))
        if (hand.id == id) return hand.cards;
    return std::nullopt;
}

inline bool Over(const protocol::PacketData& reply) { return reply.GetInt(102) == 1; }
inline std::string Mover(const protocol::PacketData& reply) { return reply.GetString(2).value_or(""); }

// The card to match and the special in force, as the matching rule needs them.
inline Whot_TableState Probe(const protocol::PacketData& reply) {
    Whot_TableState probe;
    probe.playedCard = ReadCardText(reply.GetString(4).value_or(""));
    if (auto special = ReadSpecialText(reply.GetString(5).value_or(""))) {
        probe.specialSymbol = special->first;
        probe.specialNumber = special->second;
    }
    return probe;
}

// A Whot card was played and its shape is awaited.
inline bool AwaitsShape(const protocol::PacketData& reply) {
    const Whot_TableState probe = Probe(reply);
    return probe.specialNumber == kSpecialWhot && probe.specialSymbol == Whot_CardShap::BACK;
}

// Sorted card texts: a market compared without its order.
inline std::vector<std::string> Sorted(const Whot_CardList& cards) {
    std::vector<std::string> texts;
    for (const auto& card : cards) texts.push_back(CardText(card));
    std::sort(texts.begin(), texts.end());
    return texts;
}

struct Move {
    std::int32_t opCode = wire::kPick;
    protocol::PacketData data;
};

inline Move FirstLegalMove(const protocol::PacketData& reply, const std::string& me) {
    if (AwaitsShape(reply)) return {wire::kShape, protocol::PacketData().SetInt(1, 0)};
    const Whot_TableState probe = Probe(reply);
    for (const Whot_CardInfo& card : HandOf(reply, me).value_or(Whot_CardList{}))
        if (CardMatches(probe, card)) return {wire::kPlay, protocol::PacketData().SetString(1, CardText(card))};
    return {};
}

// The seats with the lowest total among the hands of a reply.
inline std::vector<std::string> Lowest(const protocol::PacketData& reply) {
    std::vector<std::string> lowest;
    int best = 0;
    for (const Hand& hand : Hands(reply)) {
        const int total = HandTotal(hand.cards);
        if (lowest.empty() || total < best) {
            lowest.clear();
            best = total;
        }
        if (total == best) lowest.push_back(hand.id);
    }
    return lowest;
}

}  // namespace server::testing::whot
