/*
 * Carries one match from waiting through running to ended, joining client packets, the game's
 * script, the money and the timers. A packet enters through OnClientPacket and goes to ToCore,
 * which answers it or hands it to the script; Deliver may then pass it to other players. The state
 * only moves forward: Start needs every player ready and the stakes debited, and Settle and Cancel
 * both finish in End. Attach and Detach change the connection map and the players' connected flags
 * together, which the sending code relies on.
 */
#include "server/relay/Session.h"

#include <algorithm>

#include "match/rules/PrizeRules.h"
#include "protocol/IdList.h"

namespace server::relay {
namespace {
constexpr auto kSilenceCheck = std::chrono::seconds(1);

std::int64_t MoneyStake(const match::FoundMatch& found) {
    // A cup's group games move no money: the cup's entry took the stakes and the cup pays.
    return found.kind.cupGroupGame ? 0 : found.stake;
}
}  // namespace

std::string CapChars(const std::string& text, std::size_t maxChars) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so only the others count. With
        // maxChars 2, "aéb" (four bytes) is cut before byte index 3, giving "aé".
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && chars++ == maxChars) return text.substr(0, i);
    }
    return text;
}

std::vector<money::MatchMoney::Payout> PayoutsFor(const match::MatchKind& kind, std::string_view group, int players,
                                                  std::int64_t stake, const std::vector<std::string>& winners) {
    std::vector<int> amounts;
    const int s = static_cast<int>(stake);
    if (kind.cupGroupGame || stake == 0) return {};
    if (kind.cup) {
        auto [first, second] = prize::CupPrizes(*kind.cup, s);
        amounts = {first, second};
    } else if (kind.game == "DICE" && group.empty()) {
        amounts = prize::DicePlaces(players, s);
    } else {
        amounts = {prize::NetPrize(players, s)};
    }
    std::vector<money::MatchMoney::Payout> payouts;
    // A place without a winner is not paid: one winner against two cup prizes yields one payout.
    // Skipping a zero amount leaves later place numbers unchanged.
    for (std::size_t i = 0; i < amounts.size() && i < winners.size(); ++i)
        if (amounts[i] > 0) payouts.push_back({winners[i], static_cast<int>(i + 1), amounts[i]});
    return payouts;
}

Session::Session(Deps d, std::string id, const match::FoundMatch& found)
    : deps(std::move(d)), matchId(std::move(id)), group(found.group), kind(found.kind), stake(MoneyStake(found)) {
    // Peer ids are the seat index plus one: the first player is peer 1, and 0 stays free for the
    // server. Player and PlayerOfPeer index by peer - 1, so the vector must keep its order and
    // size.
    for (std::size_t i = 0; i < found.players.size(); ++i)
        players.push_back({found.players[i].playerId, found.players[i].displayName, static_cast<PeerId>(i + 1)});
}

// The script must not be null. Its opcode table is read once here; without a script the set stays
// empty and no client packet is relayed to another player, chat included.
void Session::SetScript(std::unique_ptr<SessionScript> s) {
    script = std::move(s);
    peerOpcodes = script->PeerOpcodes();
}

// Kept out of the constructor because StartTimer needs weak_from_this, which is empty until a
// shared_ptr owns the session.
void Session::Begin() {
    readyTimer = StartTimer(deps.settings.readyTimeoutMs, [this] {
        readyTimer = 0;
        if (state == State::Waiting) Cancel();
    });
}

SessionPlayer* Session::Player(PeerId peer) {
    return peer >= 1 && peer <= players.size() ? &players[peer - 1] : nullptr;
}

const SessionPlayer* Session::PlayerOfPeer(PeerId peer) const {
    return peer >= 1 && peer <= players.size() ? &players[peer - 1] : nullptr;
}

// Whoever is listed here has an entry in connections, which is why callers index the map without
// checking. The default except of 0 leaves nobody out.
std::vector<PeerId> Session::Present(PeerId except) const {
    std::vector<PeerId> peers;
    for (const SessionPlayer& p : players)
        if (p.connected && !p.left && p.peer != except) peers.push_back(p.peer);
    return peers;
}

