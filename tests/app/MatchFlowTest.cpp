// The match scenes' pre-game pages against the scripted backend, driven through the UI: the
// counts each game offers, practice line-ups, the stake page, the search's short code and match
// data, seats filling, the hand-off, cancels, back-outs and refused or malformed searches.
#include <gtest/gtest.h>

#include "core/Global.h"
#include "core/LoadSceneManager.h"
#include "match/challenge/InviteManager.h"
#include "match/contexts/Global_Dice.h"
#include "match/contexts/Global_Ludo.h"
#include "match/contexts/Global_Snooker.h"
#include "match/contexts/Global_Soccer.h"
#include "match/contexts/Global_Whot.h"
#include "match/main/GameTraits.h"
#include "match/main/Normal_Main_Controller.h"
#include "match/main/SearchPage.h"
#include "match/main/StakePage.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Scene.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/webview/Browser.h"
#include "protocol/Matchmaking.h"
#include "tests/app/AppFixture.h"

namespace {

using shell::testing::Json;
namespace harness = engine::ui::harness;

// Runs the match scenes' menus, stake page and search in-process, with scripted replies and pushed
// messages standing in for the server. A test builds the fixture, which resets the globals and
// saved choices, enters a scene, clicks towards a search, then waits for the request before
// pushing a match update or result. Outcomes are read from the visible panels, the recorded
// requests and the static Global and per-game contexts. Those statics are shared by the whole
// process, so tests override them after construction and before the scene that reads them is
// entered.
struct MatchFlow : AppFixture {
    explicit MatchFlow(double coins = 3000) {
        // A fatal assertion cannot be used in a constructor because it expands to a return with a
        // value, so this failure is recorded and construction goes on.
        EXPECT_TRUE(WaitAvailable());
        Global::UserId = "me";
        Global::UserName = "Ade";
        // The default of 3000 covers the proposed stake of 1000 but not 5000, and the stake tests
        // use both sides of that.
        Global::KZ_Coins = coins;
        Global::Real_Coins = 0;
        Global::GameMode = GAME_MODE::NORMAL;
        Global::IsFriendMode = false;
        LoadSceneManager::IsPlayAgain = false;
        SOCCER::Global_Soccer::GameType_Base = SOCCER::GAME_TYPE::KICKOFF;
        // A saved 1 makes the rules panel open on arrival, as the last test shows, so the choices
        // are set to 0 to keep it away from the mode menu.
        for (const char* key : {"WHOT_RULE", "LUDO_RULE", "DICE_RULE", "SNOOKER_RULE", "SOCCER_RULE"})
            engine::PlayerPrefs::SetInt(key, 0);
    }
    void Arrive(const std::string& scene) {
        Enter(scene);
        Step(3);
    }
    // Worked out again on each call from the active scene, so the helpers below follow a scene
    // change. Soccer has its own canvas name.
    static std::string Canvas() { return engine::SceneManager::ActiveSceneName() == "SOCCER_Main" ? "Canvas_Soccer" : "Canvas_Normal"; }
    static bool Click(const std::string& path) { return harness::Click(Canvas() + "/" + path); }
    static bool On(const std::string& panel) { return Shown(Canvas() + "/" + panel); }
    static std::string Text(const std::string& path) { return harness::TextOf(Canvas() + "/" + path); }
    // Neither the object nor its Button is checked for null, so the path must exist. A count that
    // is not offered has to be present but not interactable.
    static bool Usable(const std::string& path) {
        return harness::FindByPath(Canvas() + "/" + path)->GetComponent<engine::ui::Button>()->interactable;
    }
    // Online from the mode menu to the stake page with a count.
    void ToStake(const std::string& count) {
        // A fatal assertion here leaves this helper only. The calling test continues and fails at
        // its own next check.
        ASSERT_TRUE(Click("Panel_Mode/BTN_Play"));
        Step();
        ASSERT_TRUE(Click("Panel_Play_Players/" + count));
        Step();
        ASSERT_TRUE(On("Panel_Play_EntryFee"));
    }
    // Accepts the stake the page proposes. Whether the search page opened is left to the caller,
    // since some tests script a refusal.
    void ToSearch(const std::string& count) {
        ToStake(count);
        ASSERT_TRUE(Click("Panel_Play_EntryFee/BTN_Next"));
        Step();
    }
    // The count is cumulative over the fixture's life: 1 waits for the search and 2 for the cancel
    // that follows it.
    bool UntilRequests(std::size_t n) {
        return StepUntil([&] { return RequestsFor("MatchmakingRequest").size() >= n; });
    }
    // The ID also fills the second text field. The list keeps the order it is given, so a test can
    // send peers out of order and check the sorting.
    void Found(const std::string& matchId, std::vector<std::pair<std::string, std::uint32_t>> players) {
        std::vector<protocol::MatchParticipant> list;
        for (auto& [id, peer] : players) list.push_back({id, id, peer});
        Push(protocol::MakeMatchFoundMessage(matchId, "", "127.0.0.1", 9000, "tok", list));
    }
    // Peers are sent as 0 here; the seats are checked by ID alone.
    void Updated(std::vector<std::string> ids) {
        std::vector<protocol::MatchParticipant> list;
        for (auto& id : ids) list.push_back({id, id, 0});
        Push(protocol::MakeMatchUpdatedMessage("", "", list));
    }
    // Walks four rows of five seats in reading order and skips those missing or inactive, so the
    // result's length is the number of seats on show. An empty string is a visible seat with
    // nobody in it: a fresh search for four gives {"me", "", "", ""}. It can be polled before the
    // page has laid its seats.
    static std::vector<std::string> SeatIds(const std::string& page) {
        std::vector<std::string> ids;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 5; ++c) {
                auto* seat = harness::FindByPath(Canvas() + "/" + page + "/Row" + std::to_string(r) + "/Seat" + std::to_string(c));
                if (seat && seat->activeInHierarchy()) ids.push_back(seat->GetComponent<Normal_Main_SearchItem>()->PlayerID);
            }
        return ids;
    }
};

