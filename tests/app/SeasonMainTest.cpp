// The championship screens of a match scene: the mode page and its rules, the entry page's
// default stake, bounds, prize and points, the insufficient-coins page, the search with the
// championship's group and match data, its cancel, and the hand-over of a found match to the
// versus page and the game scene; the bars: withdraw and back, the refresh of the player
// record and its mark.
#include <gtest/gtest.h>

#include "core/Global.h"
#include "core/LoadSceneManager.h"
#include "match/contexts/Global_Dice.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Scene.h"
#include "platform/webview/Browser.h"
#include "protocol/Matchmaking.h"
#include "season/bars/Season_Bars.h"
#include "tests/app/AppFixture.h"

namespace {

using shell::testing::Json;
namespace harness = engine::ui::harness;

// Opens the dice main scene in championship mode with a given coin balance and user status. The
// globals must be set before the scene is entered, since its pages and bars take their first
// values from them.
struct SeasonMain : AppFixture {
    explicit SeasonMain(double coins, int status = 1) {
        EXPECT_TRUE(WaitAvailable());
        Global::UserId = "me";
        Global::UserName = "Ade";
        Global::UserStatus = status;
        Global::KZ_Coins = coins;
        Global::Real_Coins = 0;
        Global::GameMode = GAME_MODE::CHAMPIONSHIP;
        Global::GameName = GAME_NAME::DICE;
        Global::IsFriendMode = false;
        // The entry page reads its points from these two maps by game name, so the dice entries 3
        // and 1 give "Win: 3pt   Lose: 1pt".
        Global::PointsWon = {{"SNOOKER", 4}, {"DICE", 3}, {"WHOT", 2}, {"LUDO", 1}};
        Global::PointsLost = {{"SNOOKER", 2}, {"DICE", 1}, {"WHOT", 1}, {"LUDO", 1}};
        // Static state that an earlier test may have left set, put back so that the scene opens in
        // its normal way.
        LoadSceneManager::IsPlayAgain = false;
        engine::PlayerPrefs::SetInt("DICE_RULE", 1);
        // An empty game scene stands at the end of the hand-over, so a found match can load it
        // without a running game. Registrations outlive the fixture, hence the check before adding
        // it.
        if (!engine::SceneManager::IsRegistered("DICE_Game")) engine::SceneManager::Register("DICE_Game", [](engine::Scene&) {});
        Enter("DICE_Main");
        Step(3);
    }
    static bool Click(const std::string& path) { return harness::Click("Canvas_Competition/" + path); }
    static bool On(const std::string& path) { return Shown("Canvas_Competition/" + path); }
    static std::string Text(const std::string& path) { return harness::TextOf("Canvas_Competition/" + path); }
    // The scene opens with the rule panel up, so this has to come before any click on the mode
    // page. An ASSERT in a helper ends the helper alone; the calling test goes on after a failure
    // here.
    void CloseRules() {
        ASSERT_TRUE(On("Panel_Rule"));
        ASSERT_TRUE(Click("Panel_Rule/BTN_Close"));
        // Closing may take some frames, so the wait is for a play button that can really be
        // clicked.
        ASSERT_TRUE(StepUntil([] { return harness::CanReach("Canvas_Competition/Panel_Mode/BTN_Play"); }));
    }
    static MG_SessonTop& Top() { return *harness::FindByPath("Canvas_Competition/Panel_Top")->GetComponent<MG_SessonTop>(); }
    // Works once per fixture, from the freshly opened scene, because CloseRules expects the rule
    // panel to be showing.
    void ToEntry() {
        CloseRules();
        ASSERT_TRUE(Click("Panel_Mode/BTN_Play"));
        Step();
        ASSERT_TRUE(On("Panel_Entry"));
    }
};

TEST(SeasonMainTest, TheEntryPageProposesTheHighestAffordableStakeUpToAThousandWithinTheList) {
    // With 2400 and with 80000 coins the proposal stops at 1000. With 50 it is 100, the lowest
    // stake, even though the balance does not cover it.
    struct Case {
        double coins;
        const char* stake;
    } cases[] = {{2400, "\u20a61000"}, {80000, "\u20a61000"}, {50, "\u20a6100"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        SeasonMain f(c.coins);
        f.ToEntry();
        EXPECT_EQ(f.Text("Panel_Entry/TXT_Place"), c.stake);
        EXPECT_EQ(Global::MaxPlayers, 2) << "an online championship game always has two players";
    }
    SeasonMain f(80000);
    f.ToEntry();
    // For a stake of 1000 the two players put in 2000 together, and the prize shown is 1700 of
    // that.
    EXPECT_EQ(f.Text("Panel_Entry/TXT_Prize"), "\u20a61700");
    EXPECT_EQ(f.Text("Panel_Entry/TXT_Points"), "Win: 3pt   Lose: 1pt");
    // Ten presses are more than the stakes above 1000, so the last ones meet the upper bound: the
    // button still takes the click and the stake stays at 50000. The presses down end at 100 in
    // the same way.
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(f.Click("Panel_Entry/BTN_Plus"));
    EXPECT_EQ(f.Text("Panel_Entry/TXT_Place"), "\u20a650000");
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(f.Click("Panel_Entry/BTN_Minus"));
    EXPECT_EQ(f.Text("Panel_Entry/TXT_Place"), "\u20a6100");
}

TEST(SeasonMainTest, AStakeTheBalanceDoesNotCoverOpensTheInsufficientPage) {
    // 50 coins against the lowest stake of 100: the page proposes it, and the balance is checked
    // when play is pressed.
    SeasonMain f(50);
    f.ToEntry();
    ASSERT_TRUE(f.Click("Panel_Entry/BTN_Play"));
    f.Step();
    EXPECT_TRUE(f.On("Panel_InsufficientCoins"));
    // The check comes before the search, so nothing may have been sent to the server.
    EXPECT_TRUE(f.RequestsFor("MatchmakingRequest").empty());
}

TEST(SeasonMainTest, TheSearchAsksForAChampionshipGameAndAFoundMatchLoadsTheGame) {
    SeasonMain f(2400);
    f.ToEntry();
    // An empty reply accepts the request; the match itself arrives later as a pushed message.
    f.Script("MatchmakingRequest", Json{{"scriptData", Json::object()}});
    ASSERT_TRUE(f.Click("Panel_Entry/BTN_Play"));
    f.Step();
    EXPECT_TRUE(f.On("Panel_Search"));
    EXPECT_EQ(f.Text("Panel_Search/TXT_Prize"), "\u20a61700");
    // Stays below the shortest delay of two seconds, so a request seen here would have left too
    // early.
    f.harness().StepSeconds(1.5);
    EXPECT_TRUE(f.RequestsFor("MatchmakingRequest").empty()) << "the request waits two to four seconds";
    ASSERT_TRUE(f.StepUntil([&] { return !f.RequestsFor("MatchmakingRequest").empty(); }, 600));
    const Json request = f.RequestsFor("MatchmakingRequest").back();
    // The game's name and the number of players, DICE and 2. The skill below equals the stake of
    // 1000, which pairs players with the same stake.
    EXPECT_EQ(request["matchShortCode"], "DICE_2");
    EXPECT_EQ(request["matchGroup"], "CHAMPIONSHIP");
    EXPECT_EQ(request["skill"], 1000);
    // The types count as well as the values: the amount is sent as a string, the season mark as a
    // boolean.
    EXPECT_EQ(request["matchData"]["WinAmounts"], "1700");
    EXPECT_EQ(request["matchData"]["SeasonMode"], true);
    EXPECT_EQ(request["matchData"]["GameName"], "DICE");

    // Participants arriving with peer IDs 2 then 1 are kept in the order 1, 2.
    f.Push(protocol::MakeMatchFoundMessage("M-0a1", "", "127.0.0.1", 9000, "tok", {{"you", "you", 2}, {"me", "me", 1}}));
    // No click is needed: the versus page gives way to the game scene by itself.
    ASSERT_TRUE(f.StepUntil([&] { return f.ActiveScene() == "DICE_Game"; }));
    EXPECT_EQ(Global::PlayerIdList, (std::vector<std::string>{"me", "you"}));
    // The player's own peer ID is taken from the entry whose ID equals Global::UserId, here "me"
    // with 1.
    EXPECT_EQ(Global::UserPeerId, 1);
    EXPECT_EQ(Global::MatchID, "M-0a1");
    EXPECT_EQ(Global::BetPlace, 1000);
    EXPECT_EQ(DICE::Global_Dice::Game_Count_Winner, 1);
    EXPECT_TRUE(Global::IsMultiMode);
}

TEST(SeasonMainTest, CancellingTheSearchReturnsToTheEntryPage) {
    SeasonMain f(2400);
    f.ToEntry();
    f.Script("MatchmakingRequest", Json{{"scriptData", Json::object()}});
    ASSERT_TRUE(f.Click("Panel_Entry/BTN_Play"));
    // The search delays its request, so cancelling waits until it has been sent; the last request
    // read below is then the cancel and not the search.
    ASSERT_TRUE(f.StepUntil([&] { return !f.RequestsFor("MatchmakingRequest").empty(); }, 600));
    ASSERT_TRUE(f.Click("Panel_Search/BTN_Back"));
    ASSERT_TRUE(f.StepUntil([&] { return f.On("Panel_Entry"); }));
    const Json cancel = f.RequestsFor("MatchmakingRequest").back();
    // A cancel uses the same request name as the search and differs by this action. It repeats the
    // group, so that it refers to the same search.
    EXPECT_EQ(cancel["action"], "cancel");
    EXPECT_EQ(cancel["matchGroup"], "CHAMPIONSHIP");
}

TEST(SeasonMainTest, TheBottomBarGoesHomeAndOffersWithdrawExceptToStatusSix) {
    // The status is read from the globals when the scene is built, so each value gets its own
    // fixture.
    for (int status : {1, 6}) {
        SCOPED_TRACE(status);
        SeasonMain f(2400, status);
        f.CloseRules();
        EXPECT_EQ(f.On("Panel_Bottom/BTN_Withdraw"), status != 6);
        if (status != 6) {
            webview::Browser::ResetRecorded();
            ASSERT_TRUE(f.Click("Panel_Bottom/BTN_Withdraw"));
            ASSERT_EQ(webview::Browser::Opened().size(), 1u);
            EXPECT_NE(webview::Browser::Opened()[0].find("/withdraw"), std::string::npos);
        }
        ASSERT_TRUE(f.Click("Panel_Bottom/BTN_Back"));
        EXPECT_TRUE(f.StepUntil([&] { return f.ActiveScene() == "6_Home"; }));
    }
}

TEST(SeasonMainTest, TheTopBarReportsTheMainSceneAndItsRefreshMarkStopsOnAnyReply) {
    Json richer = SeasonMain::Record();
    richer["KZCoins"] = 3100;
    // Both kinds of reply must stop the mark. A refusal leaves the balance at 2,400, while an
    // answer brings the 3100 of the richer record.
    struct Case {
        const char* name;
        Json reply;
        const char* coins;
    } cases[] = {{"refused", Json{{"error", {{"error", "timeout"}}}}, "2,400"},
                 {"answered", Json{{"scriptData", {{"PlayerData", richer}}}}, "3,100"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SeasonMain f(2400);
        f.CloseRules();
        ASSERT_TRUE(f.StepUntil([&] {
            // Searches all reports, as the one for the main scene need not be the first or the
            // last.
            for (const Json& r : f.RequestsFor("PLAYER_STATUS_UPDATE"))
                if (r["attributes"]["LastSceneName"] == "MAIN" && r["attributes"]["LastGameID"] == "") return true;
            return false;
        }));
        EXPECT_EQ(f.Text("Panel_Top/TXT_NickName"), "Ade");
        EXPECT_EQ(f.Text("Panel_Top/TXT_Coins"), "2,400");
        f.Script("LOAD_DATA_PLAYER", c.reply);
        // The record may already have been loaded before the click, so the later check compares
        // with this count and expects exactly one more.
        const std::size_t asked = f.RequestsFor("LOAD_DATA_PLAYER").size();
        ASSERT_TRUE(f.Click("Panel_Top/BTN_Refresh"));
        // Checked without a step in between: the click itself turns the mark on.
        EXPECT_TRUE(SeasonMain::Top().OBJ_RefreshSpin->activeSelf());
        ASSERT_TRUE(f.StepUntil([&] { return !SeasonMain::Top().OBJ_RefreshSpin->activeSelf(); }));
        EXPECT_EQ(f.RequestsFor("LOAD_DATA_PLAYER").size(), asked + 1);
        // The label may change some frames after the mark stops, hence another wait. In the
        // refused case it is met at once.
        EXPECT_TRUE(f.StepUntil([&] { return f.Text("Panel_Top/TXT_Coins") == c.coins; }));
    }
}

}  // namespace

TEST(SeasonMainTest, TheFriendPageIsTheFriendSearchAndOpensOnlyAfterAFirstDeposit) {
    for (const bool deposited : {false, true}) {
        SCOPED_TRACE(deposited ? "deposited" : "no deposit");
        // Set before the fixture is built, as its constructor leaves this flag alone.
        Global::FirstDeposit = deposited;
        SeasonMain f(2400);
        f.CloseRules();
        ASSERT_TRUE(f.Click("Panel_Mode/BTN_Friend"));
        f.Step();
        EXPECT_EQ(f.On("Panel_Friend"), deposited);
        // Without a deposit the page stays closed, so there is no search field or back button to
        // try.
        if (!deposited) continue;
        EXPECT_TRUE(harness::CanReach("Canvas_Competition/Panel_Friend/Input_SearchKey"));
        EXPECT_TRUE(harness::CanReach("Canvas_Competition/Panel_Friend/BTN_Search"));
        ASSERT_TRUE(f.Click("Panel_Friend/BTN_Back"));
        EXPECT_TRUE(f.StepUntil([&] { return f.On("Panel_Mode"); }));
    }
    // The flag is static and would otherwise stay true for the tests that run after this one.
    Global::FirstDeposit = false;
}
