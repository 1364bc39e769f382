/*
 * Plays the pot game on top of the session services: a claim, or being the last player left, leads
 * to Win, which asks the core to settle and then announces the winner. The stored winner also
 * answers later state requests.
 */
#include "tests/server/support/TestPotScript.h"

namespace server::testing {

void TestPotScript::OnPacket(relay::PeerId peer, std::int32_t opCode, const protocol::PacketData& data) {
    const relay::SessionPlayer* player = services.PlayerOfPeer(peer);
    // Packets from a peer that has no player in the session are dropped.
    if (!player) return;
    if (opCode == kEcho) return services.Send({peer}, kEcho, data);
    // Deliberately not guarded here: the core must keep a second end from paying again.
    if (opCode == kClaim) Win(player->id);
}

void TestPotScript::Win(const std::string& id) {
    // The winner changes only if the core accepts the settlement, so a later claim announces the
    // first winner again.
    if (services.Settle({id})) winner = id;
    services.Send({}, kResult, protocol::PacketData().SetString(1, winner));
}

void TestPotScript::OnStateRequest(relay::PeerId peer) {
    services.Send({peer}, kState, protocol::PacketData().SetString(1, winner));
}

void TestPotScript::OnPlayerLeft(relay::PeerId) {
    // The last player standing takes the pot.
    const relay::SessionPlayer* last = nullptr;
    int remaining = 0;
    for (const auto& p : services.Players())
        if (!p.left) {
            last = &p;
            ++remaining;
        }
    // With three players, the first departure leaves two and nothing happens; the second leaves
    // one, who wins.
    if (remaining == 1) Win(last->id);
}

void RegisterPotScript(relay::ScriptRegistry& registry, const std::vector<std::string>& games) {
    for (const std::string& game : games)
        registry.Register(game, [](relay::SessionServices& services) { return std::make_unique<TestPotScript>(services); });
}

}  // namespace server::testing