std::string Session::Attach(PeerId peer, const std::shared_ptr<RelayConnection>& connection) {
    SessionPlayer* player = Player(peer);
    if (!player) return "unknown player";
    if (state == State::Ended) return "session ended";
    if (player->left) return "player left";
    // The same token dialled again means the old link died without the server noticing (a
    // phone changing networks): the new link takes its place and the old socket is closed.
    std::shared_ptr<RelayConnection> replaced;
    if (auto current = connections.find(peer); current != connections.end()) replaced = current->second;
    // The map must hold the new link before the old one closes: Detach compares pointers, so the
    // old link's close then leaves the new one and the connected flag alone.
    connections[peer] = connection;
    if (replaced && replaced != connection) replaced->Close();
    player->connected = true;
    lastHeard[peer] = std::chrono::steady_clock::now();
    if (auto timer = reconnectTimers.find(peer); timer != reconnectTimers.end()) {
        CancelTimer(timer->second);
        reconnectTimers.erase(timer);
    }
    connection->Send(protocol::RtWelcome{peer});
    for (PeerId other : Present(peer)) {
        connection->Send(protocol::RtPeerConnected{other});
        connections[other]->Send(protocol::RtPeerConnected{peer});
    }
    return "";
}

void Session::Detach(PeerId peer, const RelayConnection* connection) {
    auto it = connections.find(peer);
    SessionPlayer* player = Player(peer);
    if (it == connections.end() || it->second.get() != connection || !player) return;
    connections.erase(it);
    player->connected = false;
    for (PeerId other : Present()) connections[other]->Send(protocol::RtPeerDisconnected{peer});
    if (player->left || state == State::Ended) return;
    // The window also runs before the start, where its end cancels the whole match through
    // PlayerLeft. Attach removes the timer when the player returns in time.
    reconnectTimers[peer] = StartTimer(deps.settings.reconnectWindowMs, [this, peer] {
        reconnectTimers.erase(peer);
        const SessionPlayer* p = Player(peer);
        if (p && !p->connected) PlayerLeft(peer);
    });
}

void Session::Deliver(const std::vector<PeerId>& peers, PeerId sender, std::int32_t opCode,
                      const protocol::PacketData& data) {
    if (peers.empty()) return;
    auto frame = std::make_shared<const std::string>(protocol::EncodeRtFrame(protocol::RtDeliver{opCode, sender, data}));
    for (PeerId peer : peers) {
        auto it = connections.find(peer);
        if (it != connections.end()) it->second->SendFrame(frame);
    }
}

void Session::Send(const std::vector<PeerId>& targets, std::int32_t opCode, const protocol::PacketData& data) {
    // An empty target list means all present players here, unlike in Deliver, where it means
    // nobody; players who are offline miss the packet.
    Deliver(targets.empty() ? Present() : targets, protocol::kServerPeerId, opCode, data);
}

void Session::OnClientPacket(PeerId peer, protocol::RtSend send) {
    SessionPlayer* player = Player(peer);
    if (!player || player->left) return;
    lastHeard[peer] = std::chrono::steady_clock::now();
    if (send.opCode == protocol::opcode::kChat)
        for (std::uint32_t key : {1u, 2u})
            if (auto text = send.data.GetString(key)) send.data.SetString(key, CapChars(*text, kMaxChatChars));
    const bool peerOpcode = peerOpcodes.count(send.opCode) != 0;
    // The script sees what players address to each other as well: a referee judges the shot
    // that the shooter streams to the watcher.
    ToCore(peer, send.opCode, send.data);
    if (!peerOpcode || state == State::Waiting) return;
    std::vector<PeerId> to;
    if (send.targets.empty()) {
        to = Present(peer);
    } else {
        // The server, the sender, unknown peers and repeats are dropped: in a two-player match,
        // peer 1 sending to {0, 1, 2, 2, 9} reaches peer 2 once. If nothing is left, nobody gets
        // the packet.
        for (PeerId target : send.targets)
            if (target != protocol::kServerPeerId && target != peer && Player(target) &&
                std::find(to.begin(), to.end(), target) == to.end())
                to.push_back(target);
    }
    Deliver(to, peer, send.opCode, send.data);
}

