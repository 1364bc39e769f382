// Whot through the real server on loopback: matched players, the relay and the client library.
#include <random>

#include "match/rules/PrizeRules.h"
#include "tests/server/online/OnlineFixture.h"
#include "tests/server/scripts/whot/WhotTable.h"

namespace server::testing::whot {
namespace {

// Runs the registered script inside a real session and judges it by the packets the two clients
// collected. Everything arrives asynchronously, so a test notes how many states a player has,
// sends something, waits with Until for the count to grow and reads the packet only then.
class WhotOnlineTest : public OnlineFixture {
protected:
    std::vector<std::string> PotGames() const override { return {}; }

    // The server's own script, on a seeded source so that every run deals the same cards.
    void UseScript(std::int64_t turnMs) {
        // The factory runs for a session later than this call, so it captures turnMs by value and
        // reaches the engine through the fixture, which lives as long as the test. The two zeros
        // remove the waits that WhotScriptTest sets to 500 and 1000 ms, so the clock of a turn is
        // turnMs alone.
        server->Online().Scripts().Register("WHOT", [this, turnMs](relay::SessionServices& services) {
            return std::make_unique<WhotScript>(services,
                                                scripts::WhotScriptOptions{turnMs, 0, 0, MakeRandomIndex(engine)});
        });
    }

    // The script has to be registered before the session starts. The checks are EXPECT because
    // ASSERT needs a function that returns void. On return both players have had their first
    // state, which LastState relies on.
    std::vector<OnlinePlayer*> Started(std::int64_t turnMs = 5000) {
        UseScript(turnMs);
        auto group = Matched(2, "WHOT_2", 100);
        EXPECT_TRUE(StartSession(group));
        EXPECT_TRUE(Until([&] { return States(*group[0]) == 1 && States(*group[1]) == 1; }));
        return group;
    }

    static std::size_t States(const OnlinePlayer& p) { return p.PacketsOf(wire::kState).size(); }
    // Needs at least one state to have arrived, since back() on an empty list is undefined. The
    // packet is returned by value, so a test can keep it as the "before" picture while later
    // states come in.
    static protocol::PacketData LastState(const OnlinePlayer& p) { return p.PacketsOf(wire::kState).back().data; }
    // Peer 0 is the server side: the states carry the same id as their sender.
    static void SendMove(OnlinePlayer& p, const Move& move) { p.rt->Send(move.opCode, move.data, {0}); }

    // Works for a pair only. If group[1] is to move, asking for the mover compares false with true
    // and gives group[1], and asking for the other compares false with false and gives group[0].
    // The answer is as fresh as group[0]'s last state, so call it again after a turn has passed.
    OnlinePlayer& ByMover(const std::vector<OnlinePlayer*>& group, bool mover) {
        const std::string id = Mover(LastState(*group[0]));
        return *(((group[0]->id == id) == mover) ? group[0] : group[1]);
    }

