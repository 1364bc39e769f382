/*
 * Checks which player requests the rules accept and what an accepted one changes. Each request has
 * a check that only answers with an IntentCheck, and a call that applies it to the MatchState and
 * throws std::logic_error when it is refused. The tables run the checks over states prepared once,
 * and the lines after them apply requests to see the state move on. ShotFromPull is tested apart,
 * since it turns a drag into a shot without needing a match.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "games/soccer/rules/SoccerIntents.h"
#include "tests/games/soccer/rules/SoccerTestSupport.h"

namespace SOCCER {
namespace {

using test::kFullShot;
using test::StartedMatch;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Takes the state by value and changes the stage alone, so a case can reach a stage without
// playing up to it and the caller's state stays as it was.
MatchState WithStage(MatchState state, Stage stage) {
    state.stage = stage;
    return state;
}

TEST(SoccerIntents, ShotsOnlyFromTheSideToPlayWithItsDiscsAndInBounds) {
    const MatchState kickOff = StartedMatch(GAME_TYPE::KICKOFF);
    MatchState penaltyReady = StartedMatch(GAME_TYPE::PENALTY);
    // Placing the keeper is what opens a penalty for the kicker. penaltyKeeper below skips this
    // step and stands for the phase before it.
    PlaceKeeper(penaltyReady, Side::Other, 0);
    const MatchState penaltyKeeper = StartedMatch(GAME_TYPE::PENALTY);
    const MatchState strong = StartedMatch(GAME_TYPE::KICKOFF, {.Shoot_Power = 2});
    struct Case {
        const char* name;
        MatchState state;
        Side sender;
        ShotIntent shot;
        IntentCheck expected;
    };
    // The bounds apply to the length of the impulse, not to its components. At normal power they
    // are 0.25 to 1.5 inclusive: {0.9, 0.675} has length 1.125 and passes, while {1.2, 1.2} has
    // about 1.7 and fails. With Shoot_Power 2 both bounds double, so 3 becomes legal and 0.4 too
    // weak. Disc numbers start at 1, and in a penalty only disc 1 may shoot.
    const Case cases[] = {
        {"full pull", kickOff, Side::Owner, kFullShot, IntentCheck::Legal},
        {"shortest pull, any direction", kickOff, Side::Owner, {5, {0, -0.25f, 0}}, IntentCheck::Legal},
        {"the computer's strength", kickOff, Side::Owner, {3, {0.9f, 0.675f, 0}}, IntentCheck::Legal},
        {"out of turn", kickOff, Side::Other, kFullShot, IntentCheck::NotYourTurn},
        {"disc 0", kickOff, Side::Owner, {0, {1, 0, 0}}, IntentCheck::NoSuchDisc},
        {"disc 6", kickOff, Side::Owner, {6, {1, 0, 0}}, IntentCheck::NoSuchDisc},
        {"too weak", kickOff, Side::Owner, {1, {0.24f, 0, 0}}, IntentCheck::PowerOutOfBounds},
        {"too strong", kickOff, Side::Owner, {1, {1.2f, 1.2f, 0}}, IntentCheck::PowerOutOfBounds},
        {"not a number", kickOff, Side::Owner, {1, {kNaN, 1, 0}}, IntentCheck::BadValue},
        {"Shoot_Power scales the bounds", strong, Side::Owner, {1, {3, 0, 0}}, IntentCheck::Legal},
        {"Shoot_Power scales the lower bound", strong, Side::Owner, {1, {0.4f, 0, 0}}, IntentCheck::PowerOutOfBounds},
        {"shot in flight", WithStage(kickOff, Stage::InFlight), Side::Owner, kFullShot, IntentCheck::NotNow},
        {"before the start", NewMatch(GAME_TYPE::KICKOFF), Side::Owner, kFullShot, IntentCheck::NotStarted},
        {"after the end", WithStage(kickOff, Stage::Finished), Side::Owner, kFullShot, IntentCheck::GameOver},
        {"penalty after the keeper", penaltyReady, Side::Owner, kFullShot, IntentCheck::Legal},
        {"penalty by the keeper", penaltyReady, Side::Other, kFullShot, IntentCheck::NotYourTurn},
        {"penalty before the keeper", penaltyKeeper, Side::Owner, kFullShot, IntentCheck::NotNow},
        {"penalty with a second disc", penaltyReady, Side::Owner, {2, {1, 0, 0}}, IntentCheck::NoSuchDisc},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckShot(c.state, c.sender, c.shot), c.expected) << c.name;

    MatchState state = kickOff;
    // A refused shot must leave the state untouched, so the stage is still Ready and the right
    // side can shoot next.
    EXPECT_THROW(TakeShot(state, Side::Other, kFullShot), std::logic_error);
    EXPECT_EQ(state.stage, Stage::Ready);
    TakeShot(state, Side::Owner, kFullShot);
    EXPECT_EQ(state.stage, Stage::InFlight);
    // The turn clock stops with the shot, so a long roll of the ball cannot cost the shooter the
    // turn.
    EXPECT_FALSE(state.turnClockRunning);
}

TEST(SoccerIntents, KeeperOnlyFromTheDefendingSideInItsPhase) {
    const MatchState penalty = StartedMatch(GAME_TYPE::PENALTY);
    MatchState placed = penalty;
    // The placement moves the stage to Ready, which is why a second one is answered with NotNow.
    PlaceKeeper(placed, Side::Other, -2);
    struct Case {
        const char* name;
        MatchState state;
        Side sender;
        float y;
        IntentCheck expected;
    };
    // Only the side walls limit y, and touching them is allowed; 0.01 beyond is BadValue. The goal
    // mouth is no limit, so y 6 is legal. Infinity and NaN are refused as values as well.
    const Case cases[] = {
        {"keeper in the mouth", penalty, Side::Other, -0.75f, IntentCheck::Legal},
        {"keeper beyond the mouth", penalty, Side::Other, 6, IntentCheck::Legal},
        {"attacker places a keeper", penalty, Side::Owner, 0, IntentCheck::NotYourTurn},
        {"against the side wall", penalty, Side::Other, kSideLineMaxY, IntentCheck::Legal},
        {"against the other side wall", penalty, Side::Other, kSideLineMinY, IntentCheck::Legal},
        {"beyond the side wall", penalty, Side::Other, kSideLineMaxY + 0.01f, IntentCheck::BadValue},
        {"off the pitch", penalty, Side::Other, 40, IntentCheck::BadValue},
        {"infinite", penalty, Side::Other, -std::numeric_limits<float>::infinity(), IntentCheck::BadValue},
        {"not a number", penalty, Side::Other, kNaN, IntentCheck::BadValue},
        {"placed twice", placed, Side::Other, 0, IntentCheck::NotNow},
        {"kick-off game", StartedMatch(GAME_TYPE::KICKOFF), Side::Other, 0, IntentCheck::NotNow},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckKeeperPlacement(c.state, c.sender, c.y), c.expected) << c.name;
    EXPECT_EQ(placed.stage, Stage::Ready);
    EXPECT_EQ(placed.GoalKeeperSite, -2);
}

TEST(SoccerIntents, ShotFromPull) {
    struct Case {
        float pull;
        float impulse;  // 0: no shot
    };
    // The impulse is half the pull, capped at 1.5: a pull of 2 gives 1, and both 3 and 5 give 1.5.
    // Below a pull of 0.5 there is no shot, as half of it would fall under the smallest legal
    // impulse of 0.25.
    const Case cases[] = {{0.49f, 0}, {0.5f, 0.25f}, {2, 1}, {3, 1.5f}, {5, 1.5f}};
    for (const Case& c : cases) {
        const auto shot = ShotFromPull(2, {0, c.pull, 0}, 1);
        if (c.impulse == 0) {
            EXPECT_EQ(shot, std::nullopt) << c.pull;
            continue;
        }
        // Asserted, not expected, because the next lines dereference the optional.
        ASSERT_TRUE(shot) << c.pull;
        EXPECT_EQ(shot->unitIndex, 2);
        EXPECT_FLOAT_EQ(shot->impulse.y, -c.impulse) << "kicked away from the pull";
        EXPECT_FLOAT_EQ(shot->impulse.x, 0);
    }
    // The pull has length 5, which is capped at 1.5 and then scaled by the power of 2 to 3. The
    // cap therefore comes before the scaling.
    EXPECT_FLOAT_EQ(Length(ShotFromPull(1, {3, 4, 0}, 2)->impulse), 3);
}

TEST(SoccerIntents, FormationChangesOnlyToKickOffFormations) {
    MatchState state = StartedMatch(GAME_TYPE::KICKOFF);
    EXPECT_EQ(CheckFormationChange(state, 4), IntentCheck::Legal);
    EXPECT_EQ(CheckFormationChange(state, 5), IntentCheck::NoSuchFormation);
    EXPECT_EQ(CheckFormationChange(state, -1), IntentCheck::NoSuchFormation);
    // The refused change throws before anything is stored. The change to 0 that follows sets the
    // owner's entry alone, and the other side keeps FORMATION_122.
    EXPECT_THROW(ChangeFormation(state, Side::Owner, 6), std::logic_error);
    ChangeFormation(state, Side::Owner, 0);
    EXPECT_EQ(state.formations[0], GAME_FORMATION::FORMATION_131);
    EXPECT_EQ(state.formations[1], GAME_FORMATION::FORMATION_122);
}

}  // namespace
}  // namespace SOCCER
