/*
 * Feeds hand-built shots to the referee and checks both halves of its judgement: the verdict,
 * which tells what happened, and the next match state, which play continues from. Tables cover the
 * break and later play, with player 1 shooting, and focused tests follow groups, pocket calls,
 * time-outs and finished games across several judgements. Where a test chains shots, the state
 * returned by one judgement is the input of the next. A seeded random run closes the file by
 * checking relations that must hold between any state and its successor, whatever the shot.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "games/snooker/rules/SnookerIntents.h"
#include "games/snooker/rules/Snooker_StaticStrings.h"
#include "tests/games/snooker/rules/SnookerTestSupport.h"

namespace SNOOKER {
namespace {

using test::Groups;
using test::OpenTable;
using test::Poted;
using test::Shot;
using test::SolidsCleared;
namespace Texts = Snooker_StaticStrings;

// Names for the flag that NewMatch, Groups and SolidsCleared take. It changes the outcome of the
// same shot: a miss gives ball in hand only in practice, and the 8 needs a called pocket only
// online.
constexpr bool kOnline = true, kPractice = false;
constexpr CueBallSpot kStays = CueBallSpot::Stays, kCentre = CueBallSpot::CentreSpot,
                      kHead = CueBallSpot::HeadSpot;

// The defaults describe player 1 keeping the turn without a message, so a row spells out just what
// differs from that. A decided game uses nextPlayer 0 together with a winner.
struct Outcome {
    std::string message;
    bool wasFault = false;
    int nextPlayer = 1;  // 0: the game is decided
    bool cueInHand = false;
    int winner = 0;
    CueBallSpot respot = kStays;
};

struct RefereeCase {
    const char* name;
    MatchState state;
    ShotEvents events;
    Outcome expected;
};

// wasFault says that the turn passes, not that a rule was broken: a plain miss has it set with an
// empty message and no ball in hand.
const Outcome kKeepTurn{"", false, 1, false};
const Outcome kPassQuietly{"", true, 2, false};
// Fouls in these tables pass the turn from player 1 to player 2 with the cue ball in hand; only
// the text and the respot vary.
Outcome Foul(const char* text, CueBallSpot respot = kStays) { return {text, true, 2, true, 0, respot}; }
// A decided game counts as a fault only when there is a text to show. Potting the 8 in the wrong
// pocket loses with wasFault false, while potting it along with the cue ball loses with wasFault
// true.
Outcome Decided(int winner, const char* text = "") { return {text, !std::string(text).empty(), 0, false, winner}; }

// Without a pot the break needs four different balls at the cushions. The row with {2, 3, 3, 4, 2}
// lists five contacts but only balls 2, 3 and 4, so it fails. That test also outranks a lone
// scratch, which is why the scratch row expects the invalid break text and the head spot, whereas
// a scratch with an object ball potted goes to the centre spot.
std::vector<RefereeCase> BreakCases() {
    const MatchState online = NewMatch(kOnline), practice = NewMatch(kPractice);
    return {
        {"break pots a solid", online, Shot(1, {{1, 3}}), kKeepTurn},
        {"break drives four balls to the cushions", online, Shot(1, {}, {2, 3, 4, 5}), kPassQuietly},
        {"the same in practice gives ball in hand", practice, Shot(1, {}, {2, 3, 4, 5}), {"", true, 2, true}},
        {"three cushion balls are an invalid break", online, Shot(1, {}, {2, 3, 3, 4, 2}),
         Foul(Texts::invalidStrike, kHead)},
        {"break without contact", online, Shot(std::nullopt), Foul(Texts::invalidStrike, kHead)},
        {"break scratch with an object ball", online, Shot(1, {{1, 2}, {0, 4}}),
         Foul(Texts::potedCueBall, kCentre)},
        {"break scratch alone is an invalid break", online, Shot(1, {{0, 4}}, {2, 3}),
         Foul(Texts::invalidStrike, kHead)},
        {"break pots only the 8", online, Shot(1, {{8, 1}}), Decided(2)},
        {"break pots the 8 among others", practice, Shot(1, {{2, 1}, {8, 5}}), Decided(2)},
    };
}

std::vector<RefereeCase> PlayCases() {
    const MatchState open = OpenTable(), solids = Groups(true), stripes = Groups(false);
    // Only the 7 is left of player 1's solids here. The group is therefore not cleared yet, and
    // hitting the 8 first is still a foul.
    const MatchState lastSolid = Poted(Groups(true), {1, 2, 3, 4, 5, 6});
    // The practice twin makes the order of pots matter. If the 7 drops before the 8 the group is
    // cleared in time and the shot wins; with the same two balls in reverse order it loses.
    const MatchState lastSolidPractice = Poted(Groups(true, kPractice), {1, 2, 3, 4, 5, 6});
    return {
        {"no contact", open, Shot(std::nullopt), Foul(Texts::faultCueBallDidntStrike)},
        {"scratch without contact", open, Shot(std::nullopt, {{0, 2}}), Foul(Texts::potedCueBall, kCentre)},
        {"scratch after a legal pot", solids, Shot(2, {{2, 1}, {0, 6}}), Foul(Texts::potedCueBall, kCentre)},
        {"cue ball left the table", open, [] { auto e = Shot(3); e.cueBallOffTable = true; return e; }(),
         {"", true, 2, false, 0, kCentre}},
        {"open table: the 8 first is legal", open, Shot(8), kPassQuietly},
        {"open table: solid and stripe keep the turn", open, Shot(1, {{1, 1}, {9, 2}}), kKeepTurn},
        {"solids: a stripe first", solids, Shot(9, {{2, 1}}), Foul(Texts::failedToHitSolid)},
        {"stripes: a solid first", stripes, Shot(3), Foul(Texts::failedToHitStriped)},
        {"solids: the 8 first with one ball left", lastSolid, Shot(8), Foul(Texts::failedToHitSolid)},
        {"solids cleared: a stripe first", SolidsCleared(kOnline, 2), Shot(12), Foul(Texts::failedToHit8Ball)},
        {"contact without cushion or pot", solids, Shot(2), kPassQuietly},
        {"practice: a miss passes with ball in hand", Groups(true, kPractice), Shot(2), {"", true, 2, true}},
        {"own ball potted", solids, Shot(2, {{2, 4}}), kKeepTurn},
        {"only an opponent's ball potted", solids, Shot(2, {{10, 4}}), kPassQuietly},
        {"own and opponent's balls potted", solids, Shot(2, {{10, 4}, {3, 1}}), kKeepTurn},
        {"a ball counted earlier keeps nothing", Poted(solids, {4}), Shot(2, {{4, 1}}), kPassQuietly},
        {"8 in the called pocket", SolidsCleared(kOnline, 3), Shot(8, {{8, 3}}), Decided(1)},
        {"8 in another pocket", SolidsCleared(kOnline, 3), Shot(8, {{8, 5}}), Decided(2)},
        {"8 in a pocket without a number", SolidsCleared(kOnline, 3), Shot(8, {{8, 0}}), Decided(2)},
        {"practice: 8 in any pocket", SolidsCleared(kPractice), Shot(8, {{8, 5}}), Decided(1)},
        {"8 in the called pocket with a scratch", SolidsCleared(kOnline, 3), Shot(8, {{8, 3}, {0, 1}}),
         Decided(2, Texts::potedCueBall)},
        {"8 in the called pocket after a wrong first ball", SolidsCleared(kOnline, 3), Shot(12, {{8, 3}}),
         Decided(2, Texts::failedToHit8Ball)},
        {"early 8", solids, Shot(2, {{2, 1}, {8, 3}}), Decided(2)},
        {"8 on an open table", open, Shot(8, {{8, 3}}), Decided(2)},
        {"practice: last own ball, then the 8", lastSolidPractice, Shot(7, {{7, 2}, {8, 2}}), Decided(1)},
        {"practice: the 8, then the last own ball", lastSolidPractice, Shot(7, {{8, 2}, {7, 2}}), Decided(2)},
        // Online no pocket can have been called for an 8 that drops in the clearing shot.
        {"last own ball, then the 8", lastSolid, Shot(7, {{7, 2}, {8, 2}}), Decided(2)},
    };
}

// Values that appear in both the verdict and the state are compared in both, so the two cannot
// drift apart. The checks are EXPECT and carry the row's name, so one bad row does not hide the
// others.
void ExpectOutcome(const RefereeCase& c) {
    const Judgement j = JudgeShot(c.state, c.events);
    const Verdict& v = j.verdict;
    const Outcome& e = c.expected;
    EXPECT_EQ(v.faultMessage, e.message) << c.name;
    EXPECT_EQ(v.wasFault, e.wasFault) << c.name;
    EXPECT_EQ(v.nextPlayer, e.nextPlayer) << c.name;
    EXPECT_EQ(v.cueInHand, e.cueInHand) << c.name;
    EXPECT_EQ(j.state.hasCueInHand, e.cueInHand) << c.name;
    EXPECT_EQ(v.winner, e.winner) << c.name;
    EXPECT_EQ(j.state.winner, e.winner) << c.name;
    EXPECT_EQ(v.respot, e.respot) << c.name;
    // The verdict reports 0 for a decided game, but the state still holds a valid player number,
    // so there is nothing to compare with then.
    if (e.nextPlayer != 0) {
        EXPECT_EQ(j.state.playerTurn, e.nextPlayer) << c.name;
    }
    // iWon and iLost are seen from the player who shot, not from player 1, and exactly one of them
    // must be set once there is a winner.
    if (e.winner != 0) {
        EXPECT_EQ(v.iWon, e.winner == c.state.playerTurn) << c.name;
        EXPECT_NE(v.iWon, v.iLost) << c.name;
    }
}

TEST(SnookerReferee, JudgesTheBreak) {
    for (const RefereeCase& c : BreakCases()) ExpectOutcome(c);
}

TEST(SnookerReferee, JudgesShotsAfterTheBreak) {
    for (const RefereeCase& c : PlayCases()) ExpectOutcome(c);
}

// An invalid break still sets ballsStriked, so the opponent does not break again but plays on from
// the balls as they lie. Only a break that ends the game leaves it unset.
TEST(SnookerReferee, EveryJudgedBreakCountsAsTheBreakButADecidedOneDoesNot) {
    for (const RefereeCase& c : BreakCases()) {
        const Judgement j = JudgeShot(c.state, c.events);
        EXPECT_EQ(j.state.ballsStriked, j.verdict.winner == 0) << c.name;
        EXPECT_EQ(j.verdict.breakJudged, j.verdict.winner == 0) << c.name;
    }
    // Three cushion balls and no pot is one short of a valid break. The area check at the end
    // compares addresses, so PlacementArea has to return a reference to the shared constant and
    // not a copy.
    const Judgement invalid = JudgeShot(NewMatch(kOnline), Shot(1, {}, {2, 3, 4}));
    EXPECT_TRUE(invalid.verdict.invalidBreak);
    EXPECT_EQ(invalid.state.poted, NewMatch(kOnline).poted) << "the balls stay where they are";
    // The opponent may now place the cue ball on the whole bed.
    EXPECT_EQ(&PlacementArea(invalid.state.ballsStriked), &kBedArea);
}

TEST(SnookerReferee, GroupsGoToTheShooterOnTheFirstCleanPotOfOneKind) {
    struct GroupCase {
        const char* name;
        MatchState state;
        ShotEvents events;
        bool assigned;
        bool player1Solids;
    };
    // With player 2 shooting the expectation turns round, because the column speaks of player 1:
    // player 2 potting a solid leaves player 1 the stripes, hence false.
    MatchState player2 = OpenTable();
    player2.playerTurn = 2;
    // In the last row ball 1 was already down, so only the 9 is new. One kind remains and the
    // stripes are assigned, although the shot lists both kinds.
    const GroupCase cases[] = {
        {"break pots solids", NewMatch(kOnline), Shot(1, {{1, 1}, {3, 2}}), true, true},
        {"break pots a stripe", NewMatch(kOnline), Shot(1, {{11, 1}}), true, false},
        {"player 2 pots a solid", player2, Shot(4, {{4, 6}}), true, false},
        {"player 2 pots a stripe", player2, Shot(9, {{9, 6}}), true, true},
        {"both kinds keep the table open", OpenTable(), Shot(1, {{1, 1}, {9, 2}}), false, false},
        {"a scratch keeps the table open", OpenTable(), Shot(1, {{1, 1}, {0, 2}}), false, false},
        {"a miss keeps the table open", OpenTable(), Shot(1, {}, {1, 2, 3, 4}), false, false},
        {"a ball potted before counts no more", Poted(OpenTable(), {1}), Shot(2, {{1, 1}, {9, 1}}), true, false},
    };
    for (const GroupCase& c : cases) {
        const Judgement j = JudgeShot(c.state, c.events);
        EXPECT_EQ(j.verdict.groupsAssigned, c.assigned) << c.name;
        EXPECT_EQ(j.state.playersHaveTypes, c.assigned) << c.name;
        // Ownership means nothing while the table is open, so the last column is just a filler in
        // rows without an assignment.
        if (c.assigned) {
            EXPECT_EQ(Player1OwnSolid(j.state), c.player1Solids) << c.name;
        }
    }
    // Once assigned, later shots never reassign.
    const Judgement later = JudgeShot(Groups(true), Shot(9, {{9, 1}}));
    EXPECT_FALSE(later.verdict.groupsAssigned);
    EXPECT_TRUE(Player1OwnSolid(later.state));
}

TEST(SnookerReferee, HandOverTurnsTheGroupRoundAndCountsBalls) {
    // ownSolids belongs to whoever has the turn, so it must flip on a hand-over while
    // Player1OwnSolid stays put. Here player 1 pots 9 and 10, both the opponent's: the turn
    // passes, ownSolids becomes false, and the two balls still count as potted stripes.
    const Judgement pass = JudgeShot(Groups(true), Shot(2, {{9, 1}, {10, 2}}));
    EXPECT_EQ(pass.state.playerTurn, 2);
    EXPECT_FALSE(pass.state.ownSolids) << "player 2 owns the stripes";
    EXPECT_TRUE(Player1OwnSolid(pass.state));
    EXPECT_EQ(StripedPoted(pass.state), 2);
    EXPECT_EQ(SolidPoted(pass.state), 0);
    EXPECT_EQ(pass.verdict.potted, (std::vector<int>{9, 10}));

    // Player 2 pots a stripe of their own and stays at the table, so ownSolids must not flip this
    // time.
    const Judgement keep = JudgeShot(pass.state, Shot(11, {{11, 4}}));
    EXPECT_EQ(keep.state.playerTurn, 2);
    EXPECT_FALSE(keep.state.ownSolids);

    // The same ball dropping twice counts once.
    const Judgement twice = JudgeShot(OpenTable(), Shot(5, {{5, 1}, {5, 1}}));
    EXPECT_EQ(twice.verdict.potted, (std::vector<int>{5}));
    EXPECT_EQ(SolidPoted(twice.state), 1);
}

TEST(SnookerReferee, ClearingTheGroupOnlineAsksForAPocketEachTurn) {
    const MatchState lastSolid = Poted(Groups(true), {1, 2, 3, 4, 5, 6});
    // Potting the 7 clears the solids and keeps the turn, so the same player owes a call before
    // the next shot.
    const Judgement cleared = JudgeShot(lastSolid, Shot(7, {{7, 2}}));
    EXPECT_EQ(cleared.state.playerTurn, 1);
    EXPECT_TRUE(GroupCleared(cleared.state, 1));
    EXPECT_FALSE(GroupCleared(cleared.state, 2));
    // After a judged shot, calledPocket false means a call is owed. It is true both when a pocket
    // was named and when none is needed, so it cannot be read as proof of a call; calledPocketID
    // holds the number.
    EXPECT_FALSE(cleared.state.calledPocket);
    EXPECT_EQ(cleared.state.calledPocketID, 0);

    // A miss hands over; the opponent's group is not cleared, so no call is due for them,
    // and the call falls due again when player 1 comes back.
    const Judgement miss = JudgeShot(ApplyCallPocket(cleared.state, 1, 4), Shot(8));
    EXPECT_EQ(miss.state.playerTurn, 2);
    EXPECT_TRUE(miss.state.calledPocket);
    // Player 2 hits nothing, which is a foul, so player 1 returns with the cue ball in hand. The
    // earlier call of pocket 4 no longer counts and a new one is owed.
    const Judgement back = JudgeShot(miss.state, Shot(std::nullopt));
    EXPECT_EQ(back.state.playerTurn, 1);
    EXPECT_FALSE(back.state.calledPocket);
    EXPECT_TRUE(back.state.hasCueInHand);

    const Judgement practice = JudgeShot(Poted(Groups(true, kPractice), {1, 2, 3, 4, 5, 6}), Shot(7, {{7, 2}}));
    EXPECT_TRUE(practice.state.calledPocket) << "practice plays the 8 without a call";
}

TEST(SnookerReferee, TimeOutPassesTheTurnWithTheCueBallInHand) {
    const Judgement online = TurnTimedOut(Groups(true));
    EXPECT_EQ(online.verdict.faultMessage, Texts::runOutOfTime);
    EXPECT_EQ(online.state.playerTurn, 2);
    EXPECT_TRUE(online.state.hasCueInHand);
    EXPECT_FALSE(online.state.ownSolids);

    // Online, a time-out before the break passes the turn but leaves the break open, so player 2
    // is still bound to the head area when placing the cue ball.
    const Judgement beforeBreak = TurnTimedOut(NewMatch(kOnline));
    EXPECT_FALSE(beforeBreak.state.ballsStriked) << "online the break is still to be made";

    // In practice the same time-out is judged like an invalid break: it carries that text and sets
    // ballsStriked, which opens the whole bed to player 2.
    const Judgement practice = TurnTimedOut(NewMatch(kPractice));
    EXPECT_EQ(practice.verdict.faultMessage, Texts::invalidStrike);
    EXPECT_TRUE(practice.state.ballsStriked);
    EXPECT_EQ(practice.state.playerTurn, 2);
    EXPECT_TRUE(practice.state.hasCueInHand);
}

TEST(SnookerReferee, ADecidedGameTakesNoMoreShots) {
    const Judgement won = JudgeShot(SolidsCleared(kOnline, 1), Shot(8, {{8, 1}}));
    // This has to stop the test on failure, since the throws below are only expected from a
    // finished game.
    ASSERT_TRUE(IsOver(won.state));
    EXPECT_THROW(JudgeShot(won.state, Shot(9)), std::logic_error);
    EXPECT_THROW(TurnTimedOut(won.state), std::logic_error);
}

TEST(SnookerReferee, FaultTextsNameTheShooterOnTheOtherDevice) {
    EXPECT_EQ(FaultTextForOpponent(Texts::potedCueBall, "Ada"), "Ada poted cue ball");
    // The doubled text shows that each occurrence is replaced, not just the first. A text that
    // does not mention the shooter comes back unchanged.
    EXPECT_EQ(FaultTextForOpponent("You, You", "Bo"), "Bo, Bo");
    EXPECT_EQ(FaultTextForOpponent(Texts::faultCueBallDidntStrike, "Ada"), Texts::faultCueBallDidntStrike);
}

// Random shots from random positions of play: whatever the events, the judgement keeps the
// state consistent.
TEST(SnookerReferee, RandomShotsKeepTheStateConsistent) {
    // The fixed seed makes a failure repeatable with the same standard library; the distribution's
    // exact output may differ between libraries.
    std::mt19937 random(20240611);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int game = 0; game < 300; ++game) {
        MatchState state = NewMatch(pick(0, 1) == 1, pick(1, 2));
        // The loop must end with the game, because judging a shot on a decided state throws.
        for (int shot = 0; shot < 60 && !IsOver(state); ++shot) {
            // The call is made just when it is owed, since applying one at another time throws.
            // The random pocket matches a later pot of the 8 only now and then, so both wins and
            // losses occur.
            if (PocketCallDue(state) && !state.calledPocket) state = ApplyCallPocket(state, state.playerTurn, pick(1, 6));
            ShotEvents events;
            // One shot in six touches nothing. The events need not be physically possible: a ball
            // already potted may be hit or drop again, and the referee has to cope.
            if (pick(0, 5) > 0) events.firstContact = pick(1, 15);
            for (int n = pick(0, 3); n > 0; --n) {
                int ball = pick(0, 15);
                // Three of four drawn 8s become a solid, as an 8 that drops ends the game and
                // would leave few long sequences to check.
                if (ball == kEightBall && pick(0, 3) > 0) ball = pick(1, 7);  // longer games
                events.pots.push_back({ball, pick(0, 6)});
            }
            for (int n = pick(0, 6); n > 0; --n) events.cushionBalls.push_back(pick(1, 15));
            const Judgement j = JudgeShot(state, events);
            const MatchState& next = j.state;
            ASSERT_TRUE(IsValidPlayer(next.playerTurn));
            // The counts may not fall even on the shot that decides the game, so these checks come
            // before the early continue.
            ASSERT_GE(SolidPoted(next), SolidPoted(state));
            ASSERT_GE(StripedPoted(next), StripedPoted(state));
            ASSERT_TRUE(!state.ballsStriked || next.ballsStriked);
            ASSERT_TRUE(!state.playersHaveTypes || next.playersHaveTypes);
            // Player1OwnSolid is compared instead of ownSolids, which changes legitimately with
            // each hand-over.
            if (state.playersHaveTypes) {
                ASSERT_EQ(Player1OwnSolid(next), Player1OwnSolid(state));
            }
            ASSERT_EQ(IsOver(next), j.verdict.iWon || j.verdict.iLost);
            // The relations below hold only while play goes on. A game lost on the 8, for example,
            // can end with wasFault false and with the 8 potted.
            if (IsOver(next)) continue;
            ASSERT_EQ(j.verdict.wasFault, next.playerTurn != state.playerTurn);
            // A turn is kept only by a valid pot without a fault text; a quiet miss fails the
            // first half and a foul that also pots a ball fails the second.
            ASSERT_EQ(j.verdict.wasFault, !j.verdict.validPot || !j.verdict.faultMessage.empty());
            // This holds in one direction only: ball in hand implies a fault, but an online miss
            // is a fault without ball in hand.
            ASSERT_TRUE(!next.hasCueInHand || j.verdict.wasFault);
            ASSERT_EQ(next.calledPocket, !PocketCallDue(next));
            // Potting the 8 decides the game one way or the other, so a state that plays on must
            // still have it on the table.
            ASSERT_FALSE(next.poted[kEightBall]);
            state = next;
        }
    }
}

}  // namespace
}  // namespace SNOOKER
