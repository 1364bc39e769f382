#include "server/scripts/LudoScript.h"

#include <algorithm>

#include "match/rules/PrizeRules.h"
#include "server/common/Random.h"

namespace server::scripts {
namespace {

using protocol::PacketData;
namespace wire = LUDO::wire;

}  // namespace

LudoScript::LudoScript(relay::SessionServices& s, Options o) : services(s), options(std::move(o)) {
    if (!options.dice) options.dice = RandomInt;
}

int LudoScript::SeatOfPeer(relay::PeerId peer) const {
    const auto& players = services.Players();
    for (std::size_t i = 0; i < players.size(); ++i)
        if (players[i].peer == peer) return static_cast<int>(i);
    return -1;
}

int LudoScript::SeatOfId(const std::string& id) const {
    const auto& players = services.Players();
    for (std::size_t i = 0; i < players.size(); ++i)
        if (players[i].id == id) return static_cast<int>(i);
    return -1;
}

const std::string& LudoScript::IdOf(int seat) const { return services.Players().at(static_cast<std::size_t>(seat)).id; }

void LudoScript::OnStart() {
    const auto& kind = services.Kind();
    const int count = static_cast<int>(services.Players().size());
    // A cup's entry session only gathers its players; its tables are the group games.
    if (kind.IsCupEntry() || count > LUDO::kPlayersMax) return;
    const int tableOf = kind.cupGroupGame && kind.cup ? prize::CupEntrants(*kind.cup) : count;
    // The session's players in their order are the seat order; the first of them rolls first.
    game = LUDO::NewGame(count, LUDO::SeedsHomeToWin(tableOf), 0);
    started = true;
    // The clients name the first turn from the state reply that lays their table.
    if (Playing()) NewTurn();
}

void LudoScript::OnPacket(relay::PeerId peer, std::int32_t opCode, const PacketData& data) {
    const int seat = SeatOfPeer(peer);
    if (seat < 0 || !Playing()) return;
    switch (opCode) {
        case wire::kRoll: return OnRoll(seat, data);
        case wire::kMove: return OnMove(seat, data);
        case wire::kNextPlayer: return OnTurnOver(seat, data);
        default: return;  // chat goes player to player; resting places follow from the rules
    }
}

void LudoScript::OnRoll(int seat, const PacketData& data) {
    const auto request = wire::ReadRollRequest(data);
    if (!request) return;
    // The automatic roll, which never shows a 6, belongs to a turn whose clock has run out; an
    // earlier request for it gets the ordinary dice, so no device picks the dice it prefers.
    const auto used = std::chrono::steady_clock::now() - turnStart;
    const bool clockOut = used >= std::chrono::milliseconds(options.turnMs);
    Play(seat, LUDO::Intent::RollDice(), request->automatic && clockOut ? LUDO::kAutoRollMaxFace : LUDO::kDieFaces);
}

void LudoScript::OnMove(int seat, const PacketData& data) {
    const auto move = wire::ReadMove(data);
    if (!move || move->playerId != IdOf(seat)) return;
    Play(seat, LUDO::Intent::MoveSeed(move->seed, move->steps, move->from));
}

void LudoScript::OnTurnOver(int seat, const PacketData& data) {
    const auto id = wire::ReadPlayer(data);
    if (!id) return;
    // Every device that learns of a leave during the leaver's turn names the leaver; the turn
    // was passed on when the player left, so these change nothing, whoever sends them.
    const int named = SeatOfId(*id);
    if (named >= 0 && !game.players[static_cast<std::size_t>(named)].inGame) return;
    if (*id != IdOf(seat)) return;
    Play(seat, LUDO::Intent::TurnOver());
}

bool LudoScript::Play(int seat, const LUDO::Intent& intent, int maxFace) {
    if (LUDO::CheckIntent(game, seat, intent) != LUDO::IntentCheck::Legal) return false;
    LUDO::Transition step = LUDO::ApplyIntent(game, intent, options.dice, maxFace);
    game = step.state;
    Announce(step);
    return true;
}

void LudoScript::Announce(const LUDO::Transition& step) {
    if (step.roll) {
        services.Send({}, wire::kRoll, wire::WriteRoll({IdOf(game.currentPlayerIndex), step.roll->first, step.roll->second}));
        return;
    }
    if (step.move) {
        const LUDO::MoveEvent& move = *step.move;
        const bool won = game.phase == LUDO::TurnPhase::Finished;
        // The balances reach the players before the move that decides the game.
        if (won) services.Settle({IdOf(game.winner)});
        services.Send({}, wire::kMove, wire::WriteMove({IdOf(move.seed.playerIndex), move.seed.index, move.from, move.steps}));
        if (won) Finish();
        return;
    }
    NewTurn();
    NameCurrentPlayer();
}

void LudoScript::Finish() {
    StopTimer();
    services.Send({}, wire::kWinner, wire::WritePlayer(IdOf(game.winner)));
    // The tables show their result from the snapshot that names the winner, so it goes to all.
    services.Send({}, wire::kState, Snapshot());
}

void LudoScript::OnPlayerLeft(relay::PeerId peer) {
    const int seat = SeatOfPeer(peer);
    if (seat < 0 || !Playing()) return;
    const bool wasCurrent = seat == game.currentPlayerIndex;
    game = LUDO::RemovePlayer(game, seat);
    if (game.phase == LUDO::TurnPhase::Finished) {
        services.Settle({IdOf(game.winner)});
        return Finish();
    }
    if (wasCurrent) {
        NewTurn();
        NameCurrentPlayer();
    }
}

void LudoScript::NameCurrentPlayer() {
    services.Send({}, wire::kNextPlayer, wire::WritePlayer(IdOf(game.currentPlayerIndex)));
}

void LudoScript::NewTurn() {
    StopTimer();
    turnStart = std::chrono::steady_clock::now();
    timer = services.StartTimer(options.turnMs + options.graceMs, [this] { OnTurnTimeOut(); });
}

void LudoScript::OnTurnTimeOut() {
    timer = 0;
    AutoStep();
}

void LudoScript::AutoStep() {
    timer = 0;
    if (!Playing()) return;
    const LUDO::Intent intent = LUDO::AutomaticIntent(game);
    Play(game.currentPlayerIndex, intent, LUDO::kAutoRollMaxFace);
    // A turn-over has started the next player's clock; anything else leaves more to play.
    if (intent.kind != LUDO::IntentKind::EndTurn && Playing())
        timer = services.StartTimer(options.autoStepMs, [this] { AutoStep(); });
}

void LudoScript::StopTimer() {
    if (timer) services.CancelTimer(timer);
    timer = 0;
}

void LudoScript::OnStateRequest(relay::PeerId peer) { services.Send({peer}, wire::kState, Snapshot()); }

PacketData LudoScript::Snapshot() const {
    const auto& players = services.Players();
    const bool over = game.phase == LUDO::TurnPhase::Finished;
    const bool turnShown = started && !over;
    const auto used = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - turnStart);
    wire::Snapshot snapshot;
    snapshot.winner = over ? IdOf(game.winner) : "";
    snapshot.current = turnShown ? IdOf(game.currentPlayerIndex) : "";
    snapshot.turnUsedMs = turnShown ? static_cast<std::int32_t>(std::min<std::int64_t>(used.count(), INT32_MAX)) : 0;
    snapshot.awaitingRoll = turnShown && game.phase == LUDO::TurnPhase::WaitingForRoll;
    // The payout's transaction ID reaches each player in its "TRANSACTION" message.
    snapshot.transactionId = services.PayoutTransactionId();
    if (turnShown) snapshot.steps = game.Steps_List;
    for (std::size_t i = 0; i < players.size(); ++i) {
        wire::SeatRecord seat{players[i].id, i < game.players.size() ? game.players[i].inGame : !players[i].left, {}};
        for (std::size_t s = 0; s < seat.positions.size(); ++s)
            seat.positions[s] = i < game.players.size() ? game.players[i].seeds[s].currentPosition : LUDO::kYardPosition;
        snapshot.seats.push_back(std::move(seat));
    }
    return wire::WriteSnapshot(snapshot);
}

}  // namespace server::scripts