    // The intent test needs a deal where the mover holds both a card that does not match and an
    // ordinary one that does. Another seed may deal neither, and its two ASSERT_NE checks would
    // then stop the test.
    std::mt19937 engine{2};
};

TEST_F(WhotOnlineTest, TheFirstStateReachesBothWithTheirHandsAndTheMarketOrderIsNeverTheSame) {
    auto group = Started();
    for (auto* p : group) {
        const protocol::PacketData state = LastState(*p);
        EXPECT_EQ(p->PacketsOf(wire::kState)[0].sender, 0u);
        const std::string order = *state.GetString(105);
        EXPECT_TRUE(order == group[0]->id + "/" + group[1]->id || order == group[1]->id + "/" + group[0]->id) << order;
        // The seat order starts with the player who moves first.
        EXPECT_EQ(Mover(state), order.substr(0, order.find('/')));
        EXPECT_EQ(state.GetInt(100), 2);
        for (auto* q : group) EXPECT_EQ(HandOf(state, q->id).value_or(Whot_CardList{}).size(), 5u);
        // Two hands of five and the one open card leave 53 - 10 - 1 = 42 in the market.
        EXPECT_EQ(Cards(state, 6).size(), 53u - 10u - 1u);
        ASSERT_EQ(Cards(state, 7).size(), 1u);
        EXPECT_EQ(state.GetString(4), CardText(Cards(state, 7)[0]));
        EXPECT_EQ(state.GetString(5), "6/0");
        EXPECT_EQ(state.GetString(1), "");
        EXPECT_EQ(state.GetInt(102), 0);
    }
    // Two answers to state requests: the same market, each time in another order.
    auto& a = *group[0];
    a.rt->Send(wire::kState, {}, {0});
    a.rt->Send(wire::kState, {}, {0});
    ASSERT_TRUE(Until([&] { return States(a) == 3; }));
    // Index 0 is the state from the start of the game, so the two answers are at 1 and 2. Sorted
    // texts compare which cards are there, the raw lists compare their order.
    const auto replies = a.PacketsOf(wire::kState);
    EXPECT_EQ(Sorted(Cards(replies[1].data, 6)), Sorted(Cards(replies[2].data, 6)));
    EXPECT_NE(Cards(replies[1].data, 6), Cards(replies[2].data, 6));
    EXPECT_EQ(States(*group[1]), 1u);  // a state request is answered to its sender alone
}

TEST_F(WhotOnlineTest, AnIllegalIntentChangesNothingAndALegalPlayPassesTheTurn) {
    auto group = Started();
    OnlinePlayer& mover = ByMover(group, true);
    OnlinePlayer& other = ByMover(group, false);
    const protocol::PacketData before = LastState(mover);
    // Built once from the first state and used for the whole test, which holds because the refused
    // intents leave the open card and the special as they were.
    const Whot_TableState probe = Probe(before);
    const Whot_CardList hand = *HandOf(before, mover.id);
    const Whot_CardList otherHand = *HandOf(before, other.id);
    auto unmatched = std::find_if(hand.begin(), hand.end(), [&](const auto& c) { return !CardMatches(probe, c); });
    ASSERT_NE(unmatched, hand.end()) << "the seeded deal gives the mover a card that does not match";
    auto play = [](const std::string& text) { return Move{wire::kPlay, protocol::PacketData().SetString(1, text)}; };
    struct Case {
        const char* what;
        OnlinePlayer* sender;
        Move move;
    };
    // Each case breaks one rule. The same card of the other player is sent twice: by its owner it
    // fails on the turn, by the mover it fails on the hand. An empty Move is a pick, the default
    // of its opCode.
    const Case cases[] = {
        {"a pick out of turn", &other, Move{}},
        {"a card out of turn", &other, play(CardText(otherHand[0]))},
        {"a card not in the hand", &mover, play(CardText(otherHand[0]))},
        {"a card that does not match", &mover, play(CardText(*unmatched))},
        {"a shape nobody awaits", &mover, Move{wire::kShape, protocol::PacketData().SetInt(1, 2)}},
        {"unreadable card text", &mover, play("2-99")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OnlinePlayer& bystander = c.sender == &mover ? other : mover;
        // Counts are taken anew for each case because refusals add up: two cases bring the other
        // player from 1 state to 3, four bring the mover from 1 to 5.
        const std::size_t seen = States(bystander);
        const std::size_t own = States(*c.sender);
        SendMove(*c.sender, c.move);
        // Only the sender hears back, with the table as it was.
        ASSERT_TRUE(Until([&] { return States(*c.sender) == own + 1; }));
        const protocol::PacketData reply = LastState(*c.sender);
        EXPECT_EQ(States(bystander), seen);
        EXPECT_EQ(Mover(reply), mover.id);
        EXPECT_EQ(HandOf(reply, mover.id), hand);
        EXPECT_EQ(HandOf(reply, other.id), otherHand);
        EXPECT_EQ(Sorted(Cards(reply, 6)), Sorted(Cards(before, 6)));
        EXPECT_EQ(reply.GetString(4), before.GetString(4));
    }
    // An ordinary matching card: the other player moves next.
    auto ordinary = std::find_if(hand.begin(), hand.end(), [&](const Whot_CardInfo& c) {
        const int n = c.GetNumber();
        return CardMatches(probe, c) && n != 1 && n != 2 && n != 8 && n != 14 && !c.IsWhot();
    });
    ASSERT_NE(ordinary, hand.end()) << "the seeded deal gives the mover an ordinary matching card";
    const std::size_t seen = States(other);
    SendMove(mover, play(CardText(*ordinary)));
    // The two clients receive the same broadcast separately, so both have to be waited for.
    ASSERT_TRUE(Until([&] { return States(other) == seen + 1 && Mover(LastState(mover)) == other.id; }));
    const protocol::PacketData after = LastState(other);
    EXPECT_EQ(Mover(after), other.id);
    EXPECT_EQ(after.GetString(4), CardText(*ordinary));
    EXPECT_EQ(HandOf(after, mover.id)->size(), 4u);
    EXPECT_EQ(Cards(after, 7).size(), 2u);
}

TEST_F(WhotOnlineTest, AMoverWhoDoesNothingPicksWhenTheTurnRunsOut) {
    auto group = Started(150);
    const protocol::PacketData first = LastState(*group[0]);
    const std::string slow = Mover(first);
    // The 150 ms clock keeps running while the test looks, so a third state may already be there.
    // Hence "at least two" here and index 1 below instead of the last state.
    ASSERT_TRUE(Until([&] { return States(*group[0]) >= 2 && States(*group[1]) >= 2; }));
    const protocol::PacketData next = group[0]->PacketsOf(wire::kState)[1].data;
    EXPECT_NE(Mover(next), slow);
    EXPECT_EQ(HandOf(next, slow)->size(), 6u);
    EXPECT_EQ(Cards(next, 6).size(), Cards(first, 6).size() - 1);
    EXPECT_EQ(next.GetInt(102), 0);
}

TEST_F(WhotOnlineTest, AFullGamePlayedToItsEndPaysTheWinnerOnce) {
    auto group = Started();
    // Until calls the lambda again and again, and this index per player makes sure a state is
    // answered once. It starts at 0, so the state received in Started triggers the opening move.
    std::map<OnlinePlayer*, std::size_t> handled;
    std::optional<protocol::PacketData> final;
    int moves = 0;
    ASSERT_TRUE(Until(
        [&] {
            for (auto* p : group) {
                const auto states = p->PacketsOf(wire::kState);
                for (std::size_t& i = handled[p]; i < states.size(); ++i) {
                    const protocol::PacketData& state = states[i].data;
                    // Both players see each broadcast, but only the one it names as mover answers.
                    // After 2999 moves no more are sent, so a game that never ends runs into the
                    // 20 second limit and fails.
                    if (Over(state)) final = state;
                    else if (Mover(state) == p->id && ++moves < 3000) SendMove(*p, FirstLegalMove(state, p->id));
                }
            }
            return final.has_value();
        },
        std::chrono::seconds(20)));
    std::string winner = *final->GetString(1);
    if (winner.empty()) {
        // A tied count: the table asks again and the play-off names the winner.
        group[0]->rt->Send(wire::kState, {}, {0});
        ASSERT_TRUE(Until([&] { return LastState(*group[0]).GetInt(103) == 1; }));
        winner = *LastState(*group[0]).GetString(1);
    }
    ASSERT_TRUE(winner == group[0]->id || winner == group[1]->id) << winner;
    for (auto* p : group) {
        const bool won = p->id == winner;
        // The stake, then the payout for the winner.
        ASSERT_TRUE(Until([&] { return p->transactions.size() == (won ? 2u : 1u); }));
        // From 1000 the stake of 100 leaves the loser with 900, and the winner gets the net prize
        // of a two-player match on top.
        EXPECT_EQ(Balances(*p).coins + Balances(*p).cash, 1000 - 100 + (won ? prize::NetPrize(2, 100) : 0));
    }
    EXPECT_EQ(server->Online().Money().State(MatchIdOf(*group[0])), "SETTLED");
    // Leaves time for a second payout to arrive before the counts are checked again.
    PollFor(std::chrono::milliseconds(50));
    for (auto* p : group) EXPECT_EQ(p->transactions.size(), p->id == winner ? 2u : 1u);
}

TEST_F(WhotOnlineTest, APlayerWhoLeavesHandsTheGameToTheOneWhoStays) {
    auto group = Started();
    auto& stays = *group[0];
    auto& leaves = *group[1];
    leaves.rt->Send(98, {}, {0});
    ASSERT_TRUE(Until([&] { return Over(LastState(stays)); }));
    const protocol::PacketData final = LastState(stays);
    // The player who stays also gets the leave notice, with the leaver's id under key 2.
    EXPECT_EQ(stays.PacketsOf(98).at(0).data.GetString(2), leaves.id);
    EXPECT_EQ(final.GetString(1), stays.id);
    EXPECT_EQ(final.GetInt(100), 1);
    EXPECT_FALSE(HandOf(final, leaves.id));
    ASSERT_TRUE(Until([&] { return stays.transactions.size() == 2; }));
    // The prize is still that of two stakes, and the leaver's 100 is not given back.
    EXPECT_EQ(Balances(stays).coins + Balances(stays).cash, 1000 - 100 + prize::NetPrize(2, 100));
    EXPECT_EQ(Balances(leaves).coins + Balances(leaves).cash, 900);
}

}  // namespace
}  // namespace server::testing::whot
