#include "server/scripts/LudoScript.h"

#include <algorithm>

#include "match/rules/PrizeRules.h"
#include "server/common/Random.h"

namespace server::scripts {
namespace {

using protocol::PacketData;

template <class Items, class Text>
std::string Joined(const Items& items, Text text) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : "/") + text(item);
    return out;
}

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
        case kRoll: return OnRoll(seat, data);
        case kMove: return OnMove(seat, data);
        case kNextPlayer: return OnTurnOver(seat, data);
        default: return;  // chat goes player to player; resting places follow from the rules
    }
}

void LudoScript::OnRoll(int seat, const PacketData& data) {
    // A device whose clock ran out asks for the automatic roll, which never shows a 6.
    const int maxFace = data.GetInt(1) == 1 ? LUDO::kAutoRollMaxFace : LUDO::kDieFaces;
    Play(seat, LUDO::Intent::RollDice(), maxFace);
}

void LudoScript::OnMove(int seat, const PacketData& data) {
    const auto id = data.GetString(1);
    const auto seed = data.GetInt(2);
    const auto from = data.GetInt(3);
    const auto steps = data.GetInt(4);
    if (!id || !seed || !from || !steps || *id != IdOf(seat)) return;
    Play(seat, LUDO::Intent::MoveSeed(*seed, *steps, *from));
}

void LudoScript::OnTurnOver(int seat, const PacketData& data) {
    const auto id = data.GetString(1);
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
        services.Send({}, kRoll,
                      PacketData()
                          .SetString(1, IdOf(game.currentPlayerIndex))
                          .SetInt(2, step.roll->first)
                          .SetInt(3, step.roll->second));
        return;
    }
    if (step.move) {
        const LUDO::MoveEvent& move = *step.move;
        const bool won = game.phase == LUDO::TurnPhase::Finished;
        // The balances reach the players before the move that decides the game.
        if (won) services.Settle({IdOf(game.winner)});
        services.Send({}, kMove,
                      PacketData()
                          .SetString(1, IdOf(move.seed.playerIndex))
                          .SetInt(2, move.seed.index)
                          .SetInt(3, move.from)
                          .SetInt(4, move.steps));
        if (won) Finish();
        return;
    }
    NewTurn();
    NameCurrentPlayer();
}

void LudoScript::Finish() {
    StopTimer();
    services.Send({}, kWinner, PacketData().SetString(1, IdOf(game.winner)));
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
    services.Send({}, kNextPlayer, PacketData().SetString(1, IdOf(game.currentPlayerIndex)));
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

void LudoScript::OnStateRequest(relay::PeerId peer) { services.Send({peer}, kState, Snapshot()); }

PacketData LudoScript::Snapshot() const {
    const auto& players = services.Players();
    const bool over = game.phase == LUDO::TurnPhase::Finished;
    const bool turnShown = started && !over;
    PacketData data;
    data.SetString(1, over ? IdOf(game.winner) : "");
    data.SetString(2, turnShown ? IdOf(game.currentPlayerIndex) : "");
    const auto used = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - turnStart);
    data.SetInt(3, turnShown ? static_cast<std::int32_t>(std::min<std::int64_t>(used.count(), INT32_MAX)) : 0);
    data.SetInt(4, turnShown && game.phase == LUDO::TurnPhase::WaitingForRoll ? 1 : 0);
    // The payout's transaction ID reaches each player in its "TRANSACTION" message.
    data.SetString(5, services.PayoutTransactionId());
    data.SetString(6, Joined(players, [](const relay::SessionPlayer& p) { return p.id; }));
    data.SetString(7, turnShown ? Joined(game.Steps_List, [](int v) { return std::to_string(v); }) : "");
    for (std::size_t i = 0; i < players.size(); ++i) {
        PacketData seat;
        seat.SetString(1, players[i].id);
        const bool inGame = i < game.players.size() ? game.players[i].inGame : !players[i].left;
        seat.SetInt(2, inGame ? 1 : 0);
        for (int s = 0; s < LUDO::kSeedsPerPlayer; ++s) {
            const int position = i < game.players.size() ? game.players[i].seeds[static_cast<std::size_t>(s)].currentPosition
                                                         : LUDO::kYardPosition;
            seat.SetInt(static_cast<std::uint32_t>(10 + s), position);
        }
        data.SetData(static_cast<std::uint32_t>(100 + i), std::move(seat));
    }
    return data;
}

}  // namespace server::scripts