// The cases sit on both sides of a limit: with 99 coins Whot offers no online count and with 100
// it offers all three, while soccer's one-on-one is closed at 300 and open at 500. Practice is
// tried with no coins at all.
TEST(MatchFlowTest, CountsOfferedByGameModeAndBalance) {
    struct Case { const char* scene; double coins; bool online; std::vector<const char*> on, off; };
    const Case cases[] = {
        {"WHOT_Main", 99, true, {}, {"BTN_2", "BTN_4", "BTN_6"}},
        {"WHOT_Main", 100, true, {"BTN_2", "BTN_4", "BTN_6"}, {}},
        {"LUDO_Main", 100, true, {"BTN_2", "BTN_4", "BTN_Snipper"}, {}},
        {"LUDO_Main", 0, false, {"BTN_2", "BTN_4"}, {"BTN_Snipper"}},
        {"DICE_Main", 0, false, {"BTN_2", "BTN_4", "BTN_6", "BTN_10", "BTN_20"}, {"BTN_Fifty"}},
        {"SOCCER_Main", 300, true, {"Panel_Players/BTN_8"}, {"Panel_Players/BTN_2"}},
        {"SOCCER_Main", 500, true, {"Panel_Players/BTN_8", "Panel_Players/BTN_2"}, {}},
    };
    for (const Case& c : cases) {
        // A new fixture per case gives that case its own balance and puts the saved choices back.
        MatchFlow f(c.coins);
        f.Arrive(c.scene);
        ASSERT_TRUE(MatchFlow::Click(c.online ? "Panel_Mode/BTN_Play" : "Panel_Mode/BTN_Practice")) << c.scene;
        f.Step();
        // Soccer lists its counts on the mode page, inside a players panel, which is why its cases
        // carry the longer button paths.
        const std::string page = std::string(c.scene) == "SOCCER_Main" ? "Panel_Play_Mode/" : "Panel_Play_Players/";
        for (const char* b : c.on) EXPECT_TRUE(MatchFlow::Usable(page + b)) << c.scene << " " << c.coins << " " << b;
        for (const char* b : c.off) EXPECT_FALSE(MatchFlow::Usable(page + b)) << c.scene << " " << c.coins << " " << b;
    }
}

// The line-ups differ by game: Whot and Dice seat the user first, Ludo seats the user last. Whot
// numbers its peers from 0, while Ludo and Dice must leave the peer list empty.
TEST(MatchFlowTest, PracticeBuildsEachGamesLineUpAndLoadsTheGame) {
    struct Case { const char* scene; const char* count; std::vector<std::string> ids, names; std::vector<std::int32_t> peers; };
    const Case cases[] = {
        {"WHOT_Main", "BTN_6", {"me", "BOT_0", "BOT_1", "BOT_2", "BOT_3", "BOT_4"},
         {"Ade", "BOT_1", "BOT_2", "BOT_3", "BOT_4", "BOT_5"}, {0, 1, 2, 3, 4, 5}},
        {"LUDO_Main", "BTN_2", {"_BOT0", "me"}, {"BOT1", "Ade"}, {}},
        {"DICE_Main", "BTN_4", {"me", "_BOT0", "_BOT1", "_BOT2"}, {"Ade", "BOT1", "BOT2", "BOT3"}, {}},
    };
    for (const Case& c : cases) {
        MatchFlow f(0);
        f.Arrive(c.scene);
        ASSERT_TRUE(MatchFlow::Click("Panel_Mode/BTN_Practice"));
        f.Step();
        ASSERT_TRUE(MatchFlow::Click("Panel_Play_Players/" + std::string(c.count)));
        // No step runs between the click and these checks, so the line-up must be complete when
        // the click returns.
        EXPECT_EQ(Global::PlayerIdList, c.ids) << c.scene;
        EXPECT_EQ(Global::PlayerNameList, c.names) << c.scene;
        EXPECT_EQ(Global::PlayerPeerIdList, c.peers) << c.scene;
        EXPECT_FALSE(Global::IsMultiMode);
        EXPECT_EQ(Global::BetPlace, 0);
        // The game scene's name is the part before the underscore plus "_Game", so "LUDO_Main"
        // leads to "LUDO_Game".
        const std::string game = std::string(c.scene).substr(0, std::string(c.scene).find('_')) + "_Game";
        EXPECT_TRUE(f.StepUntil([&] { return engine::SceneManager::ActiveSceneName() == game; })) << c.scene;
    }
}

