/*
 * Takes challenges between logged-in players through their possible ends: started, declined,
 * expired or refused at creation. A challenge is described by a text such as 1/100/4, which gives
 * game, stake and number of players. The helpers send a request on the player's own client and
 * return its reply, while news for the players arrives as messages, so a test waits with Until
 * before it counts them. Once a challenge has started, its ID is passed to Search as the group
 * that keeps its players apart from the open pool.
 */
#include "tests/server/online/OnlineFixture.h"

namespace server::testing {
namespace {

using backend::ChallengeMessage;

class ChallengeTest : public OnlineFixture {
protected:
    // The end time is absolute: the lifetime is added to the fixture's clock, the one to use for
    // any other end time as well.
    backend::Reply Challenge(OnlinePlayer& from, const std::string& text, std::vector<std::string> ids,
                             std::int64_t lifetimeMs = 120000) {
        return Call(*from.client, backend::CreateChallengeRequest(*from.client)
                                      .SetChallengeMessage(text)
                                      .SetUsersToChallenge(std::move(ids))
                                      .SetEndTime(clock.NowMs() + lifetimeMs));
    }
    backend::Reply Accept(OnlinePlayer& p, const std::string& id) {
        return Call(*p.client, backend::AcceptChallengeRequest(*p.client).SetChallengeInstanceId(id));
    }
    backend::Reply Decline(OnlinePlayer& p, const std::string& id) {
        return Call(*p.client, backend::DeclineChallengeRequest(*p.client).SetChallengeInstanceId(id));
    }
};

TEST_F(ChallengeTest, AcceptedByAllItStartsAndMatchesExactlyItsPlayers) {
    auto& a = Player(1000);
    auto& b = Player(1000);
    auto& c = Player(1000);
    auto& d = Player(1000);
    auto& outsider = Player(1000);
    // The pages list the challenger among the players.
    auto created = Challenge(a, "1/100/4", {a.id, b.id, c.id, d.id});
    ASSERT_FALSE(created.HasErrors()) << created.GetErrors().ToJson();
    const std::string id = created.GetFields().GetString("challengeInstanceId").value_or("");
    ASSERT_TRUE(Until([&] { return d.Count(protocol::kChallengeIssuedMessage) == 1; }));
    EXPECT_EQ(a.Count(protocol::kChallengeIssuedMessage), 0u);
    ChallengeMessage issued(b.Last(protocol::kChallengeIssuedMessage));
    EXPECT_EQ(issued.GetChallengeId(), id);
    EXPECT_EQ(issued.GetChallengeMessage(), "1/100/4");
    EXPECT_EQ(issued.GetChallengerId(), a.id);
    // The challenger was in the list sent above, but is dropped from the challenged IDs and gets
    // no issued message.
    EXPECT_EQ(issued.GetChallengedIds(), (std::vector<std::string>{b.id, c.id, d.id}));

    // Before it starts the group admits nobody.
    EXPECT_EQ(Search(a, "WHOT_4", 100, id).GetErrors().GetString("error"), "unknownGroup");
    for (auto* p : {&b, &c, &d}) ASSERT_FALSE(Accept(*p, id).HasErrors());
    ASSERT_TRUE(Until([&] { return a.Count(protocol::kChallengeStartedMessage) == 1; }));
    for (auto* p : {&a, &b, &c, &d}) {
        // Three players accept and each acceptance is told to all four, the one who accepted
        // included, which makes three messages apiece.
        EXPECT_EQ(p->Count(protocol::kChallengeAcceptedMessage), 3u);
        EXPECT_EQ(p->Count(protocol::kChallengeStartedMessage), 1u);
    }
    // Four IDs after three acceptances: the challenger counts as having accepted without sending a
    // request.
    EXPECT_EQ(ChallengeMessage(a.Last(protocol::kChallengeAcceptedMessage)).GetAcceptedIds().size(), 4u);

    // The group holds its members to the challenge's terms: the outsider is not a member, 200 is
    // not the agreed stake, and WHOT_2 is not the four-player game.
    EXPECT_EQ(Search(outsider, "WHOT_4", 100, id).GetErrors().GetString("error"), "notInGroup");
    EXPECT_EQ(Search(a, "WHOT_4", 200, id).GetErrors().GetString("error"), "stakeMismatch");
    EXPECT_EQ(Search(a, "WHOT_2", 100, id).GetErrors().GetString("error"), "challengeMismatch");
    auto& stranger = Player(1000);
    ASSERT_FALSE(Search(stranger, "WHOT_4", 100).HasErrors());  // the open pool is another pool
    for (auto* p : {&a, &b, &c, &d}) ASSERT_FALSE(Search(*p, "WHOT_4", 100, id).HasErrors());
    ASSERT_TRUE(Until([&] { return d.Count(protocol::kMatchFoundMessage) == 1; }));
    auto participants = backend::MatchMessage(a.Last(protocol::kMatchFoundMessage)).GetParticipants();
    ASSERT_EQ(participants.size(), 4u);
    // Participants come in the order of the challenge, challenger first, and not by who accepted
    // or searched first.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(participants[i].id, (std::vector{a.id, b.id, c.id, d.id})[i]);
    // The stranger searched first with the same game and stake, yet is still waiting, because no
    // group was given.
    EXPECT_EQ(stranger.Count(protocol::kMatchFoundMessage), 0u);
}

TEST_F(ChallengeTest, ADeclineEndsItForEveryone) {
    auto& a = Player(1000);
    auto& b = Player(1000);
    const std::string id = Challenge(a, "5/200/2", {b.id}).GetFields().GetString("challengeInstanceId").value_or("");
    ASSERT_TRUE(Until([&] { return b.Count(protocol::kChallengeIssuedMessage) == 1; }));
    ASSERT_FALSE(Decline(b, id).HasErrors());
    ASSERT_TRUE(Until([&] { return a.Count(protocol::kChallengeDeclinedMessage) == 1; }));
    EXPECT_EQ(b.Count(protocol::kChallengeDeclinedMessage), 1u);
    EXPECT_EQ(ChallengeMessage(a.Last(protocol::kChallengeDeclinedMessage)).GetDeclinedIds(), std::vector{b.id});
    // An ended challenge is still recognised by its ID, so the answer differs from the one for an
    // unknown ID below. To matchmaking its group is simply unknown.
    EXPECT_EQ(Accept(b, id).GetErrors().GetString("error"), "challengeEnded");
    EXPECT_EQ(Search(a, "LUDO_2", 200, id).GetErrors().GetString("error"), "unknownGroup");
    // An empty or unknown ID is answered, not acted on.
    EXPECT_EQ(Decline(a, "").GetErrors().GetString("error"), "unknownChallenge");
    EXPECT_EQ(Decline(a, "Cnothing").GetErrors().GetString("error"), "unknownChallenge");
}

TEST_F(ChallengeTest, OneNotStartedByItsEndTimeExpires) {
    auto& a = Player(1000);
    auto& b = Player(1000);
    ASSERT_FALSE(Challenge(a, "4/100/2", {b.id}, 150).HasErrors());
    ASSERT_TRUE(Until([&] { return a.Count(protocol::kChallengeExpiredMessage) == 1; }));
    EXPECT_EQ(b.Count(protocol::kChallengeExpiredMessage), 1u);
    // End times at the edges of 64 bits: one already past, one capped at the longest life.
    auto past = Call(*a.client, backend::CreateChallengeRequest(*a.client)
                                    .SetChallengeMessage("4/100/2")
                                    .SetUsersToChallenge({b.id})
                                    .SetEndTime(INT64_MIN));
    // An end time in the past is no error at creation. The challenge is made and then expires like
    // any other, which brings the count to two.
    ASSERT_FALSE(past.HasErrors());
    ASSERT_TRUE(Until([&] { return a.Count(protocol::kChallengeExpiredMessage) == 2; }));
    auto far = Call(*a.client, backend::CreateChallengeRequest(*a.client)
                                   .SetChallengeMessage("4/100/2")
                                   .SetUsersToChallenge({b.id})
                                   .SetEndTime(INT64_MAX));
    ASSERT_FALSE(far.HasErrors());
    // If the far end time overflowed on its way to a delay, the challenge would expire at once and
    // the count would reach three within this wait.
    PollFor(std::chrono::milliseconds(100));
    EXPECT_EQ(a.Count(protocol::kChallengeExpiredMessage), 2u);
}

TEST_F(ChallengeTest, ChallengesTheGamesCannotSeatOrPayAreRefused) {
    // With 150 the challenger can pay a stake of 100 but not 200, which singles out the
    // insufficientBalance case below.
    auto& a = Player(150);
    auto& b = Player(1000);
    auto& c = Player(1000);
    struct Case {
        std::string text;
        std::vector<std::string> ids;
        std::string error;
    };
    // The error depends on the order of the checks. 3/100/4 names three players for four places,
    // but is refused for the count the game does not allow; 1/300/2 is refused for the stake
    // although the balance is short too. The large numbers test the parsing: -4294967196 +
    // 4294967296 = 100 and 4294967297 - 4294967296 = 1, so a cut to 32 bits would turn them into
    // valid values.
    const std::vector<Case> cases = {
        {"5/100/6", {b.id}, "playerCountNotAllowed"},  // six-player Ludo
        {"3/100/4", {b.id, c.id}, "playerCountNotAllowed"},  // four-player 8-ball
        {"1/300/2", {b.id}, "stakeNotListed"},
        {"1/-4294967196/2", {b.id}, "malformedChallenge"},  // 100 once narrowed to 32 bits
        {"4294967297/100/2", {b.id}, "malformedChallenge"},  // game 1 once narrowed
        {"1/200/2", {b.id}, "insufficientBalance"},
        {"1/100/4", {b.id}, "playerCountMismatch"},
        {"9/100/2", {b.id}, "malformedChallenge"},
        {"1/100", {b.id}, "malformedChallenge"},
        {"1/100/2/KICKOFF", {b.id}, "malformedChallenge"},
        {"1/100/2", {"nobody"}, "unknownPlayer"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        EXPECT_EQ(Challenge(a, k.text, k.ids).GetErrors().GetString("error"), k.error);
    }
    // The fourth part is accepted here for game 2, while KICKOFF was refused for game 1 above.
    EXPECT_FALSE(Challenge(a, "2/100/2/PENALTY", {b.id}).HasErrors());
    PollFor(std::chrono::milliseconds(50));
    // This one message belongs to the accepted challenge, so none of the refused ones that named
    // this player was delivered.
    EXPECT_EQ(b.Count(protocol::kChallengeIssuedMessage), 1u);
    // Accepting needs the stake too.
    auto& poor = Player(10);
    // The challenged player's balance does not stop the creation; 10 against a stake of 100 is
    // refused on acceptance.
    const std::string id = Challenge(b, "1/100/2", {poor.id}).GetFields().GetString("challengeInstanceId").value_or("");
    EXPECT_EQ(Accept(poor, id).GetErrors().GetString("error"), "insufficientBalance");
    EXPECT_EQ(Accept(c, id).GetErrors().GetString("error"), "notChallenged");
}

TEST_F(ChallengeTest, AFloodOfChallengesIsCutPerChallengerAndPerVictimWhoStaysServed) {
    auto& victim = Player(1000);
    auto& other = Player(1000);
    std::vector<OnlinePlayer*> challengers{&Player(1000), &Player(1000), &Player(1000)};
    int made = 0;
    for (auto* from : challengers)
        for (int i = 0; i < challenge::Challenges::kMadePerWindow; ++i)
            if (!Challenge(*from, "1/100/2", {victim.id}).HasErrors()) ++made;
    // The challengers together must send at least kIssuedPerWindow challenges for the victim's
    // limit to show. Keep three times kMadePerWindow at or above it when changing either limit.
    EXPECT_EQ(made, challenge::Challenges::kIssuedPerWindow);
    // The target is new and has received nothing, so it is the challenger's own limit that refuses
    // this one.
    EXPECT_EQ(Challenge(*challengers[0], "1/100/2", {other.id}).GetErrors().GetString("error"), "rateLimited");
    // A refused challenge reaches nobody, and the victim's link is untouched.
    const auto issued = static_cast<std::size_t>(challenge::Challenges::kIssuedPerWindow);
    ASSERT_TRUE(Until([&] { return victim.Count(protocol::kChallengeIssuedMessage) == issued; }));
    EXPECT_EQ(other.Count(protocol::kChallengeIssuedMessage), 0u);
    EXPECT_TRUE(victim.client->IsAvailable());
    EXPECT_FALSE(Event(*victim.client, "LOAD_DATA_PLAYER").HasErrors());
}

}  // namespace
}  // namespace server::testing
