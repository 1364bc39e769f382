#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "protocol/PacketData.h"
#include "protocol/SessionOpcodes.h"
#include "server/match/ShortCodes.h"

namespace server::relay {

using PeerId = std::uint32_t;

struct SessionPlayer {
    std::string id;
    std::string displayName;
    PeerId peer = 0;
    bool connected = false;
    bool ready = false;
    bool left = false;
};

// What the session core offers a game's script. All calls run on the server's one thread.
class SessionServices {
public:
    virtual ~SessionServices() = default;

    virtual const std::string& MatchId() const = 0;
    virtual const match::MatchKind& Kind() const = 0;
    virtual std::int64_t Stake() const = 0;
    virtual const std::vector<SessionPlayer>& Players() const = 0;
    virtual const SessionPlayer* PlayerOfPeer(PeerId peer) const = 0;

    // Sends from the server peer (sender 0). targets empty: every player of the session.
    virtual void Send(const std::vector<PeerId>& targets, std::int32_t opCode, const protocol::PacketData& data) = 0;

    // Ends the match and pays from the prize rules: the winners in place order (one for most
    // games; Dice's paid places; none for a match without a winner, which refunds every stake).
    // "TRANSACTION" reaches every player whose balance changed before this returns, so the
    // script sends its deciding packet after it. Returns false when the match was already
    // settled or cancelled: nothing is paid again.
    virtual bool Settle(const std::vector<std::string>& winnersInPlaceOrder) = 0;
    // Ends the match with cancel game (102) to everyone and every stake refunded.
    virtual void Cancel() = 0;
    // The ledger transaction of this match's payout once Settle has paid, for the result
    // packets that show it; "" before that or when nothing was paid.
    virtual std::string PayoutTransactionId() const { return ""; }

    // One-shot timers on the server's loop; they die with the session.
    using TimerId = std::uint64_t;
    virtual TimerId StartTimer(std::int64_t delayMs, std::function<void()> callback) = 0;
    virtual void CancelTimer(TimerId id) = 0;
};

// A game's authoritative script: one per session, created when the match is found. The core
// answers ready, heartbeats, exit notices and presence itself; the script gets the rest.
class SessionScript {
public:
    virtual ~SessionScript() = default;

    // Opcodes a client may address to other players; every other opcode reaches only the script.
    // The session layer's own are never relayed: only the server sends 99, 100 and 102, and it
    // answers 101 and 98 in its own voice.
    virtual std::set<std::int32_t> PeerOpcodes() const { return {protocol::opcode::kChat}; }
    // The opcode of the game's state request and reply (50 or 60), if it has one.
    virtual std::optional<std::int32_t> StateOpcode() const { return std::nullopt; }

    // A player's ready packet (Soccer carries the formation in it).
    virtual void OnReady(PeerId, const protocol::PacketData&) {}
    // The data of start game (100); empty for most games.
    virtual protocol::PacketData StartData() { return {}; }
    // Every stake is booked and start game has been sent.
    virtual void OnStart() {}
    // A packet for the server peer after the start (not one the core answered).
    virtual void OnPacket(PeerId, std::int32_t, const protocol::PacketData&) {}
    virtual void OnStateRequest(PeerId) {}
    // The player left (exit notice, reconnect window over, or silence) after the start.
    virtual void OnPlayerLeft(PeerId) {}
};

// A match whose money has just been settled with winners.
struct SettledMatch {
    std::string matchId;
    std::string group;
    std::string game;  // "WHOT", "LUDO", ...
    std::vector<std::string> players;
    std::vector<std::string> winnersInPlaceOrder;
};

using ScriptFactory = std::function<std::unique_ptr<SessionScript>(SessionServices&)>;

}  // namespace server::relay
