/*
 * Sends searches from logged-in clients to a running server and checks who gets matched, which
 * searches are refused with which error, and how many stay in the pool. Each test makes its
 * players with Player, sends Search or CancelSearch, and then reads the pushed messages that Until
 * or PollFor has collected. What the players saw is compared with the server's own count from
 * Waiting(). A test that expects no match polls for 100 ms first, so that a wrong message would
 * have time to arrive.
 */
#include <set>

#include "tests/server/online/OnlineFixture.h"

namespace server::testing {
namespace {

using backend::MatchMessage;

class MatchmakingTest : public OnlineFixture {};

TEST_F(MatchmakingTest, PlayersOfOneCodeAndStakeAreMatchedWithDistinctPeersAndTokens) {
    for (auto [code, size] : {std::pair{"WHOT_2", 2}, {"LUDO_4", 4}, {"DICE_20", 20}}) {
        SCOPED_TRACE(code);
        // Players pile up over the three rounds, so first is 0, then 2, then 6, and the group of
        // this round begins at players[first].
        std::size_t first = players.size();
        auto group = Matched(size, code, 100);
        MatchMessage found(group[0]->Last(protocol::kMatchFoundMessage));
        const std::string matchId = found.GetMatchId().value_or("");
        // This has to stop the test on failure: back() on an empty id below would be undefined.
        ASSERT_GE(matchId.size(), 3u);
        EXPECT_NE(std::string::npos, std::string("0123456789abcdefABCDEF").find(matchId.back()));
        std::set<std::string> tokens;
        for (auto* p : group) {
            MatchMessage m(p->Last(protocol::kMatchFoundMessage));
            EXPECT_EQ(m.GetMatchId(), matchId);
            EXPECT_EQ(m.GetPort(), server->RelayPort());
            // Missing tokens all become the same empty string, so two of them fall together in the
            // set and the size check after the loop fails.
            tokens.insert(m.GetAccessToken().value_or(""));
            auto participants = m.GetParticipants();
            ASSERT_EQ(participants.size(), static_cast<std::size_t>(size));
            for (int i = 0; i < size; ++i) {
                // Seats follow the order of searching and peer ids count from 1. In the DICE_20
                // round seat 0 is peer 1, players[6] and "nick6".
                EXPECT_EQ(participants[i].peerId, static_cast<std::uint32_t>(i + 1));
                EXPECT_EQ(participants[i].id, players[first + i]->id);
                EXPECT_EQ(participants[i].displayName, "nick" + std::to_string(first + i));
            }
        }
        EXPECT_EQ(tokens.size(), static_cast<std::size_t>(size));
        // The first searcher watched the pool grow up to the last seat before the match.
        EXPECT_EQ(group[0]->Count(protocol::kMatchUpdatedMessage), static_cast<std::size_t>(size - 1));
    }
    EXPECT_EQ(server->Online().Matchmaking().Waiting(), 0u);
}

TEST_F(MatchmakingTest, SearchesOfOtherStakesCodesOrGroupsNeverMeet) {
    auto& a = Player(1000);
    auto& b = Player(1000);
    auto& c = Player(1000);
    ASSERT_FALSE(Search(a, "WHOT_2", 100).HasErrors());
    ASSERT_FALSE(Search(b, "WHOT_2", 200).HasErrors());
    ASSERT_FALSE(Search(c, "LUDO_2", 100).HasErrors());
    // There is no message to wait for when nothing should happen, so the clients are polled for a
    // fixed time.
    PollFor(std::chrono::milliseconds(100));
    for (auto* p : {&a, &b, &c}) EXPECT_EQ(p->Count(protocol::kMatchFoundMessage), 0u);
    auto& d = Player(1000);
    ASSERT_FALSE(Search(d, "WHOT_2", 100).HasErrors());
    ASSERT_TRUE(Until([&] { return d.Count(protocol::kMatchFoundMessage) == 1; }));
    // Only a shares both code and stake with d, and having searched first it holds seat 0.
    EXPECT_EQ(MatchMessage(d.Last(protocol::kMatchFoundMessage)).GetParticipants()[0].id, a.id);
    EXPECT_EQ(b.Count(protocol::kMatchFoundMessage) + c.Count(protocol::kMatchFoundMessage), 0u);
}

TEST_F(MatchmakingTest, CancelAndANewSearchLeaveThePool) {
    auto& a = Player(1000);
    auto& b = Player(1000);
    ASSERT_FALSE(Search(a, "WHOT_2", 100).HasErrors());
    ASSERT_FALSE(CancelSearch(a, "WHOT_2").HasErrors());
    ASSERT_FALSE(CancelSearch(a, "WHOT_2").HasErrors());  // nothing left to cancel: still fine
    ASSERT_FALSE(Search(b, "WHOT_2", 100).HasErrors());
    // One pool at a time: b's new search replaces the old one.
    ASSERT_FALSE(Search(b, "LUDO_2", 100).HasErrors());
    // The third player searches the pool that a cancelled and b left. A stale entry of either one
    // would complete a pair with c at once.
    auto& c = Player(1000);
    ASSERT_FALSE(Search(c, "WHOT_2", 100).HasErrors());
    PollFor(std::chrono::milliseconds(100));
    EXPECT_EQ(a.Count(protocol::kMatchFoundMessage) + b.Count(protocol::kMatchFoundMessage) +
                  c.Count(protocol::kMatchFoundMessage),
              0u);
    // The two still waiting are b in LUDO_2 and c in WHOT_2; a has no search left.
    EXPECT_EQ(server->Online().Matchmaking().Waiting(), 2u);
}

class MatchmakingTimeoutTest : public OnlineFixture {
    // Runs after the fixture has set 5000 ms, which would be as long as the default patience of
    // Until.
    void Tune(match::PlaySettings& s) override { s.searchTimeoutMs = 200; }
};

TEST_F(MatchmakingTimeoutTest, AnUnansweredSearchEndsWithMatchNotFound) {
    auto& a = Player(1000);
    ASSERT_FALSE(Search(a, "DICE_4", 500).HasErrors());
    ASSERT_TRUE(Until([&] { return a.Count(protocol::kMatchNotFoundMessage) == 1; }));
    EXPECT_EQ(MatchMessage(a.Last(protocol::kMatchNotFoundMessage)).GetMatchShortCode(), "DICE_4");
    EXPECT_EQ(server->Online().Matchmaking().Waiting(), 0u);
}

TEST_F(MatchmakingTest, BadSearchesAreRefusedAndPoolNothing) {
    auto& rich = Player(100000, 100000);
    // Coins and cash count together towards a stake, and 50 + 40 = 90 still falls short of 100.
    auto& poor = Player(50, 40);
    struct Case {
        OnlinePlayer* player;
        std::string code;
        std::int64_t stake;
        std::string group;
        protocol::Json data;
        std::string error;
    };
    // The player in a row matters too. The wide negative stake is sent by poor: cut down to 100 it
    // would come back as insufficientBalance, so stakeNotListed shows that the full 64-bit value
    // was checked, and checked before the balance.
    const std::vector<Case> cases = {
        {&rich, "WHOT_3", 100, "", {}, "unknownShortCode"},
        {&rich, "LUDO_6", 100, "", {}, "unknownShortCode"},
        {&rich, "DICE_16", 100, "", {}, "unknownShortCode"},
        {&rich, "CHESS_2", 100, "", {}, "unknownShortCode"},
        {&rich, "WHOT_2", 300, "", {}, "stakeNotListed"},
        // Read as a 32-bit int this would be the listed 100.
        {&poor, "WHOT_2", 100 - (std::int64_t{1} << 32), "", {}, "stakeNotListed"},
        {&rich, "WHOT_2", -100, "", {}, "stakeNotListed"},
        {&poor, "WHOT_2", 100, "", {}, "insufficientBalance"},
        {&rich, "WHOT_2", 100, "CHAMPIONSHIP", {}, "notInGroup"},
        {&rich, "SOCCER_2_KICKOFF", 100, "CHAMPIONSHIP", {}, "unknownShortCode"},  // the season has no Soccer
        {&rich, "WHOT_2", 100, "Cdeadbeef", {}, "unknownGroup"},
        {&rich, "LUDO_TOURNAMENT", 100, "M1_1_0", {}, "unknownGroup"},
        {&rich, "WHOT_2", 100, "", {{"BetAmount", 500}}, "matchDataMismatch"},
        {&rich, "WHOT_4", 100, "", {{"EndCondition", 2}}, "matchDataMismatch"},
        {&rich, "WHOT_2", 100, "", {{"WinAmounts", "200"}}, "matchDataMismatch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code + " " + c.error);
        // A row with {} holds a null Json, which is sent as the empty object that Search uses by
        // default.
        auto reply = Search(*c.player, c.code, c.stake, c.group, c.data.is_null() ? protocol::Json::object() : c.data);
        EXPECT_EQ(reply.GetErrors().GetString("error"), c.error);
    }
    // A refused search must leave no entry behind, or a later player could be matched with it.
    EXPECT_EQ(server->Online().Matchmaking().Waiting(), 0u);
    // The announced figures the server agrees with pass.
    auto ok = Search(rich, "WHOT_2", 100, "", {{"BetAmount", 100}, {"EndCondition", 2}, {"WinAmounts", "170"}});
    EXPECT_FALSE(ok.HasErrors()) << ok.GetErrors().ToJson();
    // DICE_20 announces two amounts, joined by a slash. For WHOT_2 the agreed figure was 170,
    // while "200", the whole pot of 2 x 100, is refused in the table above.
    auto dice = Search(rich, "DICE_20", 500, "", {{"BetAmount", 500}, {"EndCondition", 20}, {"WinAmounts", "6000/1500"}});
    EXPECT_FALSE(dice.HasErrors()) << dice.GetErrors().ToJson();
    // Two accepted searches have moved no money: a search only checks that the stake is covered.
    EXPECT_EQ(Balances(rich).coins, 100000);
    EXPECT_EQ(Balances(poor).cash, 40);
    // Coins and cash whose sum leaves 64 bits still cover a stake.
    auto& whale = Player(INT64_MAX, 1);
    // A wrapped sum of INT64_MAX + 1 would be negative and make the richest player look unable to
    // pay.
    EXPECT_FALSE(Search(whale, "LUDO_2", 100).HasErrors());
}

}  // namespace
}  // namespace server::testing
