// The script against a recording stand-in for the session core: every packet, settlement and
// timer is visible and the clock of the turns is fired by hand.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "protocol/IdList.h"
#include "tests/server/scripts/whot/WhotTable.h"

namespace server::testing::whot {
namespace {

// Calls from the script land here synchronously, so a test can check the result as soon as
// OnPacket or FireTurn returns. The log keeps sends, settlements and cancels in one sequence,
// which the separate lists cannot show.
class FakeSession final : public relay::SessionServices {
public:
    struct Sent {
        // Empty means everyone. A refusal or an answer to a state request names its one receiver,
        // and the tests tell the two apart by this.
        std::vector<relay::PeerId> targets;
        std::int32_t opCode = 0;
        protocol::PacketData data;
    };
    struct Timer {
        std::int64_t delayMs = 0;
        std::function<void()> callback;
    };

    explicit FakeSession(int count) {
        // Peers count from 1, so P0 is peer 1. That keeps 0 free as the "not found" answer of
        // PeerOf.
        for (int i = 0; i < count; ++i)
            players.push_back({"P" + std::to_string(i), "name", static_cast<relay::PeerId>(i + 1), true, true});
    }

    const std::string& MatchId() const override { return matchId; }
    const match::MatchKind& Kind() const override { return kind; }
    std::int64_t Stake() const override { return 100; }
    const std::vector<relay::SessionPlayer>& Players() const override { return players; }
    const relay::SessionPlayer* PlayerOfPeer(relay::PeerId peer) const override {
        // The lower bound matters as much as the upper one: peer 0 would otherwise index one
        // before the first player.
        return peer >= 1 && peer <= players.size() ? &players[peer - 1] : nullptr;
    }
    void Send(const std::vector<relay::PeerId>& targets, std::int32_t opCode, const protocol::PacketData& data) override {
        sent.push_back({targets, opCode, data});
        log.push_back(targets.empty() ? "broadcast" : "reply");
    }
    // Every call is recorded, also a repeated one, so a double payout shows up as a size of 2.
    // Only the first call reports success.
    bool Settle(const std::vector<std::string>& winners) override {
        settlements.push_back(winners);
        log.push_back("settle");
        return settlements.size() == 1;
    }
    // Empty until Settle has been called, so a packet that carries "T-1" must have been built
    // after the settlement.
    std::string PayoutTransactionId() const override { return settlements.empty() ? "" : "T-1"; }
    void Cancel() override { log.push_back("cancel"); }
    TimerId StartTimer(std::int64_t delayMs, std::function<void()> callback) override {
        // Ids start at 1 and are not reused, so cancelling an old timer cannot remove a newer one.
        timers[++nextTimer] = {delayMs, std::move(callback)};
        return nextTimer;
    }
    void CancelTimer(TimerId id) override { timers.erase(id); }

    // The one turn clock that runs.
    Timer& TurnTimer() {
        EXPECT_EQ(timers.size(), 1u);
        return timers.begin()->second;
    }
    void FireTurn() {
        // The callback is copied out and the map cleared before the call, because the callback
        // starts the clock of the next turn. Clearing afterwards would erase that new clock.
        auto callback = TurnTimer().callback;
        timers.clear();
        callback();
    }
    // Needs a packet to have been sent. The reference points into a vector that grows with each
    // Send, so copy the packet if it has to outlive the next call to the script.
    const protocol::PacketData& Last() const { return sent.back().data; }
    relay::PeerId PeerOf(const std::string& id) const {
        for (const auto& p : players)
            if (p.id == id) return p.peer;
        return 0;
    }

