#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/asio.hpp>

#include "protocol/Realtime.h"
#include "server/match/Matchmaker.h"
#include "server/match/PlaySettings.h"
#include "server/money/MatchMoney.h"
#include "server/net/PlayerPush.h"
#include "server/relay/RelayConnection.h"
#include "server/relay/SessionScript.h"

namespace server::relay {

// The session core every game's script builds on: ready, then start game with every stake
// booked or cancel game for everyone (also when not all are ready in time); presence echoes;
// online players and player left; leavers (exit notice, a reconnect window run out, or silence);
// routing of client packets by target list and the script's table of peer opcodes; settlement
// through the match's money.
class Session final : public SessionServices, public std::enable_shared_from_this<Session> {
public:
    struct Deps {
        boost::asio::io_context& io;
        money::MatchMoney& money;
        net::PlayerPush& push;
        const match::PlaySettings& settings;
        std::function<void(const std::string& matchId)> onEnded;  // after the linger time
        // After a settlement that paid: what services outside the relay count (season scores).
        std::function<void(const SettledMatch&)> onSettled;
        // Runs work on the server's loop, where the money and the API links live, and returns
        // once it has run; empty when the session runs on that loop itself.
        std::function<void(const std::function<void()>&)> onMain;
    };

    Session(Deps deps, std::string matchId, const match::FoundMatch& found);
    void SetScript(std::unique_ptr<SessionScript> script);
    // Starts the ready time-out.
    void Begin();

    // The relay's side. Attach returns a refusal reason, or "" when the connection is bound.
    std::string Attach(PeerId peer, const std::shared_ptr<RelayConnection>& connection);
    void Detach(PeerId peer, const RelayConnection* connection);
    void OnClientPacket(PeerId peer, protocol::RtSend send);

    bool Running() const { return state == State::Running; }
    bool Ended() const { return state == State::Ended; }

    // SessionServices
    const std::string& MatchId() const override { return matchId; }
    const match::MatchKind& Kind() const override { return kind; }
    std::int64_t Stake() const override { return stake; }
    const std::vector<SessionPlayer>& Players() const override { return players; }
    const SessionPlayer* PlayerOfPeer(PeerId peer) const override;
    void Send(const std::vector<PeerId>& targets, std::int32_t opCode, const protocol::PacketData& data) override;
    bool Settle(const std::vector<std::string>& winnersInPlaceOrder) override;
    std::string PayoutTransactionId() const override { return payoutTransactionId; }
    void Cancel() override;
    TimerId StartTimer(std::int64_t delayMs, std::function<void()> callback) override;
    void CancelTimer(TimerId id) override;

private:
    enum class State { Waiting, Running, Ended };
    using SteadyTime = std::chrono::steady_clock::time_point;

    SessionPlayer* Player(PeerId peer);
    void Deliver(const std::vector<PeerId>& peers, PeerId sender, std::int32_t opCode, const protocol::PacketData& data);
    void ToCore(PeerId peer, std::int32_t opCode, const protocol::PacketData& data);
    void OnReady(PeerId peer, const protocol::PacketData& data);
    void Echo(PeerId peer);
    void Start();
    void PlayerLeft(PeerId peer);
    void SendOnlinePlayers();
    void PushMovements(const std::vector<money::MatchMoney::Movement>& moved);
    void PushGameStatus(const char* status);
    void End();
    void WatchSilence();
    std::vector<PeerId> Present(PeerId except = 0) const;
    // Everything that touches the money, the players' API links or the services outside the
    // relay goes through here, and pushes only from inside it.
    void OnMain(const std::function<void()>& work);

    Deps deps;
    std::string matchId;
    std::string group;
    std::string payoutTransactionId;
    match::MatchKind kind;
    std::int64_t stake = 0;
    std::vector<SessionPlayer> players;
    std::map<PeerId, std::shared_ptr<RelayConnection>> connections;
    std::map<PeerId, SteadyTime> lastHeard;
    std::map<PeerId, TimerId> reconnectTimers;
    std::unique_ptr<SessionScript> script;
    std::set<std::int32_t> peerOpcodes;
    State state = State::Waiting;
    std::map<TimerId, std::unique_ptr<boost::asio::steady_timer>> timers;
    TimerId nextTimer = 1;
    TimerId readyTimer = 0;
};

// What the prize rules pay for a match's winners in place order.
std::vector<money::MatchMoney::Payout> PayoutsFor(const match::MatchKind& kind, std::string_view group, int players,
                                                  std::int64_t stake, const std::vector<std::string>& winners);

// A chat line is cut to this many characters before it is relayed.
inline constexpr std::size_t kMaxChatChars = 200;
std::string CapChars(const std::string& text, std::size_t maxChars);

}  // namespace server::relay
