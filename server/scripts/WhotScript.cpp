#include "server/scripts/WhotScript.h"

#include <algorithm>
#include <utility>

#include "games/whot/rules/Whot_Intents.h"
#include "server/common/Random.h"

namespace server::scripts {
namespace {

using namespace Whot_Game;

// State reply keys.
constexpr std::uint32_t kSeatOrderKey = 105;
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
// Inside the nested records.
constexpr std::uint32_t kIdKey = 1;
constexpr std::uint32_t kCardsKey = 2;

int ActiveSeats(const Whot_TableState& state) {
    return static_cast<int>(std::count_if(state.seats.begin(), state.seats.end(),
                                          [](const Whot_SeatState& s) { return s.isActive; }));
}

// How many cards the tables fly for a move: each card that left or joined a hand still in play.
std::int64_t CardsMoved(const Whot_TableState& before, const Whot_TableState& after) {
    std::int64_t moved = 0;
    for (std::size_t i = 0; i < after.seats.size() && i < before.seats.size(); ++i) {
        if (!after.seats[i].isActive) continue;
        const Whot_CardList& was = before.seats[i].playerCardList;
        const Whot_CardList& now = after.seats[i].playerCardList;
        for (const Whot_CardInfo& card : was) moved += FindByValue(now, card) ? 0 : 1;
        for (const Whot_CardInfo& card : now) moved += FindByValue(was, card) ? 0 : 1;
    }
    return moved;
}

std::optional<Whot_Intent> ReadIntent(std::int32_t opCode, const protocol::PacketData& data) {
    if (opCode == WhotScript::kPick) return Whot_Intent::Pick();
    if (opCode == WhotScript::kPlay) {
        const auto text = data.GetString(1);
        const auto card = text ? ReadCardText(*text) : std::nullopt;
        if (card) return Whot_Intent::Play(*card);
    } else if (opCode == WhotScript::kShape) {
        const auto value = data.GetInt(1);
        const auto shap = value ? ShapFromInt(*value) : std::nullopt;
        if (shap) return Whot_Intent::CallShape(*shap);
    }
    return std::nullopt;
}

protocol::PacketData CardsRecord(const Whot_CardList& cards) {
    return protocol::PacketData().SetString(kCardsKey, CardListText(cards));
}

}  // namespace

WhotScript::WhotScript(relay::SessionServices& s, WhotScriptOptions o) : services(s), options(std::move(o)) {
    if (!options.random) options.random = RandomIndex;
}

std::optional<int> WhotScript::SeatOf(relay::PeerId peer) const {
    const auto it = std::find(seatPeers.begin(), seatPeers.end(), peer);
    if (it == seatPeers.end()) return std::nullopt;
    return static_cast<int>(it - seatPeers.begin());
}

void WhotScript::OnStart() {
    std::vector<const relay::SessionPlayer*> order;
    for (const relay::SessionPlayer& p : services.Players()) order.push_back(&p);
    // The first seat moves first, so the order is drawn rather than taken from the match.
    for (std::size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[options.random(i)]);
    auto dealt = Deal(ShuffleIntoMarket(BuildDeck(), options.random), static_cast<int>(order.size()));
    if (!dealt) return services.Cancel();
    for (const relay::SessionPlayer* p : order) {
        seatIds.push_back(p->id);
        seatPeers.push_back(p->peer);
    }
    table = std::move(*dealt);
    started = true;
    // The tables lay out the first deal without flights and give the first turn at once.
    StartTurn(0);
    Broadcast(Reply(table, "", false));
}

void WhotScript::OnPacket(relay::PeerId peer, std::int32_t opCode, const protocol::PacketData& data) {
    if (opCode != kPick && opCode != kPlay && opCode != kShape) return;
    const auto seat = SeatOf(peer);
    if (!started || finished || !seat) return;
    const auto intent = ReadIntent(opCode, data);
    auto next = intent ? ApplyIntent(table, *seat, *intent) : std::nullopt;
    // A refused intent changes nothing; its sender gets the table back, since its own seat gave
    // up the turn the moment it sent.
    if (!next) return services.Send({peer}, kState, CurrentReply());
    Apply(std::move(*next));
}

void WhotScript::OnStateRequest(relay::PeerId peer) {
    if (!started) return;
    services.Send({peer}, kState, CurrentReply());
}

void WhotScript::OnPlayerLeft(relay::PeerId peer) {
    const auto seat = SeatOf(peer);
    if (!started || finished || !seat) return;
    const bool wasMover = *seat == table.currentPlayerIndex;
    table = DisconnectPlayer(table, *seat);
    if (ActiveSeats(table) <= 1) return Finish();
    // The tables hand the turn on from the leaver at once and again after the reply's apply.
    if (wasMover) StartTurn(options.settleMs);
    Broadcast(Reply(table, "", false));
}

void WhotScript::Apply(Whot_TableState next) {
    const std::int64_t moved = CardsMoved(table, next);
    table = std::move(next);
    if (table.gameFinished) return Finish();
    StartTurn(moved * options.flightMs + options.settleMs);
    Broadcast(Reply(table, "", false));
}

void WhotScript::StartTurn(std::int64_t delayMs) {
    StopTurn();
    turnStart = Clock::now() + std::chrono::milliseconds(delayMs);
    turnTimer = services.StartTimer(delayMs + options.turnMs, [this] {
        turnTimer = 0;
        OnTurnOver();
    });
}

void WhotScript::StopTurn() {
    if (turnTimer) services.CancelTimer(turnTimer);
    turnTimer = 0;
}

void WhotScript::OnTurnOver() {
    if (!started || finished) return;
    Apply(TimeOutMove(table, options.random));
}

void WhotScript::Finish() {
    StopTurn();
    finished = true;
    table.gameFinished = true;
    Whot_EndResult end = SettleEnd(table, options.random);
    if (end.winner) winnerId = seatIds[static_cast<std::size_t>(*end.winner)];
    // The money moves before any packet that decides the game: the result screens read the
    // balances the moment it lands.
    services.Settle(winnerId.empty() ? std::vector<std::string>{} : std::vector<std::string>{winnerId});
    if (end.dealtAnew) {
        // The tables show the tied count first and then ask for the play-off.
        Broadcast(Reply(table, "", false));
        playOff = std::move(end.state);
        return;
    }
    table = std::move(end.state);
    Broadcast(Reply(table, winnerId, false));
}

void WhotScript::Broadcast(const protocol::PacketData& reply) { services.Send({}, kState, reply); }

protocol::PacketData WhotScript::CurrentReply() const {
    if (playOff) return Reply(*playOff, winnerId, true);
    return Reply(table, winnerId, false);
}

std::int32_t WhotScript::TurnUsedMs() const {
    if (finished) return 0;
    const auto used = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - turnStart).count();
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(used, 0, options.turnMs));
}