TEST(MatchFlowTest, SnookerPracticeStartsAsItsCountPageOpensKeepingTheLastCount) {
    MatchFlow f(0);
    match_main::SnookerOpening opening;
    // The hook holds a reference to the local variable, so it is cleared before the test ends.
    match_main::Hooks().snookerOpening = [&](const match_main::SnookerOpening& o) { opening = o; };
    // Set after the fixture and before the scene loads. No count is clicked, so this 8 is what
    // must reach GamePlayers.
    Global::MaxPlayers = 8;
    f.Arrive("SNOOKER_Main");
    ASSERT_TRUE(MatchFlow::Click("Panel_Mode/BTN_Practice"));
    // Read straight after the Practice click, because the opening is reported before the game
    // scene loads.
    EXPECT_EQ(opening.idOpponent, "BOT_OPPONENT");
    EXPECT_TRUE(opening.roomOwner);
    EXPECT_EQ(SNOOKER::Global_Snooker::GamePlayers, 8);
    EXPECT_TRUE(f.StepUntil([] { return engine::SceneManager::ActiveSceneName() == "SNOOKER_Game"; }));
    match_main::Hooks().snookerOpening = nullptr;
}

TEST(MatchFlowTest, StakePageBoundsThePlayersStakeAndRefusesWhatTheBalanceLacks) {
    {
        MatchFlow f(3000);
        f.Arrive("WHOT_Main");
        f.ToStake("BTN_2");
        EXPECT_EQ(MatchFlow::Text("Panel_Play_EntryFee/TXT_Place"), "₦1000");
        // Two stakes of 1000 make 2000, of which the winner is shown 1700.
        EXPECT_EQ(MatchFlow::Text("Panel_Play_EntryFee/Panel_Blue/TXT_Prize_1_Blue"), "₦1700");
        ASSERT_TRUE(MatchFlow::Click("Panel_Play_EntryFee/BTN_Inc"));
        ASSERT_TRUE(MatchFlow::Click("Panel_Play_EntryFee/BTN_Inc"));
        EXPECT_EQ(MatchFlow::Text("Panel_Play_EntryFee/TXT_Place"), "₦5000");
        ASSERT_TRUE(MatchFlow::Click("Panel_Play_EntryFee/BTN_Next"));
        // Two raises led from 1000 to 5000, above the balance of 3000. Whot answers with its own
        // page, and the stake must not be recorded in BetPlace.
        EXPECT_TRUE(MatchFlow::On("Panel_Insuffient"));
        EXPECT_EQ(Global::BetPlace, 0);
    }
    {
        MatchFlow f(3000);
        f.Arrive("LUDO_Main");
        f.ToStake("BTN_Snipper");
        EXPECT_EQ(MatchFlow::Text("Panel_Play_EntryFee/TXT_Place"), "₦1000");
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(MatchFlow::Click("Panel_Play_EntryFee/BTN_Dec"));
        EXPECT_EQ(MatchFlow::Text("Panel_Play_EntryFee/Panel_Yellow/TXT_Prize_1_Yellow"), "1st ₦1000\n2nd ₦200");
        EXPECT_NE(MatchFlow::Text("Panel_Play_EntryFee/TXT_Rule").find("Kill an opponent's seed to win"), std::string::npos);
        // The balance drops while the page is already open, so Next has to compare the stake with
        // the current balance and not with one remembered from arrival.
        Global::KZ_Coins = 50;
        ASSERT_TRUE(MatchFlow::Click("Panel_Play_EntryFee/BTN_Next"));
        // Ludo reports the shortage as a notification and stays on the stake page, unlike Whot
        // above.
        EXPECT_EQ(f.Notification(), kNotEnoughBalance);
        EXPECT_TRUE(MatchFlow::On("Panel_Play_EntryFee"));
    }
    {
        MatchFlow f(50000);
        f.Arrive("DICE_Main");
        f.ToStake("BTN_Fifty");
        // The balance would cover far more, yet four raises end at 1000, so this table has a
        // ceiling of its own. The first prize is then 50 times the stake.
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(MatchFlow::Click("Panel_Play_EntryFee/BTN_Inc"));
        EXPECT_EQ(MatchFlow::Text("Panel_Play_EntryFee/TXT_Place"), "₦1000");
        EXPECT_EQ(MatchFlow::Text("Panel_Play_EntryFee/Panel_Yellow/TXT_Prize_1_Yellow"), "50000");
        EXPECT_EQ(MatchFlow::Text("Panel_Play_EntryFee/Panel_Yellow/TXT_Prize_2_Yellow"), "5000");
        ASSERT_TRUE(MatchFlow::Click("Panel_Play_EntryFee/BTN_Back"));
        ASSERT_TRUE(MatchFlow::Click("Panel_Play_Players/BTN_20"));
        // Two steps down from the proposed 1000 pass 500 and reach 200.
        for (int i = 0; i < 2; ++i) ASSERT_TRUE(MatchFlow::Click("Panel_Play_EntryFee/BTN_Dec"));
        ASSERT_EQ(MatchFlow::Text("Panel_Play_EntryFee/TXT_Place"), "₦200");
        // The number of prizes depends on the stake. At 200 a single prize shows without its
        // marker; one step up, at 500, a second prize appears and the first gains the marker.
        EXPECT_TRUE(MatchFlow::On("Panel_Play_EntryFee/Panel_Blue/TXT_Prize_1_Blue"));
        EXPECT_FALSE(MatchFlow::On("Panel_Play_EntryFee/Panel_Blue/TXT_Prize_1_Blue/Marker"));
        EXPECT_FALSE(MatchFlow::On("Panel_Play_EntryFee/Panel_Blue/TXT_Prize_2_Blue"));
        ASSERT_TRUE(MatchFlow::Click("Panel_Play_EntryFee/BTN_Inc"));
        ASSERT_EQ(MatchFlow::Text("Panel_Play_EntryFee/TXT_Place"), "₦500");
        EXPECT_EQ(MatchFlow::Text("Panel_Play_EntryFee/Panel_Blue/TXT_Prize_2_Blue"), "₦1500");
        EXPECT_TRUE(MatchFlow::On("Panel_Play_EntryFee/Panel_Blue/TXT_Prize_1_Blue/Marker"));
        EXPECT_FALSE(MatchFlow::On("Panel_Play_EntryFee/Panel_Blue/TXT_Prize_3_Blue"));
    }
}

