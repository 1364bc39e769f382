/*
 * Plays ludo matches against the server's ludo script through connected test players, checking
 * which requests are echoed, how turns pass and how a finished match is paid. Players send roll,
 * move and end-of-turn requests; the script checks them against its own table and broadcasts those
 * it accepts. State requests serve both to read that table and to wait until a sender's earlier
 * packets are handled. Dice come from a queue with a seeded fallback, and the recorded script
 * writes to a log that shows whether money was booked before the result was announced. Options
 * must be set before the session starts.
 */
#include <deque>
#include <random>

#include "games/ludo/rules/LudoIntents.h"
#include "match/rules/PrizeRules.h"
#include "server/scripts/LudoScript.h"
#include "tests/server/online/OnlineFixture.h"
#include "tests/server/online/RecordingServices.h"

namespace server::testing {
namespace {

using protocol::PacketData;
using scripts::LudoScript;
namespace wire = LUDO::wire;

// A move request and its echo carry the same fields, so this builds both what is sent and what is
// expected. The position before the move is included because the server refuses a move whose start
// does not match its table.
PacketData MoveOf(const std::string& id, int seed, int from, int steps) {
    return PacketData().SetString(1, id).SetInt(2, seed).SetInt(3, from).SetInt(4, steps);
}

class LudoScriptTest : public OnlineFixture {
protected:
    std::vector<std::string> PotGames() const override { return {}; }
    void SetUp() override {
        OnlineFixture::SetUp();
        // Dice: the queued faces first, then a seeded engine; every asked-for top face noted.
        options.dice = [this](int lo, int hi) {
            // A queued face comes back whatever range was asked for, so only the upper limit tells
            // an ordinary roll from an automatic one. Each roll adds two entries.
            topFaces.push_back(hi);
            if (faces.empty()) return std::uniform_int_distribution<int>(lo, hi)(engine);
            const int face = faces.front();
            faces.pop_front();
            return face;
        };
        server->Online().Scripts().Register("LUDO", [this](relay::SessionServices& services) {
            return std::make_unique<RecordedScript<LudoScript>>(services, options, log);
        });
    }

    // The tests rely on the group being in seat order with group[0] on turn first; the first test
    // checks this against the snapshot.
    std::vector<OnlinePlayer*> Started(int count, std::int64_t stake = 100) {
        auto group = Matched(count, "LUDO_" + std::to_string(count), stake);
        EXPECT_TRUE(StartSession(group));
        return group;
    }
    // A state request answered: also a barrier, since the script handles a sender's packets in order.
    PacketData Snapshot(OnlinePlayer& p) {
        // Counted before sending, so that an earlier snapshot does not pass for the reply to this
        // request.
        const std::size_t before = p.PacketsOf(wire::kState).size();
        p.rt->Send(wire::kState, {}, {0});
        EXPECT_TRUE(Until([&] { return p.PacketsOf(wire::kState).size() > before; }));
        auto replies = p.PacketsOf(wire::kState);
        return replies.empty() ? PacketData() : replies.back().data;
    }
    // At least `count` packets per player; more is accepted too.
    bool Arrived(const std::vector<OnlinePlayer*>& group, std::int32_t opCode, std::size_t count) {
        return Until([&] {
            for (auto* p : group)
                if (p->PacketsOf(opCode).size() < count) return false;
            return true;
        });
    }
    // Seat n's entry is nested under key 100 + n, with its four seeds at keys 10 to 13. In the
    // yard a seed stands at -1, so a missing value becomes -99 and cannot pass for one.
    static std::vector<int> Positions(const PacketData& snapshot, int seat) {
        auto entry = snapshot.GetData(static_cast<std::uint32_t>(100 + seat)).value_or(PacketData());
        std::vector<int> out;
        for (std::uint32_t key = 10; key <= 13; ++key) out.push_back(entry.GetInt(key).value_or(-99));
        return out;
    }
    // A seat still playing has status 1 and one whose player left has 0. The -1 marks a missing
    // entry.
    static int Status(const PacketData& snapshot, int seat) {
        return snapshot.GetData(static_cast<std::uint32_t>(100 + seat)).value_or(PacketData()).GetInt(2).value_or(-1);
    }
    // Gives log.size() for an absent entry, so an EXPECT_LT with it on the left fails.
    std::size_t LogIndex(const std::string& entry) const {
        return static_cast<std::size_t>(std::find(log.begin(), log.end(), entry) - log.begin());
    }

