#include "server/scripts/WhotScript.h"

#include <algorithm>
#include <utility>

#include "games/whot/rules/Whot_Intents.h"
#include "games/whot/wire/Whot_Wire.h"
#include "server/common/Random.h"

namespace server::scripts {
namespace {

using namespace Whot_Game;

int ActiveSeats(const Whot_TableState& state) {
    return static_cast<int>(std::count_if(state.seats.begin(), state.seats.end(),
                                          [](const Whot_SeatState& s) { return s.isActive; }));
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
    if (opCode != wire::kPick && opCode != wire::kPlay && opCode != wire::kShape) return;
    const auto seat = SeatOf(peer);
    if (!started || finished || !seat) return;
    const auto intent = wire::ReadIntent(opCode, data);
    auto next = intent ? ApplyIntent(table, *seat, *intent) : std::nullopt;
    // A refused intent changes nothing; its sender gets the table back, since its own seat gave
    // up the turn the moment it sent.
    if (!next) return services.Send({peer}, wire::kState, CurrentReply());
    Apply(std::move(*next));
}

void WhotScript::OnStateRequest(relay::PeerId peer) {
    if (!started) return;
    services.Send({peer}, wire::kState, CurrentReply());
}

void WhotScript::OnPlayerLeft(relay::PeerId peer) {
    const auto seat = SeatOf(peer);
    if (!started || finished || !seat) return;
    const bool wasMover = *seat == table.currentPlayerIndex;
    table = DisconnectPlayer(table, *seat, options.random);
    if (ActiveSeats(table) <= 1) return Finish();
    // The tables hand the turn on from the leaver at once and again after the reply's apply.
    if (wasMover) StartTurn(options.settleMs);
    Broadcast(Reply(table, "", false));
}

void WhotScript::Apply(Whot_TableState next) {
    const auto flights = static_cast<std::int64_t>(wire::Flights(table, next).size());
    table = std::move(next);
    if (table.gameFinished) return Finish();
    StartTurn(flights * options.flightMs + options.settleMs);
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

void WhotScript::Broadcast(const protocol::PacketData& reply) { services.Send({}, wire::kState, reply); }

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
    wire::StateReply reply{seatIds, shown, winner, TurnUsedMs(), services.PayoutTransactionId(), dealtAnew};
    reply.table.gameFinished = finished;
    // A market kept in draw order would tell every table the next card.
    reply.table.marketCardList = ShuffleIntoMarket(shown.marketCardList, options.random);
    return wire::WriteState(reply);
}

}  // namespace server::scripts