void Session::ToCore(PeerId peer, std::int32_t opCode, const protocol::PacketData& data) {
    // The core's own opcodes are taken first, so they work while waiting and never reach the
    // script's OnPacket.
    switch (opCode) {
        case protocol::opcode::kReady: return OnReady(peer, data);
        case protocol::opcode::kOnlineStatus: return Echo(peer);
        case protocol::opcode::kPlayerLeft: return PlayerLeft(peer);
        default: break;
    }
    if (state == State::Waiting || !script) return;
    if (script->StateOpcode() == opCode) script->OnStateRequest(peer);
    else script->OnPacket(peer, opCode, data);
}

void Session::Echo(PeerId peer) {
    // Every player hears of every heartbeat, the sender included: that is how a client knows
    // its own link to the session is alive.
    Deliver(Present(), protocol::kServerPeerId, protocol::opcode::kOnlineStatus,
            protocol::PacketData().SetString(3, Player(peer)->id));
}

void Session::OnReady(PeerId peer, const protocol::PacketData& data) {
    if (state != State::Waiting) return;
    SessionPlayer* player = Player(peer);
    player->ready = true;
    // The script sees the ready data before Start asks it for StartData. A repeated ready before
    // the start reaches it again.
    if (script) script->OnReady(peer, data);
    if (std::all_of(players.begin(), players.end(), [](const SessionPlayer& p) { return p.ready; })) Start();
}

// The work must have finished on return: callers pass lambdas that capture their locals by
// reference and read the results right after.
void Session::OnMain(const std::function<void()>& work) {
    if (deps.onMain) deps.onMain(work);
    else work();
}

void Session::PushMovements(const std::vector<money::MatchMoney::Movement>& moved) {
    for (const auto& m : moved) deps.push.PushScriptMessage(m.playerId, money::TransactionRecord(m));
}

void Session::PushGameStatus(const char* status) {
    // A seat without a live relay link misses the packets of the change; its API session tells
    // the app to ask for the state (or the result) of this match when it is back.
    for (const SessionPlayer& p : players)
        if (!p.connected)
            deps.push.PushScriptMessage(p.id, protocol::Json{{"GAME_STATUS", status}, {"GAME_NAME", kind.game},
                                                             {"GameID", matchId}});
}

void Session::Start() {
    if (readyTimer) CancelTimer(readyTimer);
    readyTimer = 0;
    bool started = false;
    OnMain([&] {
        auto outcome = deps.money.DebitStakes(matchId);
        started = outcome.started;
        if (started) PushMovements(outcome.moved);
    });
    if (!started) return Cancel();
    // Set before any packet or script call, because Settle refuses every state but Running and a
    // script may settle from OnStart.
    state = State::Running;
    Send({}, protocol::opcode::kStartGame, script ? script->StartData() : protocol::PacketData());
    SendOnlinePlayers();
    WatchSilence();
    if (script) script->OnStart();
}

// Each pass arms the next until one finds the session no longer running. With a window of 30,000
// ms, a player last heard 31 seconds ago is dropped. Players without a link are skipped, since
// their reconnect timer decides.
void Session::WatchSilence() {
    StartTimer(std::chrono::duration_cast<std::chrono::milliseconds>(kSilenceCheck).count(), [this] {
        if (state != State::Running) return;
        const auto limit = std::chrono::steady_clock::now() - std::chrono::milliseconds(deps.settings.reconnectWindowMs);
        for (const SessionPlayer& p : std::vector<SessionPlayer>(players))
            if (p.connected && !p.left && lastHeard[p.peer] < limit) PlayerLeft(p.peer);
        WatchSilence();
    });
}