TEST(MatchFlowTest, SoccerStakeAnnouncesGoalsAndTime) {
    MatchFlow f(20000);
    f.Arrive("SOCCER_Main");
    ASSERT_TRUE(MatchFlow::Click("Panel_Mode/BTN_Play"));
    f.Step();
    ASSERT_TRUE(MatchFlow::Click("Panel_Play_Mode/Panel_Players/BTN_2"));
    EXPECT_EQ(MatchFlow::Text("Panel_Play_Mode/Panel_Type/TXT_Title"), "1 ON 1");
    ASSERT_TRUE(MatchFlow::Click("Panel_Play_Mode/Panel_Type/BTN_Penalty"));
    f.Step();
    // The steps add up on one open page: 1000, down to 500, down again but held at 500, three up
    // to 5000, one more to 10000. The goals asked for go 2, 1, 1, 2, 3 along the way, and the time
    // drops to 3 minutes only at 500.
    struct Case { int steps; const char* stake; const char* goals; const char* mins; };
    // Opens on 1000; the minimum of a one-on-one is 500.
    for (const Case& c : {Case{0, "₦1000", "2", "5"}, Case{-1, "₦500", "1", "3"}, Case{-1, "₦500", "1", "3"},
                          Case{3, "₦5000", "2", "5"}, Case{1, "₦10000", "3", "5"}}) {
        // The sign picks the button and the magnitude the number of clicks, so the first case
        // clicks nothing and checks the page as it opened.
        for (int i = 0; i < std::abs(c.steps); ++i)
            ASSERT_TRUE(MatchFlow::Click(c.steps > 0 ? "Panel_Play_EntryFee/BTN_Inc" : "Panel_Play_EntryFee/BTN_Dec"));
        EXPECT_EQ(MatchFlow::Text("Panel_Play_EntryFee/TXT_Place"), c.stake);
        EXPECT_EQ(MatchFlow::Text("Panel_Play_EntryFee/TXT_Rule"),
                  std::string("Rules\n-Score ") + c.goals + "goal to win\n-Penalty if draw after " + c.mins + "mins");
    }
}