    LudoScript::Options options;
    std::deque<int> faces;
    std::vector<int> topFaces;
    std::mt19937 engine{20240611};
    std::vector<std::string> log;
};

const std::vector<int> kYard{-1, -1, -1, -1};

TEST_F(LudoScriptTest, TheFirstTurnIsNamedAndOnlyTheCurrentPlayersLegalIntentsAreEchoed) {
    faces = {6, 3};
    auto group = Started(2);
    auto& a = *group[0];
    auto& b = *group[1];
    // Key 1 names the winner, empty during play; key 2 the player on turn; key 4 is 1 while a roll
    // is due; key 6 lists the players in seat order; key 7 holds the rolled values not yet played.
    PacketData first = Snapshot(b);
    EXPECT_EQ(first.GetString(1), "");
    EXPECT_EQ(first.GetString(2), a.id);
    EXPECT_EQ(first.GetInt(4), 1);
    EXPECT_EQ(first.GetString(6), a.id + "/" + b.id);
    EXPECT_EQ(first.GetString(7), "");
    EXPECT_EQ(first.GetData(100)->GetString(1), a.id);
    EXPECT_EQ(first.GetData(101)->GetString(1), b.id);
    for (int seat : {0, 1}) {
        EXPECT_EQ(Status(first, seat), 1);
        EXPECT_EQ(Positions(first, seat), kYard);
    }

    // Out of turn: nothing is rolled, moved or handed on.
    b.rt->Send(wire::kRoll, PacketData().SetInt(1, 0), {0});
    b.rt->Send(wire::kNextPlayer, PacketData().SetString(1, b.id), {0});
    a.rt->Send(wire::kMove, MoveOf(a.id, 0, -1, 6), {0});  // before the roll
    // Each snapshot is a barrier for its own sender only, so both players must ask before the
    // absence of echoes means anything.
    Snapshot(b);
    Snapshot(a);
    for (auto* p : group)
        for (int op : {wire::kRoll, wire::kMove, wire::kNextPlayer}) EXPECT_TRUE(p->PacketsOf(op).empty()) << op;

    a.rt->Send(wire::kRoll, PacketData().SetInt(1, 0), {0});
    ASSERT_TRUE(Arrived(group, wire::kRoll, 1));
    for (auto* p : group) {
        auto roll = p->PacketsOf(wire::kRoll)[0];
        EXPECT_EQ(roll.sender, 0u);
        EXPECT_EQ(roll.data.GetString(1), a.id);
        EXPECT_EQ(roll.data.GetInt(2), 6);
        EXPECT_EQ(roll.data.GetInt(3), 3);
    }
    // An ordinary roll asks for faces up to 6 on both dice.
    EXPECT_EQ(topFaces, (std::vector<int>{6, 6}));

    // One request the script must ignore after a has rolled 6 and 3, with the player who sends it.
    struct Refused {
        OnlinePlayer* from;
        std::int32_t opCode;
        PacketData data;
    };
    const std::vector<Refused> refused{
        {&a, wire::kMove, MoveOf(a.id, 0, -1, 3)},   // a yard seed needs the 6
        {&a, wire::kMove, MoveOf(a.id, 0, -1, 5)},   // not rolled
        {&a, wire::kMove, MoveOf(a.id, 0, 10, 6)},   // the seed is not where the sender saw it
        {&a, wire::kMove, MoveOf(a.id, 4, -1, 6)},   // no such seed
        {&a, wire::kMove, MoveOf(b.id, 0, -1, 6)},   // names another player
        {&b, wire::kMove, MoveOf(a.id, 0, -1, 6)},   // another player's peer
        {&a, wire::kMove, PacketData().SetString(1, a.id).SetInt(2, 0)},  // incomplete
        {&a, wire::kNextPlayer, PacketData().SetString(1, a.id)},  // values left to play
        {&a, wire::kRoll, PacketData().SetInt(1, 0)},              // a second roll
    };
    for (const auto& r : refused) r.from->rt->Send(r.opCode, r.data, {0});
    Snapshot(b);
    PacketData rolled = Snapshot(a);
    EXPECT_EQ(rolled.GetInt(4), 0);
    // Both values are still there to play and no roll is due, so none of the refused requests used
    // up a value, moved a seed or ended the turn.
    EXPECT_EQ(rolled.GetString(7), "6/3");
    EXPECT_EQ(Positions(rolled, 0), kYard);
    for (auto* p : group) {
        EXPECT_TRUE(p->PacketsOf(wire::kMove).empty());
        EXPECT_TRUE(p->PacketsOf(wire::kNextPlayer).empty());
        EXPECT_EQ(p->PacketsOf(wire::kRoll).size(), 1u);
    }

    // The 6 brings seed 0 from the yard at -1 to square 0, then the 3 takes it to square 3. The
    // second move can follow at once because the script handles a sender's packets in order.
    a.rt->Send(wire::kMove, MoveOf(a.id, 0, -1, 6), {0});
    a.rt->Send(wire::kMove, MoveOf(a.id, 0, 0, 3), {0});
    ASSERT_TRUE(Arrived(group, wire::kMove, 2));
    for (auto* p : group) {
        EXPECT_EQ(p->PacketsOf(wire::kMove)[0].data, MoveOf(a.id, 0, -1, 6));
        EXPECT_EQ(p->PacketsOf(wire::kMove)[1].data, MoveOf(a.id, 0, 0, 3));
    }
    // The request names the player who ends the turn, while the echo names the one who plays next.
    a.rt->Send(wire::kNextPlayer, PacketData().SetString(1, a.id), {0});
    ASSERT_TRUE(Arrived(group, wire::kNextPlayer, 1));
    for (auto* p : group) EXPECT_EQ(p->PacketsOf(wire::kNextPlayer)[0].data.GetString(1), b.id);
    PacketData next = Snapshot(a);
    EXPECT_EQ(next.GetString(2), b.id);
    EXPECT_EQ(next.GetInt(4), 1);
    EXPECT_EQ(next.GetString(7), "");
    EXPECT_EQ(Positions(next, 0), (std::vector<int>{3, -1, -1, -1}));
}

TEST_F(LudoScriptTest, ATurnLeftAloneIsPlayedOnByTheServerWithTheAutomaticRoll) {
    // With no grace time the server steps in as soon as the 400 ms clock has run out, then plays
    // on in steps of 20 ms.
    options.turnMs = 400;
    options.graceMs = 0;
    options.autoStepMs = 20;
    // The first player's own roll takes 6 and 2. The 4 and 1 are left for the roll the server
    // makes for the second player.
    faces = {6, 2, 4, 1};
    auto group = Started(2);
    auto& a = *group[0];
    auto& b = *group[1];
    // a rolls and then does nothing more: the server plays both values and hands the turn on.
    a.rt->Send(wire::kRoll, PacketData().SetInt(1, 0), {0});
    ASSERT_TRUE(Until([&] { return b.PacketsOf(wire::kNextPlayer).size() == 1; }));
    auto moves = b.PacketsOf(wire::kMove);
    ASSERT_EQ(moves.size(), 2u);
    // The server spends the 6 to bring seed 0 out and the 2 to move it from 0 to 2.
    EXPECT_EQ(moves[0].data, MoveOf(a.id, 0, -1, 6));
    EXPECT_EQ(moves[1].data, MoveOf(a.id, 0, 0, 2));
    EXPECT_EQ(b.PacketsOf(wire::kNextPlayer)[0].data.GetString(1), b.id);
    // b never rolls: the server rolls for it, without sixes, and no seed of b can move.
    ASSERT_TRUE(Until([&] { return a.PacketsOf(wire::kNextPlayer).size() == 2; }));
    auto rolls = a.PacketsOf(wire::kRoll);
    ASSERT_EQ(rolls.size(), 2u);
    EXPECT_EQ(rolls[1].data.GetString(1), b.id);
    EXPECT_EQ(rolls[1].data.GetInt(2), 4);
    EXPECT_EQ(a.PacketsOf(wire::kNextPlayer)[1].data.GetString(1), a.id);
    // The first two dice belong to the player's own roll, the last two to the server's, which has
    // the lower limit.
    EXPECT_EQ(topFaces, (std::vector<int>{6, 6, LUDO::kAutoRollMaxFace, LUDO::kAutoRollMaxFace}));
    EXPECT_EQ(Positions(Snapshot(a), 0), (std::vector<int>{2, -1, -1, -1}));
}

// The automatic roll only once the turn's clock has run out: asked for earlier, the dice are
// the ordinary ones.
TEST_F(LudoScriptTest, AClientsAutomaticRollNeverShowsASixOnlyAfterItsClockRanOut) {
    options.turnMs = 300;
    // The long grace time leaves a span after the clock in which the client can still roll by
    // itself before the server takes over.
    options.graceMs = 10 * 1000;
    // Without a 6 no seed can leave the yard, so the turn may be ended although neither value has
    // been played.
    faces = {5, 3};
    auto group = Started(2);
    // A 1 under key 1 asks for the automatic roll; ordinary requests send 0.
    group[0]->rt->Send(wire::kRoll, PacketData().SetInt(1, 1), {0});
    ASSERT_TRUE(Arrived(group, wire::kRoll, 1));
    EXPECT_EQ(topFaces, (std::vector<int>{LUDO::kDieFaces, LUDO::kDieFaces})) << "asked for before the clock ran out";
    group[0]->rt->Send(wire::kNextPlayer, PacketData().SetString(1, group[0]->id), {0});
    ASSERT_TRUE(Arrived(group, wire::kNextPlayer, 1));
    // Drops the first player's dice, so the last check sees only those drawn after the clock ran
    // out.
    topFaces.clear();
    // Longer than the 300 ms turn clock and far shorter than the grace time.
    PollFor(std::chrono::milliseconds(350));
    group[1]->rt->Send(wire::kRoll, PacketData().SetInt(1, 1), {0});
    ASSERT_TRUE(Arrived(group, wire::kRoll, 2));
    EXPECT_EQ(topFaces, (std::vector<int>{LUDO::kAutoRollMaxFace, LUDO::kAutoRollMaxFace}));
}

// Both devices play the automatic choice from a copy of the table that follows the echoes.
TEST_F(LudoScriptTest, AGamePlayedToItsEndPaysTheWinnerOnceAndTheBalancesComeFirst) {
    auto group = Started(2, 100);
    auto& a = *group[0];
    // A local copy of the game under the same rules. It advances only on what the server echoes,
    // never on what was sent, so a wrong echo would make the next request illegal or fail a check.
    LUDO::GameState table = LUDO::NewGame(2);
    // Index of the next packet of the first player not read yet. Following one player is enough,
    // since accepted requests are echoed to both.
    std::size_t seen = 0;
    int steps = 0;
    // The limit keeps a game that never ends from hanging the test; the phase check after the loop
    // then reports it.
    while (table.phase != LUDO::TurnPhase::Finished && steps++ < 5000) {
        const LUDO::Intent intent = LUDO::AutomaticIntent(table);
        OnlinePlayer& mover = *group[static_cast<std::size_t>(table.currentPlayerIndex)];
        const std::string& id = mover.id;
        if (intent.kind == LUDO::IntentKind::Roll) mover.rt->Send(wire::kRoll, PacketData().SetInt(1, 0), {0});
        if (intent.kind == LUDO::IntentKind::Move) {
            // Read from the local copy before the move is applied, because the server compares it
            // with its own table.
            const int from = LUDO::SeedAt(table, {table.currentPlayerIndex, intent.seedIndex}).currentPosition;
            mover.rt->Send(wire::kMove, MoveOf(id, intent.seedIndex, from, intent.steps), {0});
        }
        if (intent.kind == LUDO::IntentKind::EndTurn)
            mover.rt->Send(wire::kNextPlayer, PacketData().SetString(1, id), {0});
        // Skips packets outside the roll-to-next-player opcodes and stops on the first match
        // without passing it. The line that reads the packet then moves `seen` on, so no echo is
        // handled twice.
        auto answered = [&] {
            for (; seen < a.packets.size(); ++seen)
                if (a.packets[seen].opCode >= wire::kRoll && a.packets[seen].opCode <= wire::kNextPlayer)
                    return true;
            return false;
        };
        ASSERT_TRUE(Until(answered)) << steps;
        const PacketData& d = a.packets[seen++].data;
        switch (a.packets[seen - 1].opCode) {
            // The dice are the server's and are known only from this echo.
            case wire::kRoll: table = LUDO::Roll(table, *d.GetInt(2), *d.GetInt(3)); break;
            case wire::kMove: table = LUDO::MakeMove(table, *d.GetInt(2), *d.GetInt(4)).state; break;
            default:
                table = LUDO::EndTurn(table);
                // The server's choice of the next player must agree with the local copy, or the
                // following request would come from the wrong one.
                ASSERT_EQ(d.GetString(1), group[static_cast<std::size_t>(table.currentPlayerIndex)]->id);
        }
    }
    ASSERT_EQ(table.phase, LUDO::TurnPhase::Finished);
    OnlinePlayer& winner = *group[static_cast<std::size_t>(table.winner)];
    OnlinePlayer& loser = *group[static_cast<std::size_t>(1 - table.winner)];
    ASSERT_TRUE(Arrived(group, wire::kWinner, 1));
    for (auto* p : group) EXPECT_EQ(p->PacketsOf(wire::kWinner)[0].data.GetString(1), winner.id);
    // Every table gets the final snapshot without asking, the winner named in it.
    ASSERT_TRUE(Arrived(group, wire::kState, 1));
    // No snapshot has been requested in this test so far, so the first state packet is the one
    // sent unasked.
    for (auto* p : group) EXPECT_EQ(p->PacketsOf(wire::kState)[0].data.GetString(1), winner.id);
    // Settled, then the winning move, then the winner.
    const std::size_t settled = LogIndex("settled " + winner.id);
    // Keeps the next two reads inside the log, and fails as well when the settlement is missing,
    // since its index is then log.size().
    ASSERT_LT(settled + 2, log.size());
    EXPECT_EQ(log[settled + 1], std::to_string(wire::kMove));
    EXPECT_EQ(log[settled + 2], std::to_string(wire::kWinner));

    PacketData end = Snapshot(loser);
    EXPECT_EQ(end.GetString(1), winner.id);
    // Nobody is on turn any more, and each of the winner's four seeds stands on 56, the end of its
    // path.
    EXPECT_EQ(end.GetString(2), "");
    EXPECT_EQ(Positions(end, table.winner), (std::vector<int>{56, 56, 56, 56}));
    // Nothing is played after the end, and the pot is paid once.
    winner.rt->Send(wire::kRoll, PacketData().SetInt(1, 0), {0});
    loser.rt->Send(wire::kRoll, PacketData().SetInt(1, 0), {0});
    Snapshot(winner);
    Snapshot(loser);
    // The stake and the payout.
    ASSERT_TRUE(Until([&] { return winner.transactions.size() == 2; }));
    // The snapshot names the payout's transaction, the one "TRANSACTION" announced.
    EXPECT_EQ(end.GetString(5), winner.transactions[1].GetString("ID"));
    EXPECT_FALSE(end.GetString(5).value_or("").empty());
    // Time for a second payout to show up before the counts are checked as exact.
    PollFor(std::chrono::milliseconds(50));
    EXPECT_EQ(winner.transactions.size(), 2u);
    EXPECT_EQ(loser.transactions.size(), 1u);
    EXPECT_EQ(Balances(winner).cash, prize::NetPrize(2, 100));
    // Two players at 900 coins each after their stakes; the prize went to cash.
    EXPECT_EQ(Balances(winner).coins + Balances(loser).coins, 1800);
    EXPECT_EQ(server->Online().Money().State(MatchIdOf(a)), "SETTLED");
    EXPECT_EQ(std::count(log.begin(), log.end(), std::to_string(wire::kWinner)), 1);
}

TEST_F(LudoScriptTest, TheCurrentPlayerLeavingPassesTheTurnOnceAndTakesItsSeedsOut) {
    auto group = Started(4);
    auto& a = *group[0];
    auto& b = *group[1];
    auto& c = *group[2];
    a.rt->Send(98, {}, {0});
    // The player on turn has left without rolling, and the script itself passes the turn to the
    // next seat.
    ASSERT_TRUE(Until([&] { return b.PacketsOf(wire::kNextPlayer).size() == 1; }));
    EXPECT_EQ(b.PacketsOf(wire::kNextPlayer)[0].data.GetString(1), b.id);
    // Every device that saw the leave names the leaver; the turn has already moved on.
    c.rt->Send(wire::kNextPlayer, PacketData().SetString(1, a.id), {0});
    b.rt->Send(wire::kNextPlayer, PacketData().SetString(1, a.id), {0});
    Snapshot(b);
    PacketData after = Snapshot(c);
    // Still the single change from the leave itself. If the late requests naming the leaver
    // counted, the turn would have moved on past the second player.
    EXPECT_EQ(c.PacketsOf(wire::kNextPlayer).size(), 1u);
    EXPECT_EQ(after.GetString(2), b.id);
    EXPECT_EQ(Status(after, 0), 0);
    EXPECT_EQ(Status(after, 1), 1);
    // A leaver's seeds show as back in the yard, while its entry stays in the snapshot with status
    // 0.
    EXPECT_EQ(Positions(after, 0), kYard);
    // The leaver's peer no longer plays.
    a.rt->Send(wire::kRoll, PacketData().SetInt(1, 0), {0});
    b.rt->Send(wire::kRoll, PacketData().SetInt(1, 0), {0});
    // The leaver's request was sent first, so the one roll that arrives carrying the second
    // player's id shows that the other was ignored.
    ASSERT_TRUE(Until([&] { return c.PacketsOf(wire::kRoll).size() == 1; }));
    EXPECT_EQ(c.PacketsOf(wire::kRoll)[0].data.GetString(1), b.id);
}

TEST_F(LudoScriptTest, TheLastPlayerLeftWinsThePot) {
    auto group = Started(2, 500);
    auto& a = *group[0];
    auto& b = *group[1];
    b.rt->Send(98, {}, {0});
    ASSERT_TRUE(Until([&] { return !a.PacketsOf(wire::kWinner).empty(); }));
    EXPECT_EQ(a.PacketsOf(wire::kWinner)[0].data.GetString(1), a.id);
    // The pot is settled before the winner is announced, just as after a game played to its end.
    EXPECT_LT(LogIndex("settled " + a.id), LogIndex(std::to_string(wire::kWinner)));
    ASSERT_TRUE(Until([&] { return a.transactions.size() == 2; }));
    EXPECT_EQ(Balances(a).cash, prize::NetPrize(2, 500));
    // The leaver does not get its stake back: 1000 - 500 leaves 500.
    EXPECT_EQ(Balances(b).coins + Balances(b).cash, 500);
    EXPECT_EQ(Snapshot(a).GetString(1), a.id);
}

}  // namespace
}  // namespace server::testing