    std::string matchId = "match";
    match::MatchKind kind = [] {
        match::MatchKind k;
        k.game = "WHOT";
        k.size = 2;
        return k;
    }();
    std::vector<relay::SessionPlayer> players;
    std::vector<Sent> sent;
    std::vector<std::string> log;
    std::vector<std::vector<std::string>> settlements;
    std::map<TimerId, Timer> timers;
    TimerId nextTimer = 0;
};

// Declared before the script in each test, so the engine is destroyed after the script that was
// built from its options.
struct Seeded {
    explicit Seeded(unsigned seed) : engine(seed) {}
    scripts::WhotScriptOptions Options() { return {20000, 500, 1000, MakeRandomIndex(engine)}; }
    std::mt19937 engine;
};

// Every player makes the first legal move it sees until the game is over.
void PlayOut(FakeSession& session, WhotScript& script) {
    // The limit ends a game that never finishes, and the assertion after the loop then reports it.
    for (int moves = 0; moves < 5000 && !Over(session.Last()); ++moves) {
        const std::string mover = Mover(session.Last());
        const Move move = FirstLegalMove(session.Last(), mover);
        const std::size_t before = session.sent.size();
        script.OnPacket(session.PeerOf(mover), move.opCode, move.data);
        // A legal move yields exactly one packet and it goes to everyone. A packet with a target
        // would be the refusal sent back to the mover.
        ASSERT_EQ(session.sent.size(), before + 1);
        ASSERT_TRUE(session.sent.back().targets.empty()) << "a legal move was refused";
    }
    ASSERT_TRUE(Over(session.Last()));
}

TEST(WhotScript, EveryEndPaysOnceBeforeTheDecidingPacketAndATiedCountGoesToThePlayOff) {
    int ties = 0, clear = 0;
    // Ties are rare enough to be searched for: seeds run until two tied and two clear endings have
    // been seen. Odd seeds play with two players, even ones with four.
    for (unsigned seed = 1; seed <= 3000 && (ties < 2 || clear < 2); ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        FakeSession session(seed % 2 ? 2 : 4);
        Seeded random(seed);
        WhotScript script(session, random.Options());
        script.OnStart();
        PlayOut(session, script);
        // ASSERT inside PlayOut leaves only PlayOut, so the failure has to be passed on here.
        if (::testing::Test::HasFatalFailure()) return;
        // The money moves first, once, and nothing decides the game before it.
        ASSERT_EQ(session.settlements.size(), 1u);
        // The last log entry is the broadcast that ends the game, so the settlement must be the
        // one just before it.
        ASSERT_EQ(session.log.size() >= 2 ? session.log[session.log.size() - 2] : "", "settle");
        EXPECT_TRUE(session.timers.empty());
        const protocol::PacketData final = session.Last();
        const std::string winner = session.settlements[0].at(0);
        EXPECT_EQ(final.GetInt(103), 0);
        EXPECT_EQ(final.GetString(101), "T-1");  // the payout, booked before this packet
        if (!final.GetString(1)->empty()) {
            ++clear;
            EXPECT_EQ(final.GetString(1), winner);
            EXPECT_EQ(Lowest(final), std::vector<std::string>{winner});
            continue;
        }
        ++ties;
        // On a tie the packet names no winner, yet the settlement has already paid one of the tied
        // players. The play-off below must come out for that same player.
        const std::vector<std::string> tied = Lowest(final);
        ASSERT_GE(tied.size(), 2u);
        EXPECT_NE(std::find(tied.begin(), tied.end(), winner), tied.end());
        // The table asks again and gets the play-off: the same single winner for every count.
        script.OnStateRequest(1);
        const protocol::PacketData playOff = session.Last();
        EXPECT_EQ(session.sent.back().targets, std::vector<relay::PeerId>{1});
        EXPECT_EQ(playOff.GetInt(102), 1);
        EXPECT_EQ(playOff.GetInt(103), 1);
        EXPECT_EQ(playOff.GetString(1), winner);
        EXPECT_EQ(Lowest(playOff), std::vector<std::string>{winner});
        // Players in the tie now show a single play-off card, the others keep the hand they ended
        // with.
        for (const Hand& hand : Hands(playOff)) {
            if (std::find(tied.begin(), tied.end(), hand.id) != tied.end()) EXPECT_EQ(hand.cards.size(), 1u);
            else EXPECT_EQ(hand.cards, HandOf(final, hand.id));
        }
        EXPECT_EQ(session.settlements.size(), 1u);
    }
    // Without these the loop could run out of seeds with one of the two branches hardly tested.
    EXPECT_GE(ties, 2);
    EXPECT_GE(clear, 2);
}

TEST(WhotScript, ARunOutTurnPicksAndTheNextTurnStartsOnceTheTablesHaveFlownTheCard) {
    FakeSession session(2);
    Seeded random(7);
    WhotScript script(session, random.Options());
    script.OnStart();
    // The first deal is laid out without flights: its turn starts at once.
    EXPECT_EQ(session.TurnTimer().delayMs, 20000);
    const protocol::PacketData first = session.Last();
    const std::string mover = Mover(first);
    // Stands for a mover who lets the whole turn pass: the script picks for them, so the hand goes
    // from 5 to 6 and the market loses one card.
    session.FireTurn();
    const protocol::PacketData next = session.Last();
    EXPECT_NE(Mover(next), mover);
    EXPECT_EQ(HandOf(next, mover)->size(), 6u);
    EXPECT_EQ(Cards(next, 6).size(), Cards(first, 6).size() - 1);
    EXPECT_EQ(next.GetInt(3), 0);  // the new turn has not begun on any table yet
    // 21500 ms: the two waits of 500 and 1000 come on top of the turn, so the next player does not
    // lose thinking time to them.
    EXPECT_EQ(session.TurnTimer().delayMs, 500 + 1000 + 20000);
}

TEST(WhotScript, ALeaverIsOutOfTheRepliesTheTurnMovesOnAndTheLastOneStandingWins) {
    FakeSession session(4);
    Seeded random(11);
    WhotScript script(session, random.Options());
    script.OnStart();
    const std::vector<std::string> order = protocol::SplitIds(*session.Last().GetString(105));
    ASSERT_EQ(order.size(), 4u);
    ASSERT_EQ(Mover(session.Last()), order[0]);
    // The mover leaves, so the turn goes to the next seat in the order. No card is picked, so the
    // new clock has only the 1000 ms wait: 21000 in all.
    script.OnPlayerLeft(session.PeerOf(order[0]));
    protocol::PacketData reply = session.Last();
    EXPECT_EQ(reply.GetInt(100), 3);
    EXPECT_FALSE(HandOf(reply, order[0]));
    EXPECT_EQ(Mover(reply), order[1]);
    EXPECT_EQ(reply.GetInt(102), 0);
    EXPECT_EQ(session.TurnTimer().delayMs, 1000 + 20000);
    // A leaver who is not the mover leaves the running clock alone.
    script.OnPlayerLeft(session.PeerOf(order[2]));
    EXPECT_EQ(session.TurnTimer().delayMs, 1000 + 20000);
    EXPECT_EQ(Mover(session.Last()), order[1]);
    EXPECT_TRUE(session.settlements.empty());
    // Seats 0 and 2 are already gone, so this leaves order[3] alone and ends the game with a
    // settlement.
    script.OnPlayerLeft(session.PeerOf(order[1]));
    reply = session.Last();
    EXPECT_EQ(reply.GetInt(102), 1);
    EXPECT_EQ(reply.GetString(1), order[3]);
    EXPECT_EQ(reply.GetInt(100), 1);
    EXPECT_EQ(session.settlements, std::vector<std::vector<std::string>>{{order[3]}});
    EXPECT_TRUE(session.timers.empty());
    // Late intents of anyone change nothing once it is over.
    const std::size_t sent = session.sent.size();
    // Not even a refusal is sent, although the pick comes from the winner.
    script.OnPacket(session.PeerOf(order[3]), wire::kPick, {});
    EXPECT_EQ(session.sent.size(), sent);
}

}  // namespace
}  // namespace server::testing::whot