void Session::SendOnlinePlayers() {
    std::vector<std::string> online;
    for (const SessionPlayer& p : players)
        if (!p.left) online.push_back(p.id);
    Send({}, protocol::opcode::kOnlinePlayers, protocol::PacketData().SetString(1, protocol::JoinIds(online)));
}

void Session::PlayerLeft(PeerId peer) {
    SessionPlayer* player = Player(peer);
    if (!player || player->left) return;
    if (state == State::Waiting) {
        // A match cannot start without every player: cancel now rather than at the time-out.
        player->left = true;
        return Cancel();
    }
    // Set before the sends and the script call: the leaver is no longer Present, and a second
    // report of the same exit returns at the top.
    player->left = true;
    if (state == State::Ended) return;
    // Ludo reads the ID at key 1, the other games at key 2.
    Send({}, protocol::opcode::kPlayerLeft, protocol::PacketData().SetString(1, player->id).SetString(2, player->id));
    SendOnlinePlayers();
    OnMain([&] { PushGameStatus("PLAYER_LEFT"); });
    if (script) script->OnPlayerLeft(peer);
    // Checked afresh, as the script may have settled or cancelled the match in OnPlayerLeft.
    if (state == State::Running &&
        std::all_of(players.begin(), players.end(), [](const SessionPlayer& p) { return p.left; }))
        Cancel();  // nobody is left to finish the match: every stake goes back
}

bool Session::Settle(const std::vector<std::string>& winners) {
    if (state != State::Running) return false;
    bool settled = true;
    OnMain([&] {
        std::vector<money::MatchMoney::Movement> moved;
        if (winners.empty()) {
            // Without winners this is a refund: settled stays true, the payout id stays empty and
            // onSettled is not called.
            moved = deps.money.Cancel(matchId);
        } else {
            auto outcome = deps.money.Settle(matchId, PayoutsFor(kind, group, static_cast<int>(players.size()), stake, winners));
            settled = outcome.settled;
            // Leaves only the lambda; the flag carries the refusal out, with nothing pushed and
            // End not called.
            if (!settled) return;
            moved = std::move(outcome.moved);
            if (!moved.empty()) payoutTransactionId = moved.front().transactionId;
            if (deps.onSettled) {
                SettledMatch result{matchId, group, kind.game, {}, winners};
                for (const SessionPlayer& p : players) result.players.push_back(p.id);
                deps.onSettled(result);
            }
        }
        PushMovements(moved);
        PushGameStatus(winners.empty() ? "CANCELLED" : "SETTLED");
    });
    if (!settled) return false;
    End();
    return true;
}

void Session::Cancel() {
    if (state == State::Ended) return;
    OnMain([&] {
        PushMovements(deps.money.Cancel(matchId));
        if (state == State::Running) PushGameStatus("CANCELLED");
    });
    Deliver(Present(), protocol::kServerPeerId, protocol::opcode::kCancelGame, {});
    End();
}

void Session::End() {
    state = State::Ended;
    if (readyTimer) CancelTimer(readyTimer);
    readyTimer = 0;
    StartTimer(deps.settings.sessionLingerMs, [this] {
        if (deps.onEnded) deps.onEnded(matchId);
    });
}

Session::TimerId Session::StartTimer(std::int64_t delayMs, std::function<void()> callback) {
    TimerId id = nextTimer++;
    auto timer = std::make_unique<boost::asio::steady_timer>(deps.io, std::chrono::milliseconds(delayMs));
    // Holding the session weakly lets it be destroyed with timers pending; the lock then keeps it
    // alive until the callback returns, even if onEnded drops the owner's reference.
    timer->async_wait([weak = weak_from_this(), id, callback = std::move(callback)](const boost::system::error_code& error) {
        auto self = weak.lock();
        if (error || !self) return;
        self->timers.erase(id);
        callback();
    });
    timers[id] = std::move(timer);
    return id;
}

// Destroying the timer cancels its pending wait, whose handler then gets an error and returns.
// Unknown ids are ignored.
void Session::CancelTimer(TimerId id) { timers.erase(id); }

}  // namespace server::relay
