/*
 * Joins the relay's game sessions to the cup. Attach replaces the registered factories so that an
 * entry session starts a cup, a group game runs its usual script inside CupGameScript, and other
 * sessions are untouched. The wrapper tells the cup when a game forms, starts, settles and closes,
 * and tracks which players are absent.
 */
#include "server/cup/CupScripts.h"

#include "server/match/OnlinePlay.h"

namespace server::cup {

bool CupGameServices::Settle(const std::vector<std::string>& winnersInPlaceOrder) {
    // The session settles first; if it refuses, the cup hears of no winner. A payout ID returned
    // by the cup then takes precedence in PayoutTransactionId.
    if (!session.Settle(winnersInPlaceOrder)) return false;
    cupPayout = cups.GroupGameEnded(*this, winnersInPlaceOrder.empty() ? kNoPlayer : winnersInPlaceOrder.front());
    return true;
}

CupGameScript::CupGameScript(relay::SessionServices& session, Cups& c, const relay::ScriptFactory& gameScript)
    : matchId(session.MatchId()), services(session, c), cups(c), game(gameScript(services)) {
    // Everyone counts as absent until OnReady removes them.
    for (const relay::SessionPlayer& p : session.Players()) absent.push_back(p.id);
    cups.GroupGameFormed(services);
}

// Reports whoever never became ready or left since, using the copied match ID.
CupGameScript::~CupGameScript() { cups.GroupGameClosed(matchId, absent); }

void CupGameScript::OnReady(relay::PeerId peer, const protocol::PacketData& data) {
    if (const relay::SessionPlayer* p = services.PlayerOfPeer(peer)) std::erase(absent, p->id);
    game->OnReady(peer, data);
}

void CupGameScript::OnPlayerLeft(relay::PeerId peer) {
    if (const relay::SessionPlayer* p = services.PlayerOfPeer(peer)) absent.push_back(p->id);
    game->OnPlayerLeft(peer);
}

void CupGameScript::OnStart() {
    cups.GroupGameStarted(services);
    game->OnStart();
}

void Cups::Attach(match::OnlinePlay& online) {
    online.SetCupGroups(this);
    // The games' own scripts as registered so far; the cup sessions wrap or replace them.
    auto games = std::make_shared<const relay::ScriptRegistry>(online.Scripts());
    for (const char* name : {"SNOOKER", "SOCCER", "DICE", "LUDO"}) {
        std::string game = name;
        online.Scripts().Register(game, [this, games, game](relay::SessionServices& session) -> std::unique_ptr<relay::SessionScript> {
            // Creates from the copied registry: the live one now holds this very factory under the
            // same name and would call it without end.
            relay::ScriptFactory own = [games, game](relay::SessionServices& s) { return games->Create(game, s); };
            if (session.Kind().IsCupEntry()) return std::make_unique<CupEntryScript>(session, *this);
            if (session.Kind().cupGroupGame) return std::make_unique<CupGameScript>(session, *this, own);
            return own(session);
        });
    }
}

}  // namespace server::cup
