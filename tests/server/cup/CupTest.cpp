/*
 * Runs whole cups against a live server: eight players are matched, start the cup's session, then
 * search and play in pairs, group by group, until the final pays out. The bracket is read back
 * through the load event, or straight from the store once a restart has cut the players' links.
 * Deadlines follow the test clock, while ready time-outs and lingering sessions are waited out by
 * polling. A test must take the cup's ID from the first match, before a group game gives the
 * player a newer match ID.
 */
#include "server/cup/CupStore.h"
#include "tests/server/online/OnlineFixture.h"

namespace server::testing {
namespace {


constexpr std::int64_t kDeadlineMs = 60 * 1000;

// Adds cup helpers to the online fixture: entering eight players, reading bracket rows, playing
// one group and restarting the server. The deadline is set before the base SetUp runs, so that the
// server starts with it.
class CupTest : public OnlineFixture {
    void SetUp() override {
        // Far enough off that only the tests that move the clock meet it.
        config.cups.groupDeadlineMs = kDeadlineMs;
        OnlineFixture::SetUp();
    }
    void Tune(match::PlaySettings& s) override {
        // Short enough that a test can let a game be cancelled for want of a ready player and wait
        // until its session is gone.
        s.readyTimeoutMs = 300;
        s.sessionLingerMs = 100;
    }
    std::vector<std::string> PotGames() const override { return {"SNOOKER", "SOCCER"}; }

protected:
    // Entrants in join order (their seat order), each also recording its "TOURNAMENT" messages.
    std::vector<OnlinePlayer*> Entered(const std::string& code, std::int64_t stake, std::int64_t coins = 1000) {
        // The players are subscribed only after they are matched, so cupPushes holds what arrives
        // from then on. The tests count one push per change of the bracket.
        auto group = Matched(8, code, stake, coins);
        for (auto* p : group)
            p->subscriptions.push_back(p->client->ScriptMessages().Add([this, p](const backend::Data& m) {
                auto data = m.GetData("data");
                if (data && data->Has("TOURNAMENT")) cupPushes[p].push_back(*data);
            }));
        return group;
    }

    backend::Reply Load(OnlinePlayer& p, const std::string& cupId, const std::string& event = "SNOOKER_TOURNAMENT_LOAD") {
        return Event(*p.client, event, {{"TournamentID", cupId}});
    }
    std::vector<backend::Data> Rows(OnlinePlayer& p, const std::string& cupId) {
        // An error reply fails the test here, and the caller then gets an empty list instead of
        // rows.
        auto reply = Load(p, cupId);
        EXPECT_FALSE(reply.HasErrors()) << reply.GetErrors().ToJson();
        return reply.GetScriptData().GetDataList("RESULTS").value_or(std::vector<backend::Data>{});
    }
    // Finds one group's row by its numbers, so the tests do not depend on the order of the rows.
    // Each call loads the bracket anew and therefore shows the state at that moment. A missing row
    // is reported as a failure, and the empty data returned lets the test run on.
    backend::Data Row(OnlinePlayer& p, const std::string& cupId, int round, int group) {
        for (const auto& row : Rows(p, cupId))
            if (row.GetNumber("Round") == round && row.GetNumber("Group") == group) return row;
        ADD_FAILURE() << "no row " << round << "_" << group;
        return backend::Data();
    }

    backend::Reply GroupSearch(OnlinePlayer& p, const std::string& cupId, int round, int group) {
        protocol::Json data{{"BetAmount", 100}, {"WinAmounts", "500/100"}, {"EndCondition", 8}, {"TournamentID", cupId},
                            {"Round", round},   {"Group", group},          {"GameName", "SNOOKER"}};
        // The match group ties the search to one bracket group: cup ID, round and group joined by
        // underscores, such as "<cupId>_1_0" for the first group of round 1. The same three values
        // also go along in the data.
        return Search(p, "SNOOKER_TOURNAMENT", 100, cupId + "_" + std::to_string(round) + "_" + std::to_string(group), data);
    }