TEST(MatchFlowTest, SearchSendsTheGamesShortCodeAndMatchData) {
    using K = std::vector<std::string>;
    struct Case { const char* scene; const char* count; const char* code; const char* win; K keys; };
    // The keys are compared in the order they were written, and that order differs by game. The
    // Json type must therefore keep insertion order; sorted keys would put GameName ahead of
    // WinAmounts.
    const K standard{"BetAmount", "EndCondition", "WinAmounts", "TournamentID", "Round", "Group", "GameName"};
    const K winFirst{"BetAmount", "WinAmounts", "EndCondition", "TournamentID", "Round", "Group", "GameName"};
    const Case cases[] = {
        {"WHOT_Main", "BTN_4", "WHOT_4", "3200", standard},
        {"LUDO_Main", "BTN_2", "LUDO_2", "1700", {"BetAmount", "WinAmounts", "TournamentID", "EndCondition", "Round", "Group", "GameName"}},
        {"DICE_Main", "BTN_20", "DICE_20", "12000/3000", standard},
        {"SNOOKER_Main", "BTN_8", "SNOOKER_8", "5000/1000", winFirst},
    };
    for (const Case& c : cases) {
        MatchFlow f(3000);
        f.Arrive(c.scene);
        f.ToSearch(c.count);
        ASSERT_TRUE(f.UntilRequests(1)) << c.scene;
        // The latest request is taken, which at this point is the search itself.
        const Json request = f.RequestsFor("MatchmakingRequest").back();
        EXPECT_EQ(request["matchShortCode"], c.code);
        // The skill field carries the stake, here the proposed 1000; the challenge test below
        // sends 200 the same way.
        EXPECT_EQ(request["skill"], 1000);
        // A group is sent for a challenge, so a search among strangers must leave the field out
        // altogether.
        EXPECT_FALSE(request.contains("matchGroup"));
        K keys;
        for (auto it = request["matchData"].begin(); it != request["matchData"].end(); ++it) keys.push_back(it.key());
        EXPECT_EQ(keys, c.keys) << c.scene;
        // Several prizes are joined by a slash. Twenty Dice players at 1000 make 20000, from which
        // 12000 and 3000 are paid.
        EXPECT_EQ(request["matchData"]["WinAmounts"], c.win) << c.scene;
        EXPECT_EQ(request["matchData"]["GameName"], std::string(c.code).substr(0, std::string(c.code).find('_')));
    }
    // Still holds what the Dice case set, since the Snooker case after it leaves this static
    // alone. It has to agree with the two amounts in "12000/3000".
    EXPECT_EQ(DICE::Global_Dice::Game_Count_Winner, 2);
}

TEST(MatchFlowTest, SoccerSearchCarriesItsTypeAndCancelsUnderTheSameCode) {
    MatchFlow f(3000);
    f.Arrive("SOCCER_Main");
    ASSERT_TRUE(MatchFlow::Click("Panel_Mode/BTN_Play"));
    f.Step();
    ASSERT_TRUE(MatchFlow::Click("Panel_Play_Mode/Panel_Players/BTN_2"));
    // The fixture set the base type to kick-off, so the suffix in the short code below must come
    // from this click.
    ASSERT_TRUE(MatchFlow::Click("Panel_Play_Mode/Panel_Type/BTN_Penalty"));
    f.Step();
    ASSERT_TRUE(MatchFlow::Click("Panel_Play_EntryFee/BTN_Next"));
    ASSERT_TRUE(f.UntilRequests(1));
    const Json search = f.RequestsFor("MatchmakingRequest").back();
    EXPECT_EQ(search["matchShortCode"], "SOCCER_2_PENALTY");
    EXPECT_EQ(search["matchData"]["WinAmounts"], "1700");
    EXPECT_EQ(MatchFlow::Text("Panel_Play_Searching/Panel_Normal/TXT_PRIZE"), "₦1700");
    // Scripted before the click so that the cancel gets a successful reply.
    f.Script("MatchmakingRequest", Json{{"scriptData", Json::object()}});
    ASSERT_TRUE(MatchFlow::Click("Panel_Play_Searching/BTN_Cancel"));
    ASSERT_TRUE(f.UntilRequests(2));
    // The cancel has to name the code the search was sent under, type included.
    EXPECT_EQ(f.RequestsFor("MatchmakingRequest").back()["matchShortCode"], "SOCCER_2_PENALTY");
    // Soccer goes back to its mode page, where the other games return to the stake page.
    EXPECT_TRUE(f.StepUntil([] { return MatchFlow::On("Panel_Play_Mode"); }));
}

