// The winner and loser screens: the balances counting up, the ways on by player count and
// balance, the winner rows online and in practice, the cup's follow button, and the frame
// routes that lead to them.
#include "core/caches/DownloadPlayerInfoManager.h"
#include "match/contexts/Global_Ludo.h"
#include "match/contexts/Global_Whot.h"
#include "match/ingame/Game_ResultControllers.h"
#include "platform/engine/ui/Selectable.h"
#include "tests/match/ingame/FrameFixture.h"

namespace {

namespace ui = engine::ui;
constexpr const char* kWin = "Canvas_InGame/Layer_OverLayers/Panel_Win";
constexpr const char* kLose = "Canvas_InGame/Layer_OverLayers/Panel_Lose";

class ResultTest : public FrameTest {
protected:
    // The cup's ID and follow flag are globals too; left set, they would make a later loser screen
    // behave as if a cup were running.
    void TearDown() override {
        FrameTest::TearDown();
        Global::IsMultiMode = false;
        LUDO::Global_Ludo::TOURNAMENT_ID.clear();
        LUDO::Global_Ludo::TOURNAMENT_FOLLOW = false;
    }
    static std::string In(const char* panel, const std::string& path) { return std::string(panel) + "/" + path; }
    static ui::Button& ButtonAt(const char* panel, const char* name) { return Get<ui::Button>(In(panel, name)); }
    static std::string Cash() { return Text(In(kWin, "OBJ_CASH/TXT_Value")); }
};

// Real_Coins already holds the balance after the payout. The screen therefore starts from 10000 -
// 1500 = 8500 and counts up to 10,000, and the prize must not be added to the balance again.
TEST_F(ResultTest, AnOnlineWinCountsTheCashUpToTheBalanceAfterThePayout) {
    Global::IsMultiMode = true;
    Global::Real_Coins = 10000;
    Global::KZ_Coins = 250;
    Global::LAST_TRAN_ID = "TX-42";
    Enter();
    frame->Show_Win(1500);
    EXPECT_EQ(Cash(), "₦8500");
    EXPECT_EQ(Text(In(kWin, "TXT_PRIZE")), "₦1500");
    EXPECT_FALSE(Shown(In(kWin, "BTN_AGAIN")));
    // The checks at 2.9 s and 3.1 s enclose the end of the celebration. Before it the cash stands
    // still and the transaction ID is empty; after it the ID and the buttons are there.
    Seconds(2.9);
    EXPECT_EQ(Cash(), "₦8500") << "the celebration comes first";
    EXPECT_EQ(Text(In(kWin, "TXT_TransactionID")), "");
    Seconds(0.2);
    EXPECT_EQ(Text(In(kWin, "TXT_TransactionID")), "TX-42");
    EXPECT_TRUE(Shown(In(kWin, "BTN_REMATCH")));
    Seconds(0.1);
    // Compared with both ends and not with an exact amount, since the value in the middle of the
    // count depends on the frame timing.
    const std::string counting = Cash();
    EXPECT_NE(counting, "₦8500");
    EXPECT_NE(counting, "₦10,000");
    Seconds(3);
    EXPECT_EQ(Cash(), "₦10,000");
    EXPECT_EQ(Text(In(kWin, "OBJ_COIN/TXT_Value")), "250");
}

// The same figures as in the online win give the same start of 8500, but six seconds later the
// cash has not moved. Practice also shows no transaction ID and offers no rematch, only another
// game.
TEST_F(ResultTest, APracticeWinShowsTheBalanceLessThePrizeWithoutCounting) {
    Global::Real_Coins = 10000;
    Enter();
    frame->Show_Win(1500);
    Seconds(6);
    EXPECT_EQ(Cash(), "₦8500");
    EXPECT_EQ(Text(In(kWin, "TXT_TransactionID")), "");
    EXPECT_TRUE(Shown(In(kWin, "BTN_AGAIN")));
    EXPECT_FALSE(Shown(In(kWin, "BTN_REMATCH")));
}

// A balance equal to the stake is enough, and 999 against 1000 is not. Four players can play again
// but not rematch. A button that is not allowed stays visible and only stops being interactable,
// while BTN_HOME works in each case.
TEST_F(ResultTest, RematchNeedsTwoPlayersAndAgainAndRematchNeedTheStakeOnBothScreens) {
    struct Case {
        int players;
        double balance;
        bool again, rematch, notice;
    } cases[] = {{2, 1000, true, true, false}, {4, 1000, true, false, false}, {2, 999, false, false, true}};
    Global::IsMultiMode = true;
    Global::BetPlace = 1000;
    for (const Case& c : cases) {
        Global::MaxPlayers = c.players;
        // The whole balance is in coins and the cash is zero, so the comparison with the stake has
        // one clear amount behind it.
        Global::KZ_Coins = c.balance;
        Global::Real_Coins = 0;
        // The scene is built anew for each case, so no button state carries over from the one
        // before.
        Enter();
        frame->Show_Win(0);
        Seconds(3.1);
        for (const char* panel : {kWin, kLose}) {
            // The loser screen has no celebration to wait for, so its buttons are checked straight
            // after the call.
            if (panel == kLose) frame->Show_Lost({}, {});
            const std::string where = std::string(panel) + " with " + std::to_string(c.players) + " players";
            EXPECT_TRUE(Shown(In(panel, "BTN_REMATCH"))) << where;
            EXPECT_EQ(ButtonAt(panel, "BTN_AGAIN").interactable, c.again) << where;
            EXPECT_EQ(ButtonAt(panel, "BTN_REMATCH").interactable, c.rematch) << where;
            EXPECT_EQ(Shown(In(panel, "TXT_NOTBALANCE")), c.notice) << where;
            EXPECT_TRUE(ButtonAt(panel, "BTN_HOME").interactable) << where;
        }
    }
}

// The two ways out differ in the flag given to ExitGame: true for another game, false for home. A
// rematch does not call the hook; it sends a challenge request instead.
TEST_F(ResultTest, OnlineTheWaysOnLeaveThroughTheGameOrChallengeTheOtherPlayers) {
    Global::IsMultiMode = true;
    Global::KZ_Coins = 5000;
    Global::BetPlace = 100;
    Global::FirstDeposit = true;
    // The list contains the user, P-1, as well. The challenge must leave that ID out and name P-2
    // alone.
    Global::PlayerIdList = {"P-1", "P-2"};
    fx.Script("CreateChallengeRequest", {{"challengeInstanceId", "C-3"}});
    Enter();
    frame->Show_Win(100);
    Seconds(3.1);
    ASSERT_TRUE(Click(In(kWin, "BTN_AGAIN")));
    ASSERT_TRUE(Click(In(kWin, "BTN_HOME")));
    ASSERT_TRUE(Click(In(kWin, "BTN_REMATCH")));
    EXPECT_EQ(exits, (std::vector<bool>{true, false}));
    ASSERT_TRUE(fx.StepUntil([&] { return !fx.RequestsFor("CreateChallengeRequest").empty(); }));
    const auto challenge = fx.RequestsFor("CreateChallengeRequest")[0];
    // The braces make a JSON array with one element, not a plain string.
    EXPECT_EQ(challenge["usersToChallenge"], (protocol::Json{"P-2"}));
    EXPECT_EQ(challenge["challengeMessage"], "1/100/2");
}

// Practice has no match to leave, so BTN_AGAIN does not go through the ExitGame hook. It sets up
// the next game and loads the scene of the current one, which the fixture set to WHOT.
TEST_F(ResultTest, PracticeAgainPreparesTheNextGameAndLoadsTheTableAgain) {
    // Starts as false so that the true checked below can only come from the tap.
    Whot_Game::Global_Whot::IsDealer = false;
    Enter();
    frame->Show_Win(0);
    Seconds(3.1);
    ASSERT_TRUE(Click(In(kWin, "BTN_AGAIN")));
    EXPECT_TRUE(Whot_Game::Global_Whot::IsDealer) << "the next practice game is dealt by the user";
    EXPECT_TRUE(exits.empty()) << "no match to leave";
    ASSERT_TRUE(fx.StepUntil([&] { return fx.ActiveScene() == "WHOT_Game"; }));
}

// The two modes look up names differently. Online the winner's ID is looked up in the cache, and
// P-3 and P-4 are missing there. In practice its position in PlayerIdList picks the name: BOT_7 is
// at index 1, so the row shows the second entry of PlayerNameList.
TEST_F(ResultTest, WinnerRowsComeFromTheNameCacheOnlineAndThePlayerListsInPractice) {
    Enter();
    Global::IsMultiMode = true;
    DownloadPlayerInfoManager::Instance->Add_PlayerInfo("P-2", "Bola", "");
    frame->Show_Lost({"P-2", "P-3", "P-4"}, {3000, 1500, 800});
    const std::string row = In(kLose, "WINNER_ITEM_");
    const char* expected[][2] = {{"Bola", "₦3000"}, {"Player", "₦1500"}, {"Player", "₦800"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Shown(row + std::to_string(i))) << i;
        EXPECT_EQ(Text(row + std::to_string(i) + "/TXT_Name"), expected[i][0]) << "a winner not cached keeps the default";
        EXPECT_EQ(Text(row + std::to_string(i) + "/TXT_Prize"), expected[i][1]);
    }

    Global::IsMultiMode = false;
    Global::PlayerIdList = {"P-1", "BOT_7"};
    Global::PlayerNameList = {"Ade", "Kunle"};
    frame->Show_Lost({"BOT_7"}, {170});
    EXPECT_EQ(Text(row + "0/TXT_Name"), "Kunle");
    // The online call filled three rows on the same panel, so a shorter list has to switch the
    // leftover rows off.
    EXPECT_FALSE(Shown(row + "1"));
    EXPECT_FALSE(Shown(In(kLose, "BTN_REMATCH")));
}

TEST_F(ResultTest, TheFollowButtonShowsOnlyWhileACupRunsAndFollowsIt) {
    // The options are read when the scene is built, so this has to come before Enter().
    frameOptions.followButton = true;
    Global::GameName = GAME_NAME::LUDO;
    Enter();
    frame->Show_Lost({"P-2"}, {340});
    EXPECT_FALSE(Shown(In(kLose, "BTN_FOLLOW"))) << "after a normal match";
    // The cup starts after the frame was built, so the button's visibility has to be decided at
    // each Show_Lost and not once.
    LUDO::Global_Ludo::TOURNAMENT_ID = "CUP-1";
    frame->Show_Lost({}, {});
    EXPECT_FALSE(Shown(In(kLose, "WINNER_ITEM_0"))) << "a lost cup round lists no winners";
    ASSERT_TRUE(Click(In(kLose, "BTN_FOLLOW")));
    EXPECT_TRUE(LUDO::Global_Ludo::TOURNAMENT_FOLLOW);
    // The scene changes some frames after the tap, so the test steps until the cup scene is
    // active.
    ASSERT_TRUE(fx.StepUntil([&] { return fx.ActiveScene() == "LUDO_Tournament"; }));
}

// The mode is read at each call. In championship mode a win and a loss both go to the season
// layer; back in normal mode the next result shows the usual panel and the season layer goes away
// again.
TEST_F(ResultTest, ResultsHideTheTableAndChampionshipModeShowsTheChampionshipsOwn) {
    Global::GameMode = GAME_MODE::CHAMPIONSHIP;
    Enter();
    frame->Show_Lost({"P-2"}, {170});
    EXPECT_FALSE(Shown("Canvas_Table"));
    EXPECT_FALSE(Shown(kLose)) << "the championship's result, not the normal screen";
    EXPECT_TRUE(Shown("Canvas_InGame/Layer_Season/Panel_Result"));
    frame->Show_Win(170);
    EXPECT_FALSE(Shown("Canvas_InGame/Layer_OverLayers"));
    EXPECT_TRUE(Shown("Canvas_InGame/Layer_Season/Panel_Result"));
    Global::GameMode = GAME_MODE::NORMAL;
    frame->Show_Lost({"P-2"}, {170});
    EXPECT_TRUE(Shown(kLose));
    EXPECT_FALSE(Shown("Canvas_InGame/Layer_Season"));
}

// Each overlay has to put away the one before it: first the profile replaces the loser screen,
// then the round result replaces the profile.
TEST_F(ResultTest, OneOverlayAtATime) {
    frameOptions.roundResult = true;
    Enter();
    frame->Show_Lost({"P-2"}, {170});
    frame->Show_Profile({}, "P-2", "Bola");
    EXPECT_FALSE(Shown(kLose));
    EXPECT_TRUE(Shown("Canvas_InGame/Layer_OverLayers/Panel_Profile"));
    // Running both outcomes on the same panel checks that the second call also hides the picture
    // left by the first.
    for (bool won : {true, false}) {
        frame->Show_UpdateRound(won);
        EXPECT_FALSE(Shown("Canvas_InGame/Layer_OverLayers/Panel_Profile"));
        EXPECT_EQ(Shown("Canvas_InGame/Layer_OverLayers/Panel_UpdateRound/IMG_Won"), won);
        EXPECT_EQ(Shown("Canvas_InGame/Layer_OverLayers/Panel_UpdateRound/IMG_Lost"), !won);
    }
}

}  // namespace