    // The two members meet in their group's game and the winner claims it.
    void PlayGroup(const std::string& cupId, int round, int group, OnlinePlayer& a, OnlinePlayer& b, OnlinePlayer& winner) {
        // Both players already have match-found messages from the cup itself and from earlier
        // groups, so the wait below looks for one more than the count taken here, not for the
        // first.
        const std::size_t foundA = a.Count(protocol::kMatchFoundMessage), foundB = b.Count(protocol::kMatchFoundMessage);
        ASSERT_FALSE(GroupSearch(a, cupId, round, group).HasErrors());
        ASSERT_FALSE(GroupSearch(b, cupId, round, group).HasErrors());
        ASSERT_TRUE(Until([&] {
            return a.Count(protocol::kMatchFoundMessage) > foundA && b.Count(protocol::kMatchFoundMessage) > foundB;
        }));
        // Results of an earlier game must go, or the wait for kResult at the end would be met by
        // an old packet.
        for (auto* p : {&a, &b}) p->packets.clear();
        ASSERT_TRUE(StartSession({&a, &b}));
        winner.rt->Send(TestPotScript::kClaim, {}, {0});
        // Callers read the bracket right after this returns, so the result packet is the sign that
        // the group has been decided. A failed ASSERT in this helper leaves only the helper; the
        // calling test goes on.
        ASSERT_TRUE(Until([&] { return !a.PacketsOf(TestPotScript::kResult).empty(); }));
    }

    // The bracket as stored, for after a restart, when the players' links are gone.
    cup::Bracket Stored(const std::string& cupId) {
        // Reads through a store of its own on the server's database, so no player has to be
        // connected.
        auto bracket = cup::CupStore(server->Database()).Load(cupId);
        EXPECT_TRUE(bracket);
        return bracket.value_or(cup::Bracket{});
    }
    void Restart(std::int64_t downMs = 0) {
        // The old server must be gone before the clock moves, so that a deadline falls into the
        // downtime and is first noticed by the new server.
        server.reset();
        clock.Advance(downMs);
        StartServer();
    }

