/*
 * Plays dice matches against the server's dice script through connected test players, checking the
 * packets they receive, their transactions and the order in which the script books and announces.
 * A test queues die faces, starts a match and sends roll requests; the script draws its dice
 * through the fixture's callback and broadcasts scores and round results. Each received packet can
 * be inspected on the player, while the recorded script writes its own actions to a log shared
 * with the fixture. Options have to be set before the session starts, because the script is built
 * with them, but faces may be queued later, since the callback reads the queue at each draw.
 */
#include <algorithm>
#include <deque>
#include <random>

#include "games/dice/rules/DiceMatch.h"
#include "match/rules/PrizeRules.h"
#include "protocol/IdList.h"
#include "server/scripts/DiceScript.h"
#include "tests/server/online/OnlineFixture.h"
#include "tests/server/online/RecordingServices.h"

namespace server::testing {
namespace {

using protocol::PacketData;
using scripts::DiceScript;
namespace wire = DICE::wire;

class DiceScriptTest : public OnlineFixture {
protected:
    std::vector<std::string> PotGames() const override { return {}; }
    void SetUp() override {
        OnlineFixture::SetUp();
        // Ten seconds keeps the round clock out of tests whose players roll promptly. Tests about
        // the clock set a shorter value before Started.
        options.roundMs = 10'000;
        options.graceMs = 0;
        options.countdownMs = 60;
        options.scoreDelayMs = 20;
        // The queued faces first, then a seeded engine.
        options.dice = [this](int lo, int hi) {
            // Counts single dice, so one accepted roll adds two. Queued and random dice both
            // count, which lets a test prove that a refused request drew nothing.
            ++drawn;
            // The range applies to the random dice alone. A queued face is returned as it is, so
            // tests must queue values from 1 to 6.
            if (faces.empty()) return std::uniform_int_distribution<int>(lo, hi)(engine);
            const int face = faces.front();
            faces.pop_front();
            return face;
        };
        // The factory reads the options when the session creates its script, so changes made after
        // SetUp but before Started still take effect.
        server->Online().Scripts().Register("DICE", [this](relay::SessionServices& services) {
            return std::make_unique<RecordedScript<DiceScript>>(services, options, log);
        });
    }

    // Matched and started; returned in seat (peer) order.
    std::vector<OnlinePlayer*> Started(int count, std::int64_t stake = 100, std::int64_t coins = 1000) {
        auto group = Matched(count, "DICE_" + std::to_string(count), stake, coins);
        EXPECT_TRUE(StartSession(group));
        auto participants = backend::MatchMessage(group[0]->Last(protocol::kMatchFoundMessage)).GetParticipants();
        // Walks the participants of the match message on the outside and the group on the inside,
        // so the result follows the message's order and not that of the group. An id without a
        // matching player would shorten the list, which the size check reports before tests index
        // by seat.
        std::vector<OnlinePlayer*> seats;
        for (const auto& participant : participants)
            for (auto* p : group)
                if (p->id == participant.id) seats.push_back(p);
        EXPECT_EQ(seats.size(), group.size());
        return seats;
    }