TEST(MatchFlowTest, SeatsFillAndTheFoundMatchIsHandedOverInPeerOrder) {
    MatchFlow f(3000);
    // Set before the scene is entered, so the search is accepted and stays open until a message is
    // pushed.
    f.Script("MatchmakingRequest", Json{{"scriptData", Json::object()}});
    f.Arrive("WHOT_Main");
    f.ToSearch("BTN_4");
    ASSERT_TRUE(f.UntilRequests(1));
    // The user takes the first seat and the other three stand empty until an update arrives.
    ASSERT_TRUE(f.StepUntil([] { return MatchFlow::SeatIds("Panel_Play_Searching/Panel_Normal") == std::vector<std::string>{"me", "", "", ""}; }, 200));
    f.Updated({"me", "p2"});
    ASSERT_TRUE(f.StepUntil([] { return MatchFlow::SeatIds("Panel_Play_Searching/Panel_Normal")[1] == "p2"; }));
    // Sent as c, me, d, b with peers 3, 1, 4, 2. Sorting by peer gives me, b, c, d, the order all
    // players have to share. The earlier p2 is not in this list and must vanish from the line-up.
    f.Found("match-3f7", {{"c", 3}, {"me", 1}, {"d", 4}, {"b", 2}});
    ASSERT_TRUE(f.StepUntil([] { return MatchFlow::On("Panel_Play_Loading"); }));
    EXPECT_EQ(Global::PlayerIdList, (std::vector<std::string>{"me", "b", "c", "d"}));
    EXPECT_EQ(Global::PlayerPeerIdList, (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(Global::UserPeerId, 1);
    EXPECT_TRUE(Global::IsMultiMode);
    EXPECT_EQ(Global::MatchID, "match-3f7");
    EXPECT_EQ(Global::PortNum, 9000);
    // The user holds the lowest peer ID of this match and is the dealer.
    EXPECT_TRUE(Whot_Game::Global_Whot::IsDealer);
    EXPECT_EQ(Whot_Game::Global_Whot::GameID, "match-3f7");
    EXPECT_EQ(Whot_Game::Global_Whot::GamePlayers, 4);
    EXPECT_TRUE(Whot_Game::Global_Whot::MatchMessage.has_value());
    EXPECT_EQ(MatchFlow::SeatIds("Panel_Play_Loading"), (std::vector<std::string>{"me", "b", "c", "d"}));
    EXPECT_EQ(MatchFlow::Text("Panel_Play_Loading/TXT_PRIZE"), "₦3200");
    // Nothing is clicked on the versus page; it moves on to the game by itself.
    EXPECT_TRUE(f.StepUntil([] { return engine::SceneManager::ActiveSceneName() == "WHOT_Game"; }));
}

// The search and versus pages drawn off-screen: the seats show the frame colour of a slot and
// the empty seat's reel; TARMOLIN_RENDER_DUMP=dir keeps the pictures to look at.
TEST(MatchFlowTest, SearchAndVersusPagesRender) {
    MatchFlow f(3000);
    auto renderer = engine::render::Renderer::CreateOffscreen(960, 540);
    f.Script("MatchmakingRequest", Json{{"scriptData", Json::object()}});
    f.Arrive("WHOT_Main");
    f.ToSearch("BTN_6");
    ASSERT_TRUE(f.UntilRequests(1));
    f.Updated({"me", "p2", "p3"});
    // Gives the pushed players and the seats time to be laid out before the frame is drawn.
    f.Step(90);
    auto frame = [&](const std::string& name) {
        renderer->RenderFrame();
        if (const char* dir = std::getenv("TARMOLIN_RENDER_DUMP")) renderer->Capture(std::string(dir) + "/" + name + ".png");
        const auto picture = renderer->Capture();
        std::size_t frames = 0;
        // Pixels are RGBA with alpha in the low byte, so shifting by eight leaves the colour:
        // 0xf0b428ff becomes 0xf0b428. Each match adds 1 to the count.
        for (std::uint32_t pixel : picture.rgba) frames += (pixel >> 8) == 0xf0b428;  // a slot's frame
        return frames;
    };
    EXPECT_GT(frame("whot_search_6"), 1000u);
    f.Found("m-1", {{"me", 1}, {"p2", 2}});
    // The search was for six but the match has two, so the count is lowered before the versus page
    // is built.
    Global::MaxPlayers = 2;
    ASSERT_TRUE(f.StepUntil([] { return MatchFlow::On("Panel_Play_Loading"); }));
    f.Step(3);
    // Two seats show less frame than six, hence the lower threshold.
    EXPECT_GT(frame("whot_versus_2"), 500u);
}

TEST(MatchFlowTest, SnookerHandOffDecidesTheBreakerOnBothDevices) {
    // The same match is played from both sides. "m-0a0" ends in 0, which is even, so zz with peer
    // 2 breaks and me with peer 1 does not. Exactly one side may come out as room owner.
    for (const auto& [me, breaks] : {std::pair{"me", false}, std::pair{"zz", true}}) {
        MatchFlow f(3000);
        // Replaces the ID the fixture wrote, so this device is the chosen player before the scene
        // loads.
        Global::UserId = me;
        match_main::SnookerOpening opening;
        match_main::Hooks().snookerOpening = [&](const match_main::SnookerOpening& o) { opening = o; };
        f.Arrive("SNOOKER_Main");
        f.ToSearch("BTN_2");
        ASSERT_TRUE(f.UntilRequests(1));
        // An even last digit hands the break to the higher peer ID.
        f.Found("m-0a0", {{"zz", 2}, {"me", 1}});
        ASSERT_TRUE(f.StepUntil([] { return MatchFlow::On("Panel_Play_Loading"); }));
        EXPECT_EQ(opening.roomOwner, breaks) << me;
        EXPECT_EQ(opening.idOpponent, std::string(me) == "me" ? "zz" : "me");
        match_main::Hooks().snookerOpening = nullptr;
    }
}

// Four ways out of a search share one ending: a cancel under the search's own code, then the stake
// page.
TEST(MatchFlowTest, CancelNotFoundAndBackingOutEndTheSearch) {
    for (const char* how : {"cancel", "notfound", "back", "pause"}) {
        MatchFlow f(3000);
        f.Script("MatchmakingRequest", Json{{"scriptData", Json::object()}});
        f.Arrive("LUDO_Main");
        f.ToSearch("BTN_2");
        ASSERT_TRUE(f.UntilRequests(1));
        const std::string h = how;
        if (h == "cancel") {
            ASSERT_TRUE(MatchFlow::Click("Panel_Play_Searching/BTN_Cancel"));
        }
        // The server has already given up here, yet a cancel is still expected from the client.
        if (h == "notfound") f.Push(protocol::MakeMatchNotFoundMessage("LUDO_2", ""));
        if (h == "back") {
            ASSERT_TRUE(MatchFlow::Click("Panel_Top/BTN_Back"));
        }
        // The pause callback is invoked directly on the search component, as the engine would do
        // when the app goes to the background.
        if (h == "pause") harness::FindByPath("Canvas_Normal/Panel_Play_Searching")->GetComponent<Main_Search>()->OnApplicationPause(true);
        ASSERT_TRUE(f.UntilRequests(2)) << how;
        const Json cancel = f.RequestsFor("MatchmakingRequest").back();
        EXPECT_EQ(cancel["action"], "cancel") << how;
        EXPECT_EQ(cancel["matchShortCode"], "LUDO_2") << how;
        EXPECT_TRUE(f.StepUntil([] { return MatchFlow::On("Panel_Play_EntryFee"); })) << how;
        // A match that still forms reaches no search page.
        f.Found("m-1", {{"me", 1}, {"x", 2}});
        // Leaves time for the late match to be handled, so the checks below show that it was
        // ignored and not merely still waiting.
        f.Step(20);
        EXPECT_TRUE(Global::PlayerIdList.empty()) << how;
        EXPECT_FALSE(MatchFlow::On("Panel_Play_Loading")) << how;
    }
}

TEST(MatchFlowTest, ARefusedSearchReturnsToTheStakePageAndSaysWhy) {
    // The same error is reported in different ways: Whot has a page for a short balance, while
    // Dice shows a notice. An empty notice means that none may appear.
    struct Case { const char* scene; const char* error; bool insufficientPage; const char* notice; };
    const Case cases[] = {{"WHOT_Main", "insufficientBalance", true, ""},
                          {"WHOT_Main", "stakeNotListed", false, kMatchmakingFailed},
                          {"DICE_Main", "insufficientBalance", false, kNotEnoughBalance}};
    for (const Case& c : cases) {
        MatchFlow f(3000);
        // The error code sits one level down, in an object that is itself under "error".
        f.Script("MatchmakingRequest", Json{{"error", {{"error", c.error}}}});
        f.Arrive(c.scene);
        f.ToSearch("BTN_2");
        ASSERT_TRUE(f.StepUntil([&] { return !MatchFlow::On("Panel_Play_Searching"); })) << c.scene << c.error;
        EXPECT_EQ(MatchFlow::On("Panel_Insuffient"), c.insufficientPage) << c.error;
        // Exactly one of the two pages may be open once the search page has closed.
        EXPECT_EQ(MatchFlow::On("Panel_Play_EntryFee"), !c.insufficientPage) << c.error;
        EXPECT_EQ(f.Notification(), c.notice) << c.error;
    }
}

TEST(MatchFlowTest, AFoundMatchWithoutTheUserIsRefusedAndTheSearchCancelled) {
    MatchFlow f(3000);
    f.Script("MatchmakingRequest", Json{{"scriptData", Json::object()}});
    f.Arrive("WHOT_Main");
    f.ToSearch("BTN_2");
    ASSERT_TRUE(f.UntilRequests(1));
    // Neither participant is the user, so the match must be turned down before anything is written
    // to the globals.
    f.Found("m-9", {{"x", 1}, {"y", 2}});
    ASSERT_TRUE(f.UntilRequests(2));
    EXPECT_EQ(f.RequestsFor("MatchmakingRequest").back()["action"], "cancel");
    EXPECT_TRUE(f.StepUntil([] { return MatchFlow::On("Panel_Play_EntryFee"); }));
    EXPECT_TRUE(Global::PlayerIdList.empty());
    EXPECT_EQ(Global::MatchID, "");
    // A message left by an earlier test may still be in this static, so its mere presence is no
    // failure; it must not belong to m-9.
    EXPECT_FALSE(Whot_Game::Global_Whot::MatchMessage.has_value() && Whot_Game::Global_Whot::GameID == "m-9");
}

TEST(MatchFlowTest, PlayAgainAndAStartedChallengeGoStraightToTheSearch) {
    {
        MatchFlow f(3000);
        Global::MaxPlayers = 4;
        Global::BetPlace = 500;
        // The flag, count and stake are in place before the scene is entered, because the search
        // starts on arrival with no click.
        LoadSceneManager::IsPlayAgain = true;
        f.Arrive("WHOT_Main");
        ASSERT_TRUE(f.UntilRequests(1));
        EXPECT_EQ(f.RequestsFor("MatchmakingRequest").back()["matchShortCode"], "WHOT_4");
        // The flag is used up by the arrival, so a later visit would open the menu as usual.
        EXPECT_FALSE(LoadSceneManager::IsPlayAgain);
        EXPECT_TRUE(MatchFlow::On("Panel_Play_Searching"));
    }
    {
        MatchFlow f(3000);
        f.Arrive("WHOT_Main");
        // The first arrival brings the app up, so the invite manager is there to be filled in.
        // Entering the second scene is what starts the challenge.
        InviteManager& invite = *InviteManager::Instance;
        invite.MaxPlayers = 2;
        invite.BetPlace = 200;
        invite.ChallengeInstanceID = "ch-1";
        Global::IsFriendMode = true;
        f.Arrive("DICE_Main");
        ASSERT_TRUE(f.UntilRequests(1));
        const Json request = f.RequestsFor("MatchmakingRequest").back();
        // The challenge's ID becomes the match group, which keeps its players apart from strangers
        // at the same stake.
        EXPECT_EQ(request["matchGroup"], "ch-1");
        EXPECT_EQ(request["skill"], 200);
        EXPECT_EQ(request["matchShortCode"], "DICE_2");
        EXPECT_FALSE(Global::IsFriendMode);
        // Further steps show that the arrival does not send a second search.
        f.Step(10);
        EXPECT_EQ(f.RequestsFor("MatchmakingRequest").size(), 1u);
    }
}

TEST(MatchFlowTest, ABackStepPerPage) {
    MatchFlow f(3000);
    f.Arrive("WHOT_Main");
    f.ToStake("BTN_2");
    ASSERT_TRUE(MatchFlow::Click("Panel_Top/BTN_Back"));
    EXPECT_TRUE(MatchFlow::On("Panel_Play_Players"));
    ASSERT_TRUE(MatchFlow::Click("Panel_Top/BTN_Back"));
    EXPECT_TRUE(MatchFlow::On("Panel_Mode"));
    ASSERT_TRUE(MatchFlow::Click("Panel_Mode/BTN_Friend"));
    // Entering the friend page sets multiplayer mode, and choosing Practice afterwards has to take
    // it back.
    EXPECT_TRUE(Global::IsMultiMode);
    ASSERT_TRUE(MatchFlow::Click("Panel_Friend/BTN_Back"));
    ASSERT_TRUE(MatchFlow::Click("Panel_Mode/BTN_Practice"));
    EXPECT_FALSE(Global::IsMultiMode);
    ASSERT_TRUE(MatchFlow::Click("Panel_Top/BTN_Back"));
    // The first press returned to the mode menu; from there, Back leaves the scene for the home
    // screen.
    ASSERT_TRUE(MatchFlow::Click("Panel_Top/BTN_Back"));
    EXPECT_TRUE(f.StepUntil([] { return engine::SceneManager::ActiveSceneName() == "6_Home"; }));
}

TEST(MatchFlowTest, StatusSixHidesTheMoneyAndSocialButtons) {
    MatchFlow f(3000);
    // Set before arrival, so the menu is built under this status.
    Global::UserStatus = 6;
    f.Arrive("WHOT_Main");
    EXPECT_FALSE(MatchFlow::On("Panel_Mode/BTN_BuyCoins"));
    EXPECT_FALSE(MatchFlow::On("Panel_Mode/BTN_Withdraw"));
    EXPECT_FALSE(MatchFlow::On("Panel_Mode/Panel_Social"));
    EXPECT_TRUE(MatchFlow::On("Panel_Mode/BTN_Play"));
    // The fixture does not write this static, so the test puts it back for those that follow.
    Global::UserStatus = 1;
}

TEST(MatchFlowTest, SocialButtonsOpenTheProjectsAddressesInTheBrowser) {
    MatchFlow f(3000);
    // Status 6 would hide the social panel, as the test above shows.
    Global::UserStatus = 1;
    Global::URL_Instagram = "https://i.example/tarmolin";
    // Clears what earlier tests opened, so that the list compared below holds this click alone.
    webview::Browser::ResetRecorded();
    f.Arrive("WHOT_Main");
    ASSERT_TRUE(MatchFlow::Click("Panel_Mode/Panel_Social/BTN_INSTAGRAM"));
    EXPECT_EQ(webview::Browser::Opened(), std::vector<std::string>{"https://i.example/tarmolin"});
}

TEST(MatchFlowTest, RulesPanelFollowsItsSavedChoice) {
    MatchFlow f(3000);
    // Written after the fixture, which set this key to 0.
    engine::PlayerPrefs::SetInt("WHOT_RULE", 1);
    f.Arrive("WHOT_Main");
    ASSERT_TRUE(MatchFlow::On("Panel_Rule"));
    harness::FindByPath("Canvas_Normal/Panel_Rule/Toggle_Again")->GetComponent<engine::ui::Toggle>()->SetIsOn(true);
    ASSERT_TRUE(MatchFlow::Click("Panel_Rule/BTN_Close"));
    // The default of 1 makes a deleted key fail the check: the choice has to be stored as 0.
    // Setting the toggle and closing the panel together produce it.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("WHOT_RULE", 1), 0);
    f.Arrive("WHOT_Main");
    EXPECT_FALSE(MatchFlow::On("Panel_Rule"));
    // The saved choice governs only the opening on arrival; the button still shows the panel.
    ASSERT_TRUE(MatchFlow::Click("Panel_Mode/BTN_Rule"));
    EXPECT_TRUE(MatchFlow::On("Panel_Rule"));
}

}  // namespace