    std::map<OnlinePlayer*, std::vector<backend::Data>> cupPushes;
};

// Follows the bracket from empty seats to payout. Round 1 sends on p1, p2, p5 and p6, round 2
// sends on p2 and p5, and p5 wins the final.
TEST_F(CupTest, EightEntrantsPlayTheCupThroughAndTheFinalistsArePaidOnce) {
    auto p = Entered("SNOOKER_8", 100);
    const std::string cupId = MatchIdOf(*p[0]);
    ASSERT_TRUE(StartSession(p));
    for (auto* e : p) EXPECT_EQ(Balances(*e).coins, 900);  // the stake, taken once
    EXPECT_EQ(server->Online().Money().State(cupId), "SETTLED");  // the pot is the cup's now

    auto rows = Rows(*p[0], cupId);
    // One row for the whole field as round 0, then 4, 2 and 1 groups: 8 rows.
    ASSERT_EQ(rows.size(), 8u);
    // The row of round 0 lists all eight entrants: eight IDs of equal length and the seven slashes
    // between them.
    EXPECT_EQ(Row(*p[0], cupId, 0, 0).GetString("Participate").value_or("").size(), 8 * p[0]->id.size() + 7);
    for (int g = 0; g < 4; ++g) {
        auto row = Row(*p[0], cupId, 1, g);
        EXPECT_EQ(row.GetString("Participate"), p[2 * g]->id + "/" + p[2 * g + 1]->id);
        EXPECT_EQ(row.GetString("Winner"), "");
    }
    // Two empty seats joined by a slash: no winner has arrived yet.
    EXPECT_EQ(Row(*p[0], cupId, 2, 0).GetString("Participate"), "/");

    // Only a group's own members may search in it, at the cup's stake.
    EXPECT_EQ(GroupSearch(*p[2], cupId, 1, 0).GetErrors().GetString("error"), "notInGroup");
    // p0 is refused here because the group's seats are still empty, so there is nothing to play.
    EXPECT_EQ(GroupSearch(*p[0], cupId, 2, 0).GetErrors().GetString("error"), "unknownGroup");
    // p0 does belong to group 1_0; the stake of 200 instead of 100 is what must be refused.
    EXPECT_TRUE(Search(*p[0], "SNOOKER_TOURNAMENT", 200, cupId + "_1_0").HasErrors());

    PlayGroup(cupId, 1, 0, *p[0], *p[1], *p[1]);
    // p7 has no part in group 1_0 and still gets the push: the news of a decided group goes beyond
    // its two members.
    ASSERT_TRUE(Until([&] { return cupPushes[p[7]].size() == 1; }));
    EXPECT_EQ(cupPushes[p[7]][0].GetString("TOURNAMENT"), cupId);
    EXPECT_EQ(cupPushes[p[7]][0].GetString("GAME_NAME"), "SNOOKER");
    EXPECT_EQ(Row(*p[0], cupId, 1, 0).GetString("Winner"), p[1]->id);
    // By now p1's latest match is the group game, so this compares the row with that game's ID and
    // not with the cup's.
    EXPECT_EQ(Row(*p[0], cupId, 1, 0).GetString("GameID"), MatchIdOf(*p[1]));
    EXPECT_EQ(Row(*p[0], cupId, 2, 0).GetString("Participate"), p[1]->id + "/");
    // A second claim in the decided game changes nothing.
    p[0]->rt->Send(TestPotScript::kClaim, {}, {0});

    PlayGroup(cupId, 1, 1, *p[2], *p[3], *p[2]);
    PlayGroup(cupId, 1, 2, *p[4], *p[5], *p[5]);
    PlayGroup(cupId, 1, 3, *p[6], *p[7], *p[6]);
    PlayGroup(cupId, 2, 0, *p[1], *p[2], *p[2]);
    PlayGroup(cupId, 2, 1, *p[5], *p[6], *p[5]);
    EXPECT_EQ(Row(*p[0], cupId, 3, 0).GetString("Participate"), p[2]->id + "/" + p[5]->id);
    PlayGroup(cupId, 3, 0, *p[2], *p[5], *p[5]);

    // Seven groups decided, 4 + 2 + 1, make seven pushes, also for p0, who went out in round 1.
    ASSERT_TRUE(Until([&] { return cupPushes[p[0]].size() == 7; }));
    auto final = Row(*p[0], cupId, 3, 0);
    EXPECT_EQ(final.GetString("Winner"), p[5]->id);
    EXPECT_EQ(Balances(*p[5]).cash, 500);
    EXPECT_EQ(Balances(*p[2]).cash, 100);
    for (auto* e : {p[0], p[1], p[3], p[4], p[6], p[7]}) EXPECT_EQ(Balances(*e).cash, 0);
    // The money arrives in a message of its own, which may come after the result packet, hence the
    // wait. The second transaction is the prize, and the bracket's final row carries the same ID.
    ASSERT_TRUE(Until([&] { return p[5]->transactions.size() == 2 && p[2]->transactions.size() == 2; }));
    EXPECT_EQ(p[5]->transactions[1].GetNumber("CASH"), 500);
    EXPECT_EQ(final.GetString("TransactionID"), p[5]->transactions[1].GetString("ID"));
    // The prizes come before the final's deciding packet.
    EXPECT_FALSE(p[2]->PacketsOf(TestPotScript::kResult).empty());

    // A finished cup has no groups left to play; the bracket stays readable.
    EXPECT_TRUE(GroupSearch(*p[5], cupId, 3, 0).HasErrors());
    // A late claim by the loser must neither pay again nor change the winner; the short poll gives
    // the server time to act on it.
    p[2]->rt->Send(TestPotScript::kClaim, {}, {0});
    PollFor(std::chrono::milliseconds(50));
    EXPECT_EQ(Balances(*p[5]).cash, 500);
    EXPECT_EQ(Balances(*p[2]).cash, 100);
}

TEST_F(CupTest, TheBracketIsOnlyForTheCupsEntrantsUnderItsOwnGame) {
    auto p = Entered("SNOOKER_8", 100);
    const std::string cupId = MatchIdOf(*p[0]);
    ASSERT_TRUE(StartSession(p));
    auto& outsider = Player(1000);
    EXPECT_EQ(Load(outsider, cupId).GetErrors().GetString("error"), "notInTournament");
    // A real cup asked for under another game's event gets the same answer as an ID that does not
    // exist.
    EXPECT_EQ(Load(*p[0], cupId, "SOCCER_TOURNAMENT_LOAD").GetErrors().GetString("error"), "unknownTournament");
    EXPECT_EQ(Load(*p[0], "nope").GetErrors().GetString("error"), "unknownTournament");
    EXPECT_TRUE(Event(*p[0]->client, "SNOOKER_TOURNAMENT_LOAD").HasErrors());
}

TEST_F(CupTest, AnEntrantWhoNeverReadiesCancelsTheCupAndTakesNothing) {
    auto p = Entered("SOCCER_8_KICKOFF", 200);
    const std::string cupId = MatchIdOf(*p[0]);
    ASSERT_TRUE(ConnectAll(p));
    // The bound i + 1 < size leaves out the last player, so seven of the eight send and the ready
    // time-out has to end the wait.
    for (std::size_t i = 0; i + 1 < p.size(); ++i) p[i]->rt->Send(105, {}, {0});
    ASSERT_TRUE(Until([&] {
        for (std::size_t i = 0; i + 1 < p.size(); ++i)
            if (p[i]->PacketsOf(102).empty()) return false;
        return true;
    }));
    for (auto* e : p) {
        EXPECT_TRUE(e->PacketsOf(100).empty());
        // Entering costs nothing when the cup does not start: each player, the silent one
        // included, stands at the full 1000 again.
        EXPECT_EQ(Balances(*e).coins, 1000);
    }
    EXPECT_EQ(server->Online().Money().State(cupId), "CANCELLED");
    // The cancelled cup cannot be loaded, not even by a player who was matched into it.
    EXPECT_EQ(Load(*p[0], cupId, "SOCCER_TOURNAMENT_LOAD").GetErrors().GetString("error"), "unknownTournament");
}

TEST_F(CupTest, AtTheDeadlineWhoCameWinsByWalkoverAndTheBracketMovesOnOnce) {
    // Each entrant's whole balance went into the stake: the group games cost nothing more.
    auto p = Entered("SNOOKER_8", 100, 100);
    const std::string cupId = MatchIdOf(*p[0]);
    ASSERT_TRUE(StartSession(p));
    // Group 1_0: p1 searches first, but only p0 is ready, so the ready time-out cancels the game
    // and p1 counts as not come. Group 1_1: nobody comes. Groups 1_2 and 1_3 are played.
    ASSERT_FALSE(GroupSearch(*p[1], cupId, 1, 0).HasErrors());
    ASSERT_FALSE(GroupSearch(*p[0], cupId, 1, 0).HasErrors());
    // The first match found was the cup itself, the second is the group game.
    ASSERT_TRUE(Until([&] { return p[0]->Count(protocol::kMatchFoundMessage) == 2; }));
    p[0]->packets.clear();
    Connect(*p[0]);
    ASSERT_TRUE(Until([&] { return p[0]->rt->IsReady(); }));
    p[0]->rt->Send(105, {}, {0});
    ASSERT_TRUE(Until([&] { return !p[0]->PacketsOf(102).empty(); }));
    PollFor(std::chrono::milliseconds(300));  // the cancelled session closes after its linger
    PlayGroup(cupId, 1, 2, *p[4], *p[5], *p[5]);
    PlayGroup(cupId, 1, 3, *p[6], *p[7], *p[7]);
    EXPECT_EQ(Row(*p[0], cupId, 1, 0).GetString("Winner"), "");

    // Taken after the played groups have sent their pushes, so that what follows measures the
    // deadline alone.
    const std::size_t pushes = cupPushes[p[3]].size();
    // This one step settles five groups. 1_0 goes to p0 and 1_1 to nobody, which makes 2_0 a
    // walkover for p0; 2_1 is overdue as well and goes to nobody, so p0 is alone in the final and
    // wins it.
    clock.Advance(kDeadlineMs);
    ASSERT_TRUE(Until([&] { return cupPushes[p[3]].size() > pushes; }));
    EXPECT_EQ(Row(*p[0], cupId, 1, 0).GetString("Winner"), p[0]->id);
    // "no" is the stored mark for a group decided without a winner, unlike the empty text of a
    // group still open.
    EXPECT_EQ(Row(*p[0], cupId, 1, 1).GetString("Winner"), "no");
    // p0 is alone in round 2 and goes through; the other round-2 group was called with the
    // last round-1 game and nobody came for it either.
    EXPECT_EQ(Row(*p[0], cupId, 2, 0).GetString("Participate"), p[0]->id + "/no");
    EXPECT_EQ(Row(*p[0], cupId, 2, 0).GetString("Winner"), p[0]->id);
    EXPECT_EQ(Row(*p[0], cupId, 2, 1).GetString("Winner"), "no");
    EXPECT_EQ(Row(*p[0], cupId, 3, 0).GetString("Winner"), p[0]->id);
    ASSERT_TRUE(Until([&] { return p[0]->transactions.size() == 2; }));
    EXPECT_EQ(Balances(*p[0]).cash, 500);
    // The 100 coins went into the stake and the prize is paid in cash, so the coins stay at 0.
    EXPECT_EQ(Balances(*p[0]).coins, 0);
    PollFor(std::chrono::milliseconds(100));
    EXPECT_EQ(cupPushes[p[3]].size(), pushes + 1);  // one change, one push

    // Another deadline's length passes over a finished cup; the restarted server must not decide
    // or pay anything again.
    Restart(kDeadlineMs);
    PollFor(std::chrono::milliseconds(100));
    EXPECT_EQ(Stored(cupId).rounds[3][0].winner, p[0]->id);
    EXPECT_EQ(Balances(*p[0]).cash, 500);
    for (std::size_t i = 1; i < p.size(); ++i) EXPECT_EQ(Balances(*p[i]).cash, 0);
}

TEST_F(CupTest, AFinalNobodyPlaysPaysEachFinalistTheSecondPrizeOnceAcrossRestarts) {
    auto p = Entered("SNOOKER_8", 100);
    const std::string cupId = MatchIdOf(*p[0]);
    ASSERT_TRUE(StartSession(p));
    PlayGroup(cupId, 1, 0, *p[0], *p[1], *p[0]);
    PlayGroup(cupId, 1, 1, *p[2], *p[3], *p[3]);
    PlayGroup(cupId, 1, 2, *p[4], *p[5], *p[4]);
    PlayGroup(cupId, 1, 3, *p[6], *p[7], *p[7]);
    PlayGroup(cupId, 2, 0, *p[0], *p[3], *p[3]);
    PlayGroup(cupId, 2, 1, *p[4], *p[7], *p[4]);
    // The final is called as soon as both its seats are filled. Without that time on record the
    // restarted server would have no deadline to measure.
    ASSERT_EQ(Stored(cupId).rounds[3][0].calledMs > 0, true);

    // The deadline passes while the server is down; its next start decides the final.
    Restart(kDeadlineMs);
    // The new server decides the final on its own, without a player connecting, so the test polls
    // the store until the cup is marked finished.
    ASSERT_TRUE(Until([&] { return Stored(cupId).finished; }));
    cup::Bracket bracket = Stored(cupId);
    EXPECT_EQ(bracket.rounds[3][0].winner, "no");
    EXPECT_FALSE(bracket.payoutTransactionId.empty());
    EXPECT_EQ(Balances(*p[3]).cash, 100);
    EXPECT_EQ(Balances(*p[4]).cash, 100);

    Restart(kDeadlineMs);
    PollFor(std::chrono::milliseconds(100));
    EXPECT_EQ(Balances(*p[3]).cash, 100);
    EXPECT_EQ(Balances(*p[4]).cash, 100);
    // An unchanged transaction ID, together with the unchanged balances, shows that the second
    // restart did not book the payout again.
    EXPECT_EQ(Stored(cupId).payoutTransactionId, bracket.payoutTransactionId);
    for (auto* e : {p[0], p[1], p[2], p[5], p[6], p[7]}) EXPECT_EQ(Balances(*e).cash, 0);
}

TEST_F(CupTest, ASixteenEntrantDiceCupIsRefused) {
    auto& a = Player(1000);
    // The bracket code itself can form 16 entrants; it is the search that does not know this short
    // code for dice, while it accepts 80.
    EXPECT_EQ(Search(a, "DICE_16", 100).GetErrors().GetString("error"), "unknownShortCode");
    EXPECT_FALSE(Search(a, "DICE_80", 100).HasErrors());
    EXPECT_EQ(Search(a, "DICE_TOURNAMENT", 100, "M00_1_0").GetErrors().GetString("error"), "unknownGroup");
}

}  // namespace
}  // namespace server::testing
