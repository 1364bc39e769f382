/*
 * Plays matches over the relay from joining to payout or cancellation, and breaks them on purpose
 * by absence, dropped links, wrong tokens and floods. Matched makes the match and StartSession
 * brings it to the start; tests that expect no start call ConnectAll and send the 105 packets
 * themselves. After that, packets to the pot script stand in for the play of a real game. Results
 * are checked from both ends: the packets and transaction messages that players received, and the
 * balances and match state held by the server.
 */
#include "tests/server/online/OnlineFixture.h"

#include <set>

namespace server::testing {
namespace {


class SessionTest : public OnlineFixture {
    void Tune(match::PlaySettings& s) override {
        // Limits how long a session waits for its seats, so a test with an absent player ends
        // quickly. The other tests must connect and send 105 within this time.
        s.readyTimeoutMs = 300;
        // The waits of 500 ms in the reconnect tests are chosen to outlast this window and must
        // grow with it.
        s.reconnectWindowMs = 400;
    }

protected:
    // Reads the state on the server's side; an unknown match gives an empty string. The player
    // needs a match-found message.
    std::string MatchState(const OnlinePlayer& p) {
        return server->Online().Money().State(MatchIdOf(p)).value_or("");
    }
};

TEST_F(SessionTest, AllReadyStartWithStakesTakenCoinsFirst) {
    // Each player has 50 coins and 500 cash for a stake of 100. The coins go first, then 50 of the
    // cash, which leaves 0 and 450.
    auto group = Matched(2, "WHOT_2", 100, 50, 500);
    ASSERT_TRUE(StartSession(group));
    for (auto* p : group) {
        EXPECT_EQ(p->rt->PeerId(), p == group[0] ? 1u : 2u);
        EXPECT_EQ(Balances(*p).coins, 0);
        EXPECT_EQ(Balances(*p).cash, 450);
        // The transaction message comes by another channel than the start packet, so it may arrive
        // later and is waited for.
        ASSERT_TRUE(Until([&] { return p->transactions.size() == 1; }));
        // The message carries the balances after the booking, not the amounts taken.
        EXPECT_EQ(p->transactions[0].GetNumber("CASH"), 450);
        EXPECT_EQ(p->transactions[0].GetNumber("COIN"), 0);
        // Online players follows the start.
        ASSERT_TRUE(Until([&] { return !p->PacketsOf(99).empty(); }));
        // The ids are joined by a slash in seat order.
        EXPECT_EQ(p->PacketsOf(99)[0].data.GetString(1), group[0]->id + "/" + group[1]->id);
    }
    EXPECT_EQ(MatchState(*group[0]), "STARTED");
}

TEST_F(SessionTest, APlayerWhoNeverJoinsCancelsTheSessionForEveryoneAndTakesNothing) {
    auto group = Matched(4, "DICE_4", 100, 1000);
    // The reference stays valid after pop_back, since the group holds plain pointers and the
    // fixture owns the players.
    auto& late = *group.back();
    group.pop_back();
    ASSERT_TRUE(ConnectAll(group));
    // StartSession would not do here: it waits for packet 100, which a cancelled session does not
    // send. Three of four seats report, and the missing one lets the ready time run out.
    for (auto* p : group) p->rt->Send(105, {}, {0});
    ASSERT_TRUE(Until([&] {
        for (auto* p : group)
            if (p->PacketsOf(102).empty()) return false;
        return true;
    }));
    for (auto* p : group) {
        EXPECT_TRUE(p->PacketsOf(100).empty());
        EXPECT_EQ(p->PacketsOf(102)[0].sender, 0u);
    }
    // The absent player is checked along with the other three: none of the four may be charged.
    for (auto* p : {group[0], group[1], group[2], &late}) EXPECT_EQ(Balances(*p).coins, 1000);
    EXPECT_EQ(MatchState(late), "CANCELLED");
    // The relay refuses the ended session's tokens.
    Connect(late);
    ASSERT_TRUE(Until([&] { return !late.readyEvents.empty(); }));
    // A refused token is reported as a false ready event.
    EXPECT_FALSE(late.readyEvents.back());
}

TEST_F(SessionTest, AStakeNoLongerCoveredAtTheStartCancelsForAllAndTakesNothing) {
    // At the time of the search both cover the stake exactly; the balance is changed only
    // afterwards.
    auto group = Matched(2, "WHOT_2", 1000, 1000);
    store::LedgerEntry spend{group[1]->id, store::Currency::Coin, -500};
    // The spending is booked as a ledger entry so that balance and rows still agree in TearDown.
    store::Ledger(server->Database()).Book({&spend, 1}, "test spend", clock.NowMs());
    ASSERT_TRUE(ConnectAll(group));
    for (auto* p : group) p->rt->Send(105, {}, {0});
    ASSERT_TRUE(Until([&] { return !group[0]->PacketsOf(102).empty() && !group[1]->PacketsOf(102).empty(); }));
    // Stakes are taken from all seats or from none, so the player who could pay keeps the full
    // 1000.
    EXPECT_EQ(Balances(*group[0]).coins, 1000);
    EXPECT_EQ(Balances(*group[1]).coins, 500);
}

TEST_F(SessionTest, EveryHeartbeatIsEchoedToEveryoneWithTheSendersOwnId) {
    auto group = Matched(4, "LUDO_4", 100);
    ASSERT_TRUE(StartSession(group));
    // Whatever the packet claims, the echo names the connection's own player.
    group[2]->rt->Send(101, protocol::PacketData().SetString(3, group[0]->id), {0});
    ASSERT_TRUE(Until([&] {
        for (auto* p : group)
            if (p->PacketsOf(101).empty()) return false;
        return true;
    }));
    // The echo also goes back to its sender, so all four players are checked.
    for (auto* p : group) {
        EXPECT_EQ(p->PacketsOf(101)[0].data.GetString(3), group[2]->id);
        EXPECT_EQ(p->PacketsOf(101)[0].sender, 0u);
    }
}

TEST_F(SessionTest, ADroppedPlayerComesBackWithTheSameTokenWithinTheWindow) {
    auto group = Matched(2, "WHOT_2", 100);
    ASSERT_TRUE(StartSession(group));
    auto& a = *group[0];
    auto& b = *group[1];
    b.rt->Disconnect();
    ASSERT_TRUE(Until([&] { return a.disconnected.size() == 1; }));
    EXPECT_EQ(a.disconnected[0], 2u);
    Connect(b);
    // The first connected event came when b joined, the second marks the return.
    ASSERT_TRUE(Until([&] { return b.rt->IsReady() && a.connected.size() == 2; }));
    EXPECT_EQ(b.rt->PeerId(), 2u);
    PollFor(std::chrono::milliseconds(500));  // past the window: nobody left
    EXPECT_TRUE(a.PacketsOf(98).empty());
    // An answer from the script shows that the returned link is served by the session and not
    // merely open.
    b.rt->Send(TestPotScript::kState, {}, {0});
    ASSERT_TRUE(Until([&] { return !b.PacketsOf(TestPotScript::kState).empty(); }));
}

TEST_F(SessionTest, APlayerGoneLongerThanTheWindowHasLeftAndTheLastOneStandingWins) {
    auto group = Matched(2, "WHOT_2", 500, 1000);
    ASSERT_TRUE(StartSession(group));
    auto& a = *group[0];
    group[1]->rt->Disconnect();
    ASSERT_TRUE(Until([&] { return !a.PacketsOf(98).empty(); }));
    // With one player gone, both text fields of the packet hold the same id.
    EXPECT_EQ(a.PacketsOf(98)[0].data.GetString(2), group[1]->id);
    EXPECT_EQ(a.PacketsOf(98)[0].data.GetString(1), group[1]->id);
    ASSERT_TRUE(Until([&] { return !a.PacketsOf(TestPotScript::kResult).empty(); }));
    EXPECT_EQ(a.PacketsOf(TestPotScript::kResult)[0].data.GetString(1), a.id);
    // The list of online players is sent again after the departure, and the latest one names only
    // the winner.
    EXPECT_EQ(a.PacketsOf(99).back().data.GetString(1), a.id);
    // The prize is paid in cash. The stake came from a's coins and a had no cash before, so the
    // cash balance is exactly the prize.
    EXPECT_EQ(Balances(a).cash, prize::NetPrize(2, 500));
    // The loser is charged the stake and no more: 1000 - 500 = 500.
    EXPECT_EQ(Balances(*group[1]).cash + Balances(*group[1]).coins, 500);
}

TEST_F(SessionTest, OnlyPeerOpcodesReachOtherPlayersAndChatIsCapped) {
    auto group = Matched(2, "WHOT_2", 100);
    ASSERT_TRUE(StartSession(group));
    auto& a = *group[0];
    auto& b = *group[1];
    // The packets of the regular start, among them a genuine 100, lie before this index and are
    // left out of the check.
    const std::size_t before = b.packets.size();
    a.rt->Send(100, {}, {});                 // start game, from a client
    a.rt->Send(102, {}, {2});                // cancel game, aimed at b
    a.rt->Send(101, {}, {2});                // a heartbeat aimed at b is the server's to answer
    PollFor(std::chrono::milliseconds(100));
    for (std::size_t i = before; i < b.packets.size(); ++i) {
        EXPECT_EQ(b.packets[i].sender, 0u) << b.packets[i].opCode;  // only the server speaks
        EXPECT_NE(b.packets[i].opCode, 100);
        EXPECT_NE(b.packets[i].opCode, 102);
    }
    // An empty target list reaches the other players but not the sender. The text of 250
    // characters arrives cut to 200.
    b.rt->Send(1, protocol::PacketData().SetString(1, std::string(250, 'x')), {});
    ASSERT_TRUE(Until([&] { return !a.PacketsOf(1).empty(); }));
    // The receiver sees the peer id of the link the packet came from.
    EXPECT_EQ(a.PacketsOf(1)[0].sender, 2u);
    EXPECT_EQ(a.PacketsOf(1)[0].data.GetString(1)->size(), 200u);
    EXPECT_TRUE(b.PacketsOf(1).empty());
}

TEST_F(SessionTest, AWrongTokenIsRefused) {
    auto group = Matched(2, "WHOT_2", 100);
    ASSERT_TRUE(ConnectAll(group));
    OnlinePlayer& stranger = Player(0);
    // Borrowing a seated player's message gives the stranger a valid host and port, so that only
    // the token is wrong.
    stranger.messages[protocol::kMatchFoundMessage] = group[0]->messages[protocol::kMatchFoundMessage];
    Connect(stranger, "not-a-token");
    ASSERT_TRUE(Until([&] { return !stranger.readyEvents.empty(); }));
    EXPECT_FALSE(stranger.readyEvents.back());
    // The refused attempt must not disturb the link of the player already seated.
    EXPECT_TRUE(group[0]->rt->IsReady());
}

TEST_F(SessionTest, TheSameTokenDialledAgainTakesTheOldLinksPlace) {
    auto group = Matched(2, "WHOT_2", 100);
    ASSERT_TRUE(StartSession(group));
    auto& a = *group[0];
    auto& b = *group[1];
    // The old link is still open as far as the server knows: its owner has moved on.
    auto stale = std::move(a.rt);
    // The old session was moved out first because Connect would destroy it by assigning a.rt, and
    // the server would then see an ordinary drop. Both links report into the lists of a, so the
    // false event counted below comes from the stale one.
    Connect(a);
    ASSERT_TRUE(Until([&] { return a.rt->IsReady() && !stale->IsReady(); }));
    EXPECT_EQ(a.rt->PeerId(), 1u);
    EXPECT_EQ(std::count(a.readyEvents.begin(), a.readyEvents.end(), false), 1);  // the old link, closed by the server
    a.rt->Send(TestPotScript::kState, {}, {0});
    ASSERT_TRUE(Until([&] { return !a.PacketsOf(TestPotScript::kState).empty(); }));
    // The new link must work in both directions: the script answers it, and its chat reaches the
    // other player.
    a.rt->Send(1, protocol::PacketData().SetString(1, "still here"), {});
    ASSERT_TRUE(Until([&] { return !b.PacketsOf(1).empty(); }));
    PollFor(std::chrono::milliseconds(500));  // past the reconnect window: nobody left
    EXPECT_TRUE(b.PacketsOf(98).empty());
}

TEST_F(SessionTest, AChatFloodIsCutPerSenderAndTheOthersStayServed) {
    auto group = Matched(2, "WHOT_2", 100);
    ASSERT_TRUE(StartSession(group));
    auto& a = *group[0];
    auto& b = *group[1];
    for (int i = 0; i < 2000; ++i) a.rt->Send(1, protocol::PacketData().SetString(1, std::string(200, 'x')), {});
    // Answered only after the server has read every line before it.
    a.rt->Send(TestPotScript::kState, {}, {0});
    ASSERT_TRUE(Until([&] { return !a.PacketsOf(TestPotScript::kState).empty(); }));
    // b gets an answer too, so the flood has cost neither its link nor its service.
    b.rt->Send(TestPotScript::kState, {}, {0});
    ASSERT_TRUE(Until([&] { return !b.PacketsOf(TestPotScript::kState).empty(); }));
    // Gives lines beyond the limit time to show up before they are counted.
    PollFor(std::chrono::milliseconds(50));
    // The exact number relies on the server reading the whole flood within one window.
    EXPECT_EQ(b.PacketsOf(1).size(), static_cast<std::size_t>(relay::Relay::kChatLinesPerWindow));
    EXPECT_TRUE(b.rt->IsReady());
    EXPECT_TRUE(a.rt->IsReady());
}

TEST_F(SessionTest, APotIsPaidOnceEvenWhenItsEndIsTriggeredTwice) {
    auto group = Matched(2, "WHOT_2", 1000, 1000);
    ASSERT_TRUE(StartSession(group));
    auto& a = *group[0];
    auto& b = *group[1];
    a.rt->Send(TestPotScript::kClaim, {}, {0});
    a.rt->Send(TestPotScript::kClaim, {}, {0});
    b.rt->Send(TestPotScript::kClaim, {}, {0});
    // Each of the three claims is answered with a result, but all of them name a, whose claim came
    // first; b's later claim changes neither winner nor payment.
    ASSERT_TRUE(Until([&] { return b.PacketsOf(TestPotScript::kResult).size() == 3; }));
    for (const auto& result : b.PacketsOf(TestPotScript::kResult)) EXPECT_EQ(result.data.GetString(1), a.id);
    EXPECT_EQ(Balances(a).cash, prize::NetPrize(2, 1000));
    EXPECT_EQ(Balances(b).cash + Balances(b).coins, 0);
    EXPECT_EQ(MatchState(a), "SETTLED");
    ASSERT_TRUE(Until([&] { return a.transactions.size() == 2; }));
    // a staked all 1000 coins and had no cash, so the new cash balance equals one prize; a second
    // payout would double it.
    EXPECT_EQ(a.transactions[1].GetNumber("CASH"), prize::NetPrize(2, 1000));
    PollFor(std::chrono::milliseconds(50));
    EXPECT_EQ(a.transactions.size(), 2u);  // stake, then the one payout
    EXPECT_EQ(b.transactions.size(), 1u);
}

TEST_F(SessionTest, ASettledChampionshipGameCountsForEverySeatsSeason) {
    // Matched searches without a group, so the championship match is put together by hand.
    std::vector<OnlinePlayer*> group{&Player(1000), &Player(1000)};
    store::Db& db = server->Database();
    // Players must belong to the current season before they search, or the search is refused with
    // notInGroup.
    for (auto* p : group)
        db.Prepare("INSERT INTO season_players(season_id, player_id, status) "
                   "SELECT id, ?, 1 FROM seasons WHERE is_current = 1")
            .BindAll(p->id)
            .Run();
    for (auto* p : group) ASSERT_FALSE(Search(*p, "WHOT_2", 100, "CHAMPIONSHIP").HasErrors());
    ASSERT_TRUE(Until([&] { return group[1]->Count(protocol::kMatchFoundMessage) == 1; }));
    ASSERT_TRUE(StartSession(group));
    group[0]->rt->Send(TestPotScript::kClaim, {}, {0});
    group[0]->rt->Send(TestPotScript::kClaim, {}, {0});  // a second end counts nothing more
    ASSERT_TRUE(Until([&] { return group[1]->PacketsOf(TestPotScript::kResult).size() == 2; }));
    auto total = [&](const OnlinePlayer& p) {
        auto q = db.Prepare("SELECT score FROM season_scores WHERE player_id = ? AND period = 'TOTAL'");
        q.BindAll(p.id);
        // A missing row gives -1, which keeps "not counted at all" apart from a score of 0.
        return q.Step() ? q.Int(0) : -1;
    };
    // The seed's points for WHOT: 10 for a win, 5 for a loss.
    EXPECT_EQ(total(*group[0]), 10);
    EXPECT_EQ(total(*group[1]), 5);
}

// Sessions spread over three event loops: each match names its loop's port, its packets stay
// on that loop, and its money moves on the server's loop while the session waits.
class SessionAcrossLoopsTest : public SessionTest {
    // This replaces the override in SessionTest, so its short timeouts do not apply and the
    // fixture's 5000 ms leave time to connect all twelve players.
    void Tune(match::PlaySettings& s) override { s.relayThreads = 3; }
};

TEST_F(SessionAcrossLoopsTest, MatchesOnEveryLoopStartEchoAndSettle) {
    std::vector<std::vector<OnlinePlayer*>> matches;
    std::set<std::int64_t> ports;
    // Six matches are enough to reach all three loops, as the number of distinct ports confirms.
    for (int i = 0; i < 6; ++i) {
        matches.push_back(Matched(2, "WHOT_2", 100, 1000));
        ports.insert(backend::MatchMessage(matches.back()[0]->Last(protocol::kMatchFoundMessage)).GetPort().value_or(0));
    }
    EXPECT_EQ(ports.size(), 3u);
    EXPECT_TRUE(ports.count(server->RelayPort()));
    for (auto& group : matches) ConnectAll(group);
    for (auto& group : matches)
        for (auto* p : group) p->rt->Send(105, {}, {0});
    // Waits until the condition holds for every player of every match at the same time.
    auto everyone = [&](const std::function<bool(const OnlinePlayer&)>& done) {
        return Until([&] {
            for (auto& group : matches)
                for (auto* p : group)
                    if (!done(*p)) return false;
            return true;
        });
    };
    ASSERT_TRUE(everyone([](const OnlinePlayer& p) { return !p.PacketsOf(100).empty() && p.transactions.size() == 1; }));
    for (auto& group : matches) {
        EXPECT_EQ(MatchState(*group[0]), "STARTED");
        // One heartbeat per match, sent by its second player. An echo that strayed into another
        // match would carry a foreign id and fail the comparison below.
        group[1]->rt->Send(101, {}, {0});
    }
    ASSERT_TRUE(everyone([](const OnlinePlayer& p) { return !p.PacketsOf(101).empty(); }));
    for (auto& group : matches) {
        for (auto* p : group) EXPECT_EQ(p->PacketsOf(101)[0].data.GetString(3), group[1]->id);
        group[0]->rt->Send(TestPotScript::kClaim, {}, {0});
    }
    ASSERT_TRUE(everyone([](const OnlinePlayer& p) { return !p.PacketsOf(TestPotScript::kResult).empty(); }));
    for (auto& group : matches) {
        EXPECT_EQ(MatchState(*group[0]), "SETTLED");
        // The winner's stake is not returned as coins: 1000 - 100 = 900, and the prize comes on
        // top as cash.
        EXPECT_EQ(Balances(*group[0]).coins, 900);
        EXPECT_EQ(Balances(*group[0]).cash, prize::NetPrize(2, 100));
        EXPECT_EQ(Balances(*group[1]).coins + Balances(*group[1]).cash, 900);
        // The payout message can arrive after the result packet. The loser's only transaction
        // remains the stake.
        ASSERT_TRUE(Until([&] { return group[0]->transactions.size() == 2; }));
        EXPECT_EQ(group[1]->transactions.size(), 1u);
    }
    // The server goes away with these sessions still on their loops.
}

}  // namespace
}  // namespace server::testing
