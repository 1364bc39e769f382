/*
 * Checks the static per-game match fields: their starting values, what a reset clears, and the
 * view that gives shared code access to one game's fields. The fields belong to the whole process
 * and keep their values between tests, so the test of the starting values has to run before any
 * other. FillAll gives the reset test something to clear, and the view test resets the games it
 * covers before each of its cases.
 */
#include <gtest/gtest.h>

#include "match/contexts/Global_Dice.h"
#include "match/contexts/Global_Ludo.h"
#include "match/contexts/Global_Snooker.h"
#include "match/contexts/Global_Soccer.h"
#include "match/contexts/Global_Whot.h"
#include "match/contexts/MatchContext.h"

namespace {

using DICE::Global_Dice;
using LUDO::Global_Ludo;
using SNOOKER::Global_Snooker;
using SOCCER::Global_Soccer;
using Whot_Game::Global_Whot;

// Runs first in this executable: the values before any writer touched them.
TEST(MatchContextsTest, AStartOfTheRunHasTheInitialValues) {
    // The names are fixed texts, and each game carries its own.
    EXPECT_EQ(Global_Whot::GameName, "WHOT");
    EXPECT_EQ(Global_Ludo::GameName, "LUDO");
    EXPECT_EQ(Global_Dice::GameName, "DICE");
    EXPECT_EQ(Global_Snooker::GameName, "SNOOKER");
    EXPECT_EQ(Global_Soccer::GameName, "SOCCER");
    EXPECT_EQ(Global_Whot::GamePlayers, 2);
    EXPECT_EQ(Global_Whot::GameLevel, 1);
    // A message converts to false while it is empty, which is how the tests tell whether one is
    // held.
    EXPECT_FALSE(Global_Whot::MatchMessage);
    EXPECT_FALSE(Global_Whot::IsDealer);
    EXPECT_EQ(Global_Dice::Game_Count_Winner, 0);
    EXPECT_EQ(Global_Soccer::GameType_Base, SOCCER::GAME_TYPE::KICKOFF);
    EXPECT_EQ(Global_Soccer::GameFormation, SOCCER::GAME_FORMATION::FORMATION_122);
    // The number behind the formation is pinned too, so reordering the enum fails here.
    EXPECT_EQ(static_cast<int>(SOCCER::GAME_FORMATION::FORMATION_122), 2);
    EXPECT_EQ(Global_Ludo::TOURNAMENT_ID, "");
}

// Sets values that differ from both the starting and the cleared ones, so a field the reset misses
// stands out. The player count of 4, for example, is neither the initial 2 nor the cleared 0.
void FillAll() {
    // Needs some content, as an empty message would look the same whether kept or cleared.
    backend::Data message(protocol::Json{{"matchId", "M-1"}});
    Global_Whot::GameID = Global_Ludo::GameID = Global_Dice::GameID = Global_Snooker::GameID = Global_Soccer::GameID = "M-1";
    Global_Whot::TransactionID = Global_Ludo::TransactionID = Global_Soccer::TransactionID = "T-1";
    Global_Whot::GamePlayers = Global_Ludo::GamePlayers = Global_Dice::GamePlayers = Global_Soccer::GamePlayers = 4;
    Global_Whot::MatchMessage = Global_Ludo::MatchMessage = Global_Soccer::MatchMessage = message;
    Global_Whot::OrderPlayerIdList = Global_Ludo::OrderPlayerIdList = {"a", "b"};
    Global_Whot::IsDealer = true;
    Global_Dice::Game_Count_Winner = 3;
    Global_Ludo::TOURNAMENT_ID = Global_Dice::TOURNAMENT_ID = Global_Snooker::TOURNAMENT_ID = Global_Soccer::TOURNAMENT_ID = "C-1";
    Global_Ludo::TOURNAMENT_Round = Global_Soccer::TOURNAMENT_Round = 2;
    Global_Ludo::TOURNAMENT_Group = Global_Snooker::TOURNAMENT_Group = 3;
    Global_Ludo::TOURNAMENT_FOLLOW = Global_Dice::TOURNAMENT_FOLLOW = true;
    Global_Soccer::GameType_Base = Global_Soccer::GameType = SOCCER::GAME_TYPE::PENALTY;
    Global_Soccer::GameFormation = SOCCER::GAME_FORMATION::FORMATION_14;
}

TEST(MatchContextsTest, ResetClearsTheMatchButKeepsMessageDealerTypeAndFormation) {
    FillAll();
    // Only one game is reset at first, so the check on Ludo's id can show that the others are left
    // alone.
    ResetMatchContext(GAME_NAME::WHOT);
    EXPECT_EQ(Global_Whot::GameID, "");
    EXPECT_EQ(Global_Whot::GamePlayers, 0) << "0, not the initial 2";
    EXPECT_EQ(Global_Whot::TransactionID, "");
    EXPECT_TRUE(Global_Whot::OrderPlayerIdList.empty());
    EXPECT_TRUE(Global_Whot::MatchMessage);
    EXPECT_TRUE(Global_Whot::IsDealer);
    EXPECT_EQ(Global_Ludo::GameID, "M-1") << "another game's context stays";

    ResetMatchContext(GAME_NAME::LUDO);
    ResetMatchContext(GAME_NAME::DICE);
    ResetMatchContext(GAME_NAME::SNOOKER);
    ResetMatchContext(GAME_NAME::SOCCER);
    // Resetting with no game is accepted quietly, whereas ContextOf throws for the same value.
    ResetMatchContext(GAME_NAME::NONE);
    EXPECT_TRUE(Global_Ludo::OrderPlayerIdList.empty());
    EXPECT_EQ(Global_Ludo::GamePlayers, 0);
    EXPECT_EQ(Global_Dice::Game_Count_Winner, 0);
    // Goes over pointers to the statics themselves, so the current values are read and not copies.
    for (const std::string* id : {&Global_Ludo::TOURNAMENT_ID, &Global_Dice::TOURNAMENT_ID, &Global_Snooker::TOURNAMENT_ID,
                                  &Global_Soccer::TOURNAMENT_ID})
        EXPECT_EQ(*id, "");
    EXPECT_EQ(Global_Ludo::TOURNAMENT_Round, 0);
    EXPECT_EQ(Global_Soccer::TOURNAMENT_Round, 0);
    EXPECT_EQ(Global_Ludo::TOURNAMENT_Group, 0);
    EXPECT_EQ(Global_Snooker::TOURNAMENT_Group, 0);
    EXPECT_FALSE(Global_Ludo::TOURNAMENT_FOLLOW);
    EXPECT_FALSE(Global_Dice::TOURNAMENT_FOLLOW);
    EXPECT_EQ(Global_Soccer::GameID, "");
    // As with Whot, the message outlives the reset, so code that runs after it can still read the
    // message.
    EXPECT_TRUE(Global_Ludo::MatchMessage);
    EXPECT_TRUE(Global_Soccer::MatchMessage);
    // Type and formation also stay as FillAll set them; a reset does not bring back KICKOFF.
    EXPECT_EQ(Global_Soccer::GameType_Base, SOCCER::GAME_TYPE::PENALTY);
    EXPECT_EQ(Global_Soccer::GameType, SOCCER::GAME_TYPE::PENALTY);
    EXPECT_EQ(Global_Soccer::GameFormation, SOCCER::GAME_FORMATION::FORMATION_14);
}

// Each view is wired to its own game's statics: a write through it lands there and nowhere else.
TEST(MatchContextsTest, ContextOfViewsTheGamesOwnFields) {
    // The id is a reference to the game's static, so it shows later writes. The cup pointer is
    // null for Whot, the one case without a tournament id.
    struct Case { GAME_NAME game; const std::string& id; const std::string* cup; };
    const Case cases[] = {{GAME_NAME::WHOT, Global_Whot::GameID, nullptr},
                          {GAME_NAME::LUDO, Global_Ludo::GameID, &Global_Ludo::TOURNAMENT_ID},
                          {GAME_NAME::DICE, Global_Dice::GameID, &Global_Dice::TOURNAMENT_ID},
                          {GAME_NAME::SNOOKER, Global_Snooker::GameID, &Global_Snooker::TOURNAMENT_ID},
                          {GAME_NAME::SOCCER, Global_Soccer::GameID, &Global_Soccer::TOURNAMENT_ID}};
    for (const Case& c : cases) {
        // Clears the five games first, so an id found afterwards must come from this pass.
        for (const Case& other : cases) ResetMatchContext(other.game);
        MatchContext context = ContextOf(c.game);
        EXPECT_EQ(context.game, c.game);
        // Assigning through the view changes the game's own static, since the field refers to it
        // and holds no copy.
        context.GameID = "G-" + std::string(ToString(c.game));
        // Comparing addresses picks out the case under test. In the Ludo pass Ludo's id must be
        // the new one and the other four must be empty.
        for (const Case& other : cases) EXPECT_EQ(other.id, &other == &c ? context.GameID : "") << ToString(c.game);
        // Compares addresses, not texts: after the resets the tournament ids are equally empty, so
        // their content couldn't tell one game from another.
        EXPECT_EQ(context.TOURNAMENT_ID, c.cup);
        // The tournament fields come together: a view with an id also has a round, and Whot's has
        // neither.
        EXPECT_EQ(context.TOURNAMENT_Round != nullptr, c.cup != nullptr);
    }
    // Without a context to refer to, the view can't be built, so both values throw instead of
    // giving back an empty one.
    EXPECT_THROW(ContextOf(GAME_NAME::NONE), std::invalid_argument);
    EXPECT_THROW(ContextOf(GAME_NAME::DRAUGHTS), std::invalid_argument);
}

}  // namespace
