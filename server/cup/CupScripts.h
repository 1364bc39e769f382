#pragma once
#include <memory>
#include <string>

#include "server/cup/Cups.h"
#include "server/relay/SessionScript.h"

namespace server::cup {

// The entry session of a cup is its lobby: once every stake is booked and start game has gone
// out, the cup begins.
class CupEntryScript final : public relay::SessionScript {
public:
    CupEntryScript(relay::SessionServices& services, Cups& cups) : services(services), cups(cups) {}
    void OnStart() override { cups.StartCup(services); }

private:
    relay::SessionServices& services;
    Cups& cups;
};

// The session as a group game's script sees it: everything passes through, and a settled end
// also reports the winner to the cup before the script sends its deciding packet.
class CupGameServices final : public relay::SessionServices {
public:
    CupGameServices(relay::SessionServices& session, Cups& cups) : session(session), cups(cups) {}

    const std::string& MatchId() const override { return session.MatchId(); }
    const match::MatchKind& Kind() const override { return session.Kind(); }
    std::int64_t Stake() const override { return session.Stake(); }
    const std::vector<relay::SessionPlayer>& Players() const override { return session.Players(); }
    const relay::SessionPlayer* PlayerOfPeer(relay::PeerId peer) const override { return session.PlayerOfPeer(peer); }
    void Send(const std::vector<relay::PeerId>& targets, std::int32_t opCode, const protocol::PacketData& data) override {
        session.Send(targets, opCode, data);
    }
    bool Settle(const std::vector<std::string>& winnersInPlaceOrder) override;
    void Cancel() override { session.Cancel(); }
    std::string PayoutTransactionId() const override {
        return cupPayout.empty() ? session.PayoutTransactionId() : cupPayout;
    }
    TimerId StartTimer(std::int64_t delayMs, std::function<void()> callback) override {
        return session.StartTimer(delayMs, std::move(callback));
    }
    void CancelTimer(TimerId id) override { session.CancelTimer(id); }

private:
    relay::SessionServices& session;
    Cups& cups;
    std::string cupPayout;
};

// A group game: the game's own script, run on the cup's view of the session.
class CupGameScript final : public relay::SessionScript {
public:
    CupGameScript(relay::SessionServices& session, Cups& cups, const relay::ScriptFactory& gameScript);
    ~CupGameScript() override;

    std::set<std::int32_t> PeerOpcodes() const override { return game->PeerOpcodes(); }
    std::optional<std::int32_t> StateOpcode() const override { return game->StateOpcode(); }
    void OnReady(relay::PeerId peer, const protocol::PacketData& data) override;
    protocol::PacketData StartData() override { return game->StartData(); }
    void OnStart() override;
    void OnPacket(relay::PeerId peer, std::int32_t opCode, const protocol::PacketData& data) override {
        game->OnPacket(peer, opCode, data);
    }
    void OnStateRequest(relay::PeerId peer) override { game->OnStateRequest(peer); }
    void OnPlayerLeft(relay::PeerId peer) override;

private:
    // Kept from the live session, since it may be going away when this script closes.
    std::string matchId;
    std::vector<std::string> absent;  // not (or no longer) in the game
    CupGameServices services;  // outlives the game's script, which holds a reference to it
    Cups& cups;
    std::unique_ptr<relay::SessionScript> game;
};

}  // namespace server::cup