    // Waits until each player in the group holds at least `count` packets of this opcode. More
    // also passes, so tests that forbid extras check the exact size afterwards.
    bool Arrived(const std::vector<OnlinePlayer*>& group, std::int32_t opCode, std::size_t count) {
        return Until([&] {
            for (auto* p : group)
                if (p->PacketsOf(opCode).size() < count) return false;
            return true;
        });
    }
    // A roll request; resent while the round has not yet opened (a second request in an open
    // round is ignored, so a resend never rolls twice).
    void Roll(OnlinePlayer& p) {
        // Counts the roll results this player has received, whoever rolled. Players must therefore
        // roll one after another: a result from someone else arriving meanwhile would be taken for
        // this one's. Forty tries of 100 ms give up after about four seconds.
        const std::size_t before = p.PacketsOf(wire::kRoll).size();
        for (int attempt = 0; attempt < 40; ++attempt) {
            p.rt->Send(wire::kRoll, {}, {0});
            if (Until([&] { return p.PacketsOf(wire::kRoll).size() > before; }, std::chrono::milliseconds(100)))
                return;
        }
        ADD_FAILURE() << "no roll result for " << p.id;
    }
    // A state request answered: also a barrier, since the script handles a sender's packets in order.
    PacketData State(OnlinePlayer& p) {
        // Counted before sending, so an older reply is not taken for the new one. If no reply
        // comes, the expectation fails and the latest earlier reply, or an empty packet, is
        // returned.
        const std::size_t before = p.PacketsOf(wire::kState).size();
        p.rt->Send(wire::kState, {}, {0});
        EXPECT_TRUE(Until([&] { return p.PacketsOf(wire::kState).size() > before; }));
        auto replies = p.PacketsOf(wire::kState);
        return replies.empty() ? PacketData() : replies.back().data;
    }
    // The sum goes under key 3 and the two dice under 4 and 5: a throw of 6 and 5 gives 11, 6, 5.
    static PacketData RollResult(const std::string& id, int first, int second) {
        return PacketData().SetString(2, id).SetInt(3, first + second).SetInt(4, first).SetInt(5, second);
    }
    static std::string Ids(const std::vector<OnlinePlayer*>& players) {
        std::vector<std::string> ids;
        for (auto* p : players) ids.push_back(p->id);
        return protocol::JoinIds(ids);
    }
    // An absent entry gives log.size(). An EXPECT_LT with it on the left then fails, and comparing
    // the index with log.size() tests for presence.
    std::size_t LogIndex(const std::string& entry) const {
        return static_cast<std::size_t>(std::find(log.begin(), log.end(), entry) - log.begin());
    }
    // Searches from the back and converts to a forward index: with five entries and the match at
    // index 3, rend - it is 4, less one gives 3. An absent entry gives 0, which no index is below.
    std::size_t LastLogIndex(const std::string& entry) const {
        const auto it = std::find(log.rbegin(), log.rend(), entry);
        return it == log.rend() ? 0 : static_cast<std::size_t>(log.rend() - it - 1);
    }
    // Matches only at the start of an entry, so "settled" counts every settlement and "settled "
    // with an id counts those whose list begins with that id.
    std::size_t LogCount(const std::string& prefix) const {
        return static_cast<std::size_t>(
            std::count_if(log.begin(), log.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
    }

    scripts::DiceScriptOptions options;
    // Consumed two per accepted roll, in the order the server handles the requests and not by
    // seat.
    std::deque<int> faces;
    int drawn = 0;  // dice drawn by the script
    std::mt19937 engine{20240611};
    std::vector<std::string> log;
};

TEST_F(DiceScriptTest, TheServerRollsOncePerPlayerAndTheJudgedRoundPaysBeforeItsResult) {
    // The first player gets 6 + 5 = 11 and the second 1 + 2 = 3. If the repeated request below
    // drew dice, it would take the 1 and 2 meant for the second player.
    faces = {6, 5, 1, 2};
    auto seats = Started(2);
    auto& a = *seats[0];
    auto& b = *seats[1];

    Roll(a);
    a.rt->Send(wire::kRoll, {}, {0});  // a second roll in the round
    PacketData mid = State(a);
    EXPECT_EQ(mid.GetInt(2), 1);
    EXPECT_EQ(mid.GetString(3), Ids(seats));
    // One score per seat, in the order of the ids under key 3. A player who has not rolled yet
    // shows as 0.
    EXPECT_EQ(mid.GetString(4), "11/0");
    EXPECT_EQ(mid.GetString(5), "");
    ASSERT_TRUE(mid.GetFloat(1));
    EXPECT_GE(*mid.GetFloat(1), 0.0f);
    EXPECT_LE(*mid.GetFloat(1), static_cast<float>(options.roundMs));
    ASSERT_TRUE(Arrived(seats, wire::kRoll, 1));
    for (auto* p : seats) {
        // The exact count shows that the second request was not broadcast, and sender 0 that the
        // result comes from the server and not from a player's peer.
        ASSERT_EQ(p->PacketsOf(wire::kRoll).size(), 1u);
        EXPECT_EQ(p->PacketsOf(wire::kRoll)[0].sender, 0u);
        EXPECT_EQ(p->PacketsOf(wire::kRoll)[0].data, RollResult(a.id, 6, 5));
    }

    Roll(b);
    ASSERT_TRUE(Arrived(seats, wire::kRoundResult, 1));
    for (auto* p : seats) {
        EXPECT_EQ(p->PacketsOf(wire::kRoll)[1].data, RollResult(b.id, 1, 2));
        PacketData result = p->PacketsOf(wire::kRoundResult)[0].data;
        // Key 1 holds the round's best score, key 2 the players who threw it and key 3 the places
        // won so far.
        EXPECT_EQ(result.GetInt(1), 11);
        EXPECT_EQ(result.GetString(2), a.id);
        EXPECT_EQ(result.GetString(3), a.id);
    }
    EXPECT_EQ(LogCount("settled"), 1u);
    EXPECT_LT(LogIndex("settled " + a.id), LogIndex("25"));

    // The winner has two transactions, stake and prize; the loser has only the stake.
    ASSERT_TRUE(Until([&] { return a.transactions.size() == 2 && b.transactions.size() == 1; }));
    // The loser's copy of the result also names the winner's payout, so this is compared with a
    // transaction of the other player.
    EXPECT_EQ(b.PacketsOf(wire::kRoundResult)[0].data.GetString(5), a.transactions.back().GetString("ID"));
    // The stake leaves 1000 - 100 = 900 coins for both players. The prize is booked as cash, so
    // the winner's coins do not rise again.
    EXPECT_EQ(Balances(a).coins, 900);
    EXPECT_EQ(Balances(a).cash, prize::NetPrize(2, 100));
    EXPECT_EQ(Balances(b).coins, 900);
    EXPECT_EQ(Balances(b).cash, 0);

    // Over: no more rolls, and the state says so.
    b.rt->Send(wire::kRoll, {}, {0});
    EXPECT_EQ(State(b).GetInt(2), 0);
    EXPECT_EQ(b.PacketsOf(wire::kRoll).size(), 2u);
}

// Whatever makes a roll request one the round does not allow (a second one in the round, one
// between rounds, one from a player already placed, one after the match), it reaches nobody,
// draws no dice, books nothing and leaves the scores and places as they were.
TEST_F(DiceScriptTest, ARollRequestTheRoundDoesNotAllowChangesNothingForAnyone) {
    const std::int64_t stake = 10000;
    // The gap between rounds must outlast the "between rounds" check below, with its two state
    // requests and 50 ms of polling. If the next round opened meanwhile, the roll would be
    // allowed.
    options.countdownMs = 1500;
    auto seats = Started(10, stake, stake);
    // What every seat has heard (state replies aside, which only the asker gets) and been booked.
    auto heard = [&] {
        // State replies are subtracted because the check itself asks for two of them. Otherwise
        // the sender's count would always differ.
        std::vector<std::pair<std::size_t, std::size_t>> seen;
        for (auto* p : seats) seen.emplace_back(p->packets.size() - p->PacketsOf(wire::kState).size(), p->transactions.size());
        return seen;
    };
    auto refused = [&](OnlinePlayer& sender, const char* when) {
        SCOPED_TRACE(when);
        // The first state request is answered before the counts are taken, so packets this player
        // sent earlier are already handled and cannot blur the comparison.
        const PacketData before = State(sender);
        const auto heardBefore = heard();
        const int drawnBefore = drawn;
        sender.rt->Send(wire::kRoll, {}, {0});
        // Its reply shows that the roll request has been handled. The pause after it gives a stray
        // broadcast time to reach the other seats.
        const PacketData after = State(sender);
        PollFor(std::chrono::milliseconds(50));
        EXPECT_EQ(heard(), heardBefore);
        EXPECT_EQ(drawn, drawnBefore);
        EXPECT_EQ(after.GetInt(2), before.GetInt(2));
        // Players, scores and places must match. Key 1 is left out because the remaining time runs
        // down between the two replies.
        for (std::uint32_t key : {3u, 4u, 5u}) EXPECT_EQ(after.GetString(key), before.GetString(key)) << key;
    };
    // Every seat not in `skip` rolls: `winner` throws 6 and `second`, the others 4 at most.
    auto rollTheRest = [&](std::initializer_list<int> skip, int winner, int second) {
        for (int seat = 0; seat < 10; ++seat) {
            if (std::find(skip.begin(), skip.end(), seat) != skip.end()) continue;
            // Queued just before the seat rolls, so the dice belong to it. The others throw at
            // most 3 + 1 = 4, as seat 2 does, which stays below either winner's total.
            faces.insert(faces.end(), {seat == winner ? 6 : seat % 3 + 1, seat == winner ? second : 1});
            Roll(*seats[static_cast<std::size_t>(seat)]);
        }
    };

    faces = {1, 1};
    Roll(*seats[0]);
    faces.clear();
    refused(*seats[0], "twice in a round");
    rollTheRest({0}, 1, 6);
    ASSERT_TRUE(Arrived(seats, wire::kRoundResult, 1));
    ASSERT_EQ(seats[0]->PacketsOf(wire::kRoundResult)[0].data.GetString(3), seats[1]->id);
    refused(*seats[2], "between rounds");

    faces = {1, 2};
    // Roll returns only once round 2 is open. The refusal that follows is therefore due to seat 1
    // already holding a place and not to the countdown.
    Roll(*seats[0]);
    faces.clear();
    refused(*seats[1], "by a placed player");
    rollTheRest({0, 1}, 7, 5);
    ASSERT_TRUE(Arrived(seats, wire::kRoundResult, 2));
    ASSERT_EQ(seats[0]->PacketsOf(wire::kRoundResult)[1].data.GetString(3), seats[1]->id + "/" + seats[7]->id);
    // Transactions are part of what is compared, so the payout must be booked before the baseline
    // is taken. Otherwise it could arrive during the check and look like an effect of the roll.
    ASSERT_TRUE(Until([&] { return seats[7]->transactions.size() == 2; }));
    refused(*seats[3], "after the match");
}

TEST_F(DiceScriptTest, ADrawIsPlayedAgainByEveryContenderForTheSamePlace) {
    // Long enough for the early roll request and the state reply after it to fall inside the
    // countdown.
    options.countdownMs = 400;
    // Round one is 3 + 3 against 4 + 2, a draw at 6. The replay is 1 + 1 = 2 against 2 + 1 = 3, so
    // the second player wins.
    faces = {3, 3, 4, 2, 1, 1, 2, 1};
    auto seats = Started(2);
    auto& a = *seats[0];
    auto& b = *seats[1];
    Roll(a);
    Roll(b);
    ASSERT_TRUE(Arrived(seats, wire::kRoundResult, 1));
    PacketData draw = a.PacketsOf(wire::kRoundResult)[0].data;
    EXPECT_EQ(draw.GetInt(1), 6);
    EXPECT_EQ(draw.GetString(2), a.id + "/" + b.id);
    // A draw awards no place, so both the place list and the payout's transaction id stay empty.
    EXPECT_EQ(draw.GetString(3), "");
    EXPECT_EQ(draw.GetString(5), "");
    EXPECT_EQ(LogCount("settled"), 0u);

    // During the countdown no round is open.
    a.rt->Send(wire::kRoll, {}, {0});
    State(a);
    EXPECT_EQ(a.PacketsOf(wire::kRoll).size(), 2u);

    Roll(a);
    Roll(b);
    ASSERT_TRUE(Arrived(seats, wire::kRoundResult, 2));
    for (auto* p : seats) {
        auto rolls = p->PacketsOf(wire::kRoll);
        // Two rolls from each round. The request sent during the countdown was dropped, not kept
        // for the next round, where it would have added a fifth.
        ASSERT_EQ(rolls.size(), 4u);
        EXPECT_EQ(rolls[2].data, RollResult(a.id, 1, 1));
        EXPECT_EQ(rolls[3].data, RollResult(b.id, 2, 1));
        PacketData result = p->PacketsOf(wire::kRoundResult)[1].data;
        EXPECT_EQ(result.GetInt(1), 3);
        EXPECT_EQ(result.GetString(2), b.id);
        EXPECT_EQ(result.GetString(3), b.id);
    }
    EXPECT_LT(LogIndex("settled " + b.id), log.size());
}

TEST_F(DiceScriptTest, WhenTheRoundClockRunsOutAPlayerWhoDidNotRollScoresNothing) {
    options.roundMs = 300;
    // Two ones are the lowest throw there is, yet their 2 beats the 0 of a player who did not
    // roll.
    faces = {1, 1};
    auto seats = Started(2);
    auto& a = *seats[0];
    auto& b = *seats[1];
    Roll(a);
    ASSERT_TRUE(Arrived(seats, wire::kRoundResult, 1));
    PacketData result = b.PacketsOf(wire::kRoundResult)[0].data;
    EXPECT_EQ(result.GetInt(1), 2);
    EXPECT_EQ(result.GetString(2), a.id);
    EXPECT_EQ(result.GetString(3), a.id);
    EXPECT_EQ(LogCount("settled " + a.id), 1u);
    // Too late: the round was judged without it.
    b.rt->Send(wire::kRoll, {}, {0});
    State(b);
    EXPECT_EQ(b.PacketsOf(wire::kRoll).size(), 1u);
}

TEST_F(DiceScriptTest, PlayersWhoNeverRollAreCancelledWithTheirStakesBack) {
    options.roundMs = 100;
    options.maxIdleRounds = 3;
    auto seats = Started(2);
    ASSERT_TRUE(Arrived(seats, protocol::opcode::kCancelGame, 1));
    for (auto* p : seats) {
        auto results = p->PacketsOf(wire::kRoundResult);
        // The last idle draw is not announced: cancel game ends it.
        ASSERT_EQ(results.size(), 2u);
        // With nobody rolling, each player scores 0, so an idle round is judged as a draw among
        // them all. Three idle rounds give two such results, then the cancellation.
        for (const auto& r : results) {
            EXPECT_EQ(r.data.GetInt(1), 0);
            EXPECT_EQ(r.data.GetString(2), Ids(seats));
            EXPECT_EQ(r.data.GetString(3), "");
        }
    }
    EXPECT_EQ(LogCount("settled"), 0u);
    EXPECT_EQ(LogCount("cancel"), 1u);
    for (auto* p : seats) {
        // The stake and its refund: 1000 - 100 + 100 coins.
        ASSERT_TRUE(Until([&] { return p->transactions.size() == 2; }));
        EXPECT_EQ(Balances(*p).coins, 1000);
    }
}

TEST_F(DiceScriptTest, TenPlayersFillTwoPaidPlacesThatArePaidOnceInPlaceOrder) {
    const std::int64_t stake = 10000;
    const std::vector<int> amounts = prize::DicePlaces(10, static_cast<int>(stake));
    ASSERT_EQ(amounts.size(), 2u);
    auto seats = Started(10, stake, stake);
    // Round 1: seat 1 alone throws 12.
    for (int seat = 0; seat < 10; ++seat) {
        // The other seats throw at most 5 + 1 = 6, so seat 1 is the only one with the best score
        // and there is no draw.
        const std::deque<int> roll = seat == 1 ? std::deque<int>{6, 6} : std::deque<int>{seat % 5 + 1, 1};
        faces.insert(faces.end(), roll.begin(), roll.end());
    }
    for (auto* p : seats) Roll(*p);
    ASSERT_TRUE(Arrived(seats, wire::kRoundResult, 1));
    PacketData first = seats[0]->PacketsOf(wire::kRoundResult)[0].data;
    EXPECT_EQ(first.GetString(2), seats[1]->id);
    EXPECT_EQ(first.GetString(3), seats[1]->id);
    // Winning first place does not settle the match by itself. The money waits until the second
    // place is decided too.
    EXPECT_EQ(LogCount("settled"), 0u);

    // Round 2, for second place: the placed player's request is ignored; seat 7 throws 11.
    for (int seat = 0; seat < 10; ++seat) {
        // No dice are queued for the placed seat. If its request were accepted, it would take seat
        // 2's faces and shift the throws of those after it, and seat 7 would no longer get 6 and
        // 5.
        if (seat == 1) continue;
        const std::deque<int> roll = seat == 7 ? std::deque<int>{6, 5} : std::deque<int>{seat % 4 + 1, 2};
        faces.insert(faces.end(), roll.begin(), roll.end());
    }
    // Seat 0 rolls first so that round 2 is known to be open when the placed player's request
    // arrives.
    Roll(*seats[0]);
    seats[1]->rt->Send(wire::kRoll, {}, {0});
    State(*seats[1]);
    for (int seat = 2; seat < 10; ++seat) Roll(*seats[seat]);
    ASSERT_TRUE(Arrived(seats, wire::kRoundResult, 2));
    for (auto* p : seats) {
        // Ten rolls in round 1 and nine in round 2.
        EXPECT_EQ(p->PacketsOf(wire::kRoll).size(), 19u);
        PacketData last = p->PacketsOf(wire::kRoundResult)[1].data;
        EXPECT_EQ(last.GetInt(1), 11);
        EXPECT_EQ(last.GetString(3), seats[1]->id + "/" + seats[7]->id);
    }
    const std::string settled = "settled " + seats[1]->id + "/" + seats[7]->id;
    EXPECT_EQ(LogCount("settled"), 1u);
    // Measured against the last "25", because an earlier one may have been logged in round 1,
    // before anything was settled.
    EXPECT_LT(LogIndex(settled), LastLogIndex("25"));

    for (int seat = 0; seat < 10; ++seat) {
        auto& p = *seats[seat];
        const int prize = seat == 1 ? amounts[0] : seat == 7 ? amounts[1] : 0;
        ASSERT_TRUE(Until([&] { return p.transactions.size() == (prize ? 2u : 1u); })) << seat;
        EXPECT_EQ(Balances(p).coins, 0) << seat;
        EXPECT_EQ(Balances(p).cash, prize) << seat;
    }
}

TEST_F(DiceScriptTest, WhenTheRestStopRollingThePlacesAlreadyWonArePaidAndTheIdleAreSentHome) {
    const std::int64_t stake = 10000;
    const std::vector<int> amounts = prize::DicePlaces(10, static_cast<int>(stake));
    options.roundMs = 100;
    // Two rounds without a roll end the match, even though one place is still open.
    options.maxIdleRounds = 2;
    auto seats = Started(10, stake, stake);
    for (int seat = 0; seat < 10; ++seat) {
        const std::deque<int> roll = seat == 4 ? std::deque<int>{6, 6} : std::deque<int>{1, 1};
        faces.insert(faces.end(), roll.begin(), roll.end());
    }
    for (auto* p : seats) Roll(*p);
    std::vector<OnlinePlayer*> idle;
    for (auto* p : seats)
        if (p != seats[4]) idle.push_back(p);
    ASSERT_TRUE(Arrived(idle, protocol::opcode::kCancelGame, 1));
    EXPECT_EQ(LogCount("settled"), 1u);
    EXPECT_LT(LogIndex("settled " + seats[4]->id), LogIndex("102"));
    // Gives a wrongly sent cancellation time to reach the placed player before its absence is
    // checked.
    PollFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(seats[4]->PacketsOf(protocol::opcode::kCancelGame).empty());
    ASSERT_TRUE(Until([&] { return seats[4]->transactions.size() == 2; }));
    EXPECT_EQ(Balances(*seats[4]).cash, amounts[0]);
    // The stake was each player's whole balance, so 0 means no refund. Unlike a match in which
    // nobody ever rolled, this one had a place to pay.
    for (auto* p : idle) EXPECT_EQ(Balances(*p).coins + Balances(*p).cash, 0);
}

TEST_F(DiceScriptTest, WhenEveryUnplacedPlayerLeavesThePlacedOneHearsItsPlaceAndIsPaid) {
    const std::int64_t stake = 10000;
    const std::vector<int> amounts = prize::DicePlaces(10, static_cast<int>(stake));
    // The place is won while its result still waits for the last score to show.
    options.scoreDelayMs = 400;
    auto seats = Started(10, stake, stake);
    for (int seat = 0; seat < 10; ++seat) {
        const std::deque<int> roll = seat == 4 ? std::deque<int>{6, 6} : std::deque<int>{1, 1};
        faces.insert(faces.end(), roll.begin(), roll.end());
    }
    for (auto* p : seats) Roll(*p);
    for (auto* p : seats)
        if (p != seats[4]) p->rt->Send(protocol::opcode::kPlayerLeft, {}, {0});
    auto& placed = *seats[4];
    ASSERT_TRUE(Arrived({&placed}, wire::kRoundResult, 1));
    // Leaves time for a second result to arrive, so that the exact count below means the place was
    // announced once.
    PollFor(std::chrono::milliseconds(50));
    ASSERT_EQ(placed.PacketsOf(wire::kRoundResult).size(), 1u);
    PacketData result = placed.PacketsOf(wire::kRoundResult)[0].data;
    EXPECT_EQ(result.GetString(2), placed.id);
    EXPECT_EQ(result.GetString(3), placed.id);
    EXPECT_EQ(LogCount("settled " + placed.id), 1u);
    ASSERT_TRUE(Until([&] { return placed.transactions.size() == 2; }));
    EXPECT_EQ(Balances(placed).cash, amounts[0]);
}

TEST_F(DiceScriptTest, ALeaversRollNoLongerCountsAndTheOthersPlayOn) {
    // Dice go out in rolling order: the second player, who rolls first, gets 12 and leaves, so the
    // other's 1 + 1 = 2 becomes the best score.
    faces = {6, 6, 1, 1};
    auto seats = Started(2);
    auto& a = *seats[0];
    auto& b = *seats[1];
    Roll(b);
    b.rt->Send(protocol::opcode::kPlayerLeft, {}, {0});
    ASSERT_TRUE(Until([&] { return !a.PacketsOf(protocol::opcode::kPlayerLeft).empty(); }));
    EXPECT_EQ(a.PacketsOf(protocol::opcode::kPlayerLeft)[0].data.GetString(2), b.id);
    Roll(a);
    ASSERT_TRUE(Arrived({&a}, wire::kRoundResult, 1));
    PacketData result = a.PacketsOf(wire::kRoundResult)[0].data;
    EXPECT_EQ(result.GetInt(1), 2);
    EXPECT_EQ(result.GetString(2), a.id);
    EXPECT_EQ(result.GetString(3), a.id);
    ASSERT_TRUE(Until([&] { return a.transactions.size() == 2; }));
    // The prize is still worked out for two stakes. The leaver's 100 stays in the pot and its
    // balance remains at 900.
    EXPECT_EQ(Balances(a).cash, prize::NetPrize(2, 100));
    EXPECT_EQ(Balances(b).coins + Balances(b).cash, 900);
}

TEST_F(DiceScriptTest, ALeaverWhoHadNotRolledCompletesTheRound) {
    faces = {2, 2, 6, 3, 1, 1};
    auto seats = Started(4);
    for (int seat = 0; seat < 3; ++seat) Roll(*seats[seat]);
    // Three scores, 4, 9 and 2, are in and the round still waits for the fourth player. The result
    // below can then be put down to the leave.
    EXPECT_TRUE(seats[0]->PacketsOf(wire::kRoundResult).empty());
    seats[3]->rt->Send(protocol::opcode::kPlayerLeft, {}, {0});
    std::vector<OnlinePlayer*> stay(seats.begin(), seats.begin() + 3);
    ASSERT_TRUE(Arrived(stay, wire::kRoundResult, 1));
    for (auto* p : stay) {
        PacketData result = p->PacketsOf(wire::kRoundResult)[0].data;
        EXPECT_EQ(result.GetInt(1), 9);
        EXPECT_EQ(result.GetString(3), seats[1]->id);
    }
    EXPECT_EQ(LogCount("settled " + seats[1]->id), 1u);
}

}  // namespace
}  // namespace server::testing