protocol::PacketData WhotScript::Reply(const Whot_TableState& shown, const std::string& winner, bool dealtAnew) const {
    std::string order;
    for (const std::string& id : seatIds) order += (order.empty() ? "" : "/") + id;
    protocol::PacketData reply;
    reply.SetString(kSeatOrderKey, order)
        .SetString(kWinnerKey, winner)
        .SetString(kMoverKey, seatIds.at(static_cast<std::size_t>(shown.currentPlayerIndex)))
        .SetInt(kTurnUsedKey, TurnUsedMs())
        .SetString(kCardToMatchKey, shown.playedCard ? CardText(*shown.playedCard) : "")
        .SetString(kSpecialKey, SpecialText(shown))
        .SetString(kTransactionKey, services.PayoutTransactionId())
        .SetInt(kOverKey, finished ? 1 : 0)
        .SetInt(kDealtAnewKey, dealtAnew ? 1 : 0)
        // A market kept in draw order would tell every table the next card.
        .SetData(kMarketKey, CardsRecord(ShuffleIntoMarket(shown.marketCardList, options.random)))
        .SetData(kPlayedKey, CardsRecord(shown.playedCardList));
    std::int32_t hands = 0;
    for (std::size_t i = 0; i < shown.seats.size(); ++i) {
        if (!shown.seats[i].isActive) continue;
        reply.SetData(kFirstHandKey + static_cast<std::uint32_t>(hands++),
                      CardsRecord(shown.seats[i].playerCardList).SetString(kIdKey, seatIds[i]));
    }
    return reply.SetInt(kHandCountKey, hands);
}

}  // namespace server::scripts
