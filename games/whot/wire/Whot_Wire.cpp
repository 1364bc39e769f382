/*
 * Turns Whot moves and whole table states into keyed packets and back, and works out which cards
 * fly when a table goes from one state to the next. Each writer has a reader that mirrors its keys
 * and gives none for data it cannot use, so a caller gets a complete value or nothing. In a state
 * the seat order comes first in importance: the mover, the winner and the hands travel as IDs, and
 * the reader turns the mover and the hands back into seat indexes through that order.
 */
#include "games/whot/wire/Whot_Wire.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "protocol/IdList.h"

namespace Whot_Game::wire {
namespace {

// State reply keys, and those of the nested card and hand records.
constexpr std::uint32_t kWinnerKey = 1;
constexpr std::uint32_t kMoverKey = 2;
constexpr std::uint32_t kTurnUsedKey = 3;
constexpr std::uint32_t kCardToMatchKey = 4;
constexpr std::uint32_t kSpecialKey = 5;
constexpr std::uint32_t kMarketKey = 6;
constexpr std::uint32_t kPlayedKey = 7;
constexpr std::uint32_t kFirstHandKey = 8;
constexpr std::uint32_t kHandCountKey = 100;
constexpr std::uint32_t kTransactionKey = 101;
constexpr std::uint32_t kOverKey = 102;
constexpr std::uint32_t kDealtAnewKey = 103;
constexpr std::uint32_t kSeatOrderKey = 105;
// These reuse 1 and 2 without clashing with the winner and mover keys, because they are read only
// inside a nested record, which is a packet of its own.
constexpr std::uint32_t kIdKey = 1;
constexpr std::uint32_t kCardsKey = 2;

protocol::PacketData CardsRecord(const Whot_CardList& cards) {
    return protocol::PacketData().SetString(kCardsKey, CardListText(cards));
}

// A missing record, a missing card key and a text that does not read all end as the same empty
// result, so the caller needs one check.
std::optional<Whot_CardList> ReadCards(const std::optional<protocol::PacketData>& record) {
    const auto text = record ? record->GetString(kCardsKey) : std::nullopt;
    return text ? ReadCardListText(*text) : std::nullopt;
}

std::optional<int> IndexOf(const std::vector<std::string>& ids, const std::string& id) {
    const auto at = std::find(ids.begin(), ids.end(), id);
    if (at == ids.end()) return std::nullopt;
    return static_cast<int>(at - ids.begin());
}

// The set holds views into the strings of ids, which outlive it. An empty list passes here;
// ReadState still refuses it, since no mover can be found in it.
bool IsSeatOrder(const std::vector<std::string>& ids) {
    std::set<std::string_view> seen;
    for (const std::string& id : ids)
        if (id.empty() || !seen.insert(id).second) return false;
    return true;
}

// A hand that a table redraws: unless both are as long and every shown card is in the new one.
bool HandChanged(const Whot_CardList& shown, const Whot_CardList& next) {
    if (shown.size() != next.size()) return true;
    return std::any_of(shown.begin(), shown.end(), [&](const Whot_CardInfo& c) { return !FindByValue(next, c); });
}

}  // namespace

IntentPacket WriteIntent(const Whot_Intent& intent) {
    switch (intent.kind) {
        case Whot_IntentKind::Play: return {kPlay, protocol::PacketData().SetString(1, CardText(intent.card))};
        case Whot_IntentKind::CallShape:
            return {kShape, protocol::PacketData().SetInt(1, static_cast<std::int32_t>(intent.shap))};
        // Pick carries no data, so it leaves the switch for the return below it.
        case Whot_IntentKind::Pick: break;
    }
    return {kPick, {}};
}

// Only Play and CallShape look at the data. A known opcode whose card or shape does not read falls
// through to the same empty result as an unknown opcode.
std::optional<Whot_Intent> ReadIntent(std::int32_t opCode, const protocol::PacketData& data) {
    if (opCode == kPick) return Whot_Intent::Pick();
    if (opCode == kPlay) {
        const auto text = data.GetString(1);
        const auto card = text ? ReadCardText(*text) : std::nullopt;
        if (card) return Whot_Intent::Play(*card);
    } else if (opCode == kShape) {
        const auto value = data.GetInt(1);
        const auto shap = value ? ShapFromInt(*value) : std::nullopt;
        if (shap) return Whot_Intent::CallShape(*shap);
    }
    return std::nullopt;
}

// Needs seatIds to run parallel to table.seats and currentPlayerIndex to name one of them: at()
// throws std::out_of_range otherwise, also for a negative index, which the cast makes huge.
protocol::PacketData WriteState(const StateReply& reply) {
    const Whot_TableState& table = reply.table;
    protocol::PacketData data;
    data.SetString(kSeatOrderKey, protocol::JoinIds(reply.seatIds))
        .SetString(kWinnerKey, reply.winner)
        .SetString(kMoverKey, reply.seatIds.at(static_cast<std::size_t>(table.currentPlayerIndex)))
        .SetInt(kTurnUsedKey, reply.turnUsedMs)
        .SetString(kCardToMatchKey, table.playedCard ? CardText(*table.playedCard) : "")
        .SetString(kSpecialKey, SpecialText(table))
        .SetString(kTransactionKey, reply.transactionId)
        .SetInt(kOverKey, table.gameFinished ? 1 : 0)
        .SetInt(kDealtAnewKey, reply.dealtAnew ? 1 : 0)
        .SetData(kMarketKey, CardsRecord(table.marketCardList))
        .SetData(kPlayedKey, CardsRecord(table.playedCardList));
    // Counts the hands written, not the seats passed, so the hand keys have no gaps. With seats 0
    // and 2 active and seat 1 out, the hands go under keys 8 and 9 and the count is 2; the ID in
    // each record tells whose hand it is.
    std::int32_t hands = 0;
    for (std::size_t i = 0; i < table.seats.size(); ++i) {
        if (!table.seats[i].isActive) continue;
        data.SetData(kFirstHandKey + static_cast<std::uint32_t>(hands++),
                     CardsRecord(table.seats[i].playerCardList).SetString(kIdKey, reply.seatIds.at(i)));
    }
    return data.SetInt(kHandCountKey, hands);
}

std::optional<StateReply> ReadState(const protocol::PacketData& data) {
    const auto order = data.GetString(kSeatOrderKey);
    const auto winner = data.GetString(kWinnerKey);
    const auto mover = data.GetString(kMoverKey);
    const auto used = data.GetInt(kTurnUsedKey);
    const auto toMatch = data.GetString(kCardToMatchKey);
    const auto special = ReadSpecialText(data.GetString(kSpecialKey).value_or(""));
    const auto transaction = data.GetString(kTransactionKey);
    const auto over = data.GetInt(kOverKey);
    const auto dealtAnew = data.GetInt(kDealtAnewKey);
    const auto hands = data.GetInt(kHandCountKey);
    // Not const, so that the lists can be moved into the table once every check has passed.
    auto market = ReadCards(data.GetData(kMarketKey));
    auto played = ReadCards(data.GetData(kPlayedKey));
    if (!order || !winner || !mover || !used || !toMatch || !special || !transaction || !over || !dealtAnew ||
        !hands || !market || !played)
        return std::nullopt;

    StateReply reply;
    reply.seatIds = protocol::SplitIds(*order);
    const auto& ids = reply.seatIds;
    if (!IsSeatOrder(ids)) return std::nullopt;
    // From here the mover is an index into the seat order; the winner stays an ID and may be
    // empty, which stands for no winner yet.
    const auto moverIndex = IndexOf(ids, *mover);
    if (!moverIndex || (!winner->empty() && !IndexOf(ids, *winner))) return std::nullopt;
    std::optional<Whot_CardInfo> cardToMatch;
    // An empty text means there is no card to match and is accepted; any other text must read as a
    // card.
    if (!toMatch->empty() && !(cardToMatch = ReadCardText(*toMatch))) return std::nullopt;
    // Bounds the loop below before it starts: with four seats a count of 5 or of -1 is refused.
    if (*hands < 0 || static_cast<std::size_t>(*hands) > ids.size()) return std::nullopt;

    Whot_TableState& table = reply.table;
    // Every seat starts inactive and without cards, and only a listed hand switches it on. That is
    // how a player who is out comes back from a reply that says nothing of him, and it lets
    // isActive reveal a second hand for the same seat.
    table.seats.assign(ids.size(), Whot_SeatState{{}, false});
    for (std::int32_t k = 0; k < *hands; ++k) {
        const auto record = data.GetData(kFirstHandKey + static_cast<std::uint32_t>(k));
        const auto id = record ? record->GetString(kIdKey) : std::nullopt;
        auto cards = ReadCards(record);
        const auto seat = id ? IndexOf(ids, *id) : std::nullopt;
        if (!cards || !seat) return std::nullopt;
        Whot_SeatState& hand = table.seats[static_cast<std::size_t>(*seat)];
        if (hand.isActive) return std::nullopt;  // one seat, two hands
        hand = {std::move(*cards), true};
    }
    table.marketCardList = std::move(*market);
    table.playedCardList = std::move(*played);
    table.playedCard = cardToMatch;
    table.specialSymbol = special->first;
    table.specialNumber = special->second;
    // Only 1 sets the mark; any other integer reads as not finished. It must be set before
    // isPrepareSymbol, which depends on it.
    table.gameFinished = *over == 1;
    // A Whot card waits for its shape until one is called; a last card never does.
    table.isPrepareSymbol = table.specialNumber == kSpecialWhot && table.specialSymbol == Whot_CardShap::BACK &&
                            !table.gameFinished;
    table.currentPlayerIndex = *moverIndex;
    reply.winner = *winner;
    reply.turnUsedMs = *used;
    reply.transactionId = *transaction;
    reply.dealtAnew = *dealtAnew == 1;
    return reply;
}

std::vector<Whot_Flight> Flights(const Whot_TableState& before, const Whot_TableState& after) {
    std::vector<Whot_Flight> flights;
    const std::size_t seats = std::min(before.seats.size(), after.seats.size());
    if (seats == 0) return flights;
    // The index is forced into range, a negative one to 0 and a too large one by the remainder.
    // With three seats and mover 2 the seats are visited as 2, 0, 1.
    const std::size_t first = static_cast<std::size_t>(std::max(before.currentPlayerIndex, 0)) % seats;
    for (std::size_t step = 0; step < seats; ++step) {
        const std::size_t i = (first + step) % seats;
        const Whot_CardList& shown = before.seats[i].playerCardList;
        const Whot_CardList& next = after.seats[i].playerCardList;
        // A seat that is out in the new state flies nothing, even if its old hand had cards.
        if (!after.seats[i].isActive || !HandChanged(shown, next)) continue;
        const int seat = static_cast<int>(i);
        // Lost cards go before gained ones: a hand that goes from A, B to B, C gives a Play of A
        // and then a Pick of C. B is in both and does not fly.
        for (const Whot_CardInfo& card : shown)
            if (!FindByValue(next, card)) flights.push_back({Whot_Flight::Kind::Play, seat, card});
        for (const Whot_CardInfo& card : next)
            if (!FindByValue(shown, card)) flights.push_back({Whot_Flight::Kind::Pick, seat, card});
    }
    return flights;
}

}  // namespace Whot_Game::wire
