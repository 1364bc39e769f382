// The home scene against the scripted backend: arrival, project data, the season load and
// its retry, the mode chooser, and the championship home's way back to the chooser.
#include <gtest/gtest.h>

#include <array>

#include <boost/asio.hpp>

#include "core/Backend_Manager.h"
#include "core/Global.h"
#include "core/LoadSceneManager.h"
#include "match/home/Home_Manager.h"
#include "platform/engine/Device.h"
#include "platform/engine/PlayerPrefs.h"
#include "season/lobby/Season_Home_Manager.h"
#include "tests/app/AppFixture.h"

namespace {

using shell::testing::Json;
namespace harness = engine::ui::harness;
using PAGES = Season_Home_Manager::PAGES;

// One season as the server would send it. The times are in milliseconds and end in 999 and 500, so
// a test can tell cutting to whole seconds from rounding. The argument reaches nothing but
// Other.Enable_Normal, which decides whether the chooser's normal button leads anywhere.
Json SeasonRecord(bool enableNormal = true) {
    Json points{{"SNOOKER", 4}, {"DICE", 3}, {"WHOT", 2}, {"LUDO", 1}};
    return Json{{"ID", "S-7"},
                {"SeasonName", "Harmattan Cup"},
                {"StartTime", 1700000000999LL},
                {"EndTime", 1702592000500LL},
                {"MaxGamePlays_Daily", 10},
                {"MaxGamePlays_Weekly", 50},
                {"PrizesDaily", {1000, 500, 250}},
                {"PrizesWeekly", {50000, 20000, 10000}},
                {"PointsWon", points},
                {"PointsLost", {{"SNOOKER", -4}, {"DICE", -3}, {"WHOT", -2}, {"LUDO", -1}}},
                {"Other", {{"Enable_Normal", enableNormal}, {"Enable_Final", false}}}};
}

// An empty status leaves PlayerData out of the reply altogether instead of sending it as null or
// 0. The two cases differ for the client: without PlayerData it stores 0, while a sent 0 is stored
// as -1.
Json SeasonReply(std::optional<int> status = 1, bool enableNormal = true) {
    Json data{{"SeasonData", SeasonRecord(enableNormal)}};
    if (status) data["PlayerData"] = Json{{"Status", *status}};
    return Json{{"scriptData", data}};
}

// The project data reply, with the chat list left to the caller so that an empty array can be sent
// too. ProfitNumbers is the list that ends up in Global::NumbersReseller.
Json ProjectReply(Json chat) {
    return Json{{"scriptData",
                 {{"BuyNumbers", {"0801"}},
                  {"ProfitNumbers", {"0802", "0803"}},
                  {"SupportNumbers", {"0804"}},
                  {"EnableMTN", true},
                  {"EnableReseller", false},
                  {"SocialUrls", {{"Facebook", "https://f.example"}, {"Instagram", "https://i.example"}, {"Twitter", "https://t.example"}}},
                  {"ChatTemplete", std::move(chat)}}}};
}

// The Global fields outlive a fixture, and several tests build one fixture per loop pass, so the
// constructor puts back what an earlier pass or test may have changed. The values describe a named
// player with ordinary status who has seen the tour but has no season yet. A test that wants
// something else sets it after construction.
struct HomeFixture : AppFixture {
    HomeFixture() {
        // EXPECT instead of ASSERT, because a fatal assertion returns from its function and gtest
        // does not allow that in a constructor.
        EXPECT_TRUE(WaitAvailable());
        Global::UserStatus = 1;
        Global::UserName = "Ade";
        Global::SeasonID = "";
        Global::StatusInSeason = 0;
        Global::IsEnableNormalMode = false;
        // With 0 here the lobby would open on its HELP page instead of the MODE page most tests
        // look for.
        engine::PlayerPrefs::SetInt("SEASON_HELP", 1);
    }
    // Replies have to be scripted before this call if the scene's first requests are to get them.
    // Without a script the season load stays pending and the loading screen stays up, which some
    // tests rely on.
    void Arrive() {
        Enter("6_Home");
        Step();
    }
    bool Until(const std::function<bool()>& done) { return StepUntil(done, 1200); }
    static bool Canvas(const std::string& name) { return Shown(name); }
    // Dereferences the lobby's singleton, so call it after the home scene has been entered.
    static Season_Home_Manager& Lobby() { return *Season_Home_Manager::Instance; }
};

// Fills the globals with the leftovers of a finished match, then checks them straight after
// Arrive, with no waiting, so a clean-up that hung on a server reply would fail.
TEST(HomeSceneTest, ArrivalClearsThePreviousMatchBeforeAnythingShows) {
    HomeFixture f;
    Global::GameName = GAME_NAME::LUDO;
    Global::AccessToken = "tok";
    Global::MatchID = "M-1";
    Global::HostURL = "127.0.0.1";
    Global::PortNum = 9000;
    Global::PlayerIdList = {"a", "b"};
    Global::PlayerNameList = {"A", "B"};
    Global::PlayerPeerIdList = {1, 2};
    LoadSceneManager::IsPlayAgain = true;
    f.Arrive();
    EXPECT_EQ(Global::GameName, GAME_NAME::NONE);
    // The joined string is empty only if all three parts are.
    EXPECT_EQ(Global::AccessToken + Global::MatchID + Global::HostURL, "");
    EXPECT_EQ(Global::PortNum, 0);
    EXPECT_TRUE(Global::PlayerIdList.empty() && Global::PlayerNameList.empty() && Global::PlayerPeerIdList.empty());
    EXPECT_FALSE(LoadSceneManager::IsPlayAgain);
    EXPECT_EQ(Global::SceneMode, SCENE_MODE::HOME);
    EXPECT_TRUE(engine::Device::keepAwake());
    // No season reply is scripted, so nothing has decided yet which canvas to open.
    for (const char* canvas : {"Canvas_Mode", "Canvas_Normal", "Canvas_Competition"}) EXPECT_FALSE(f.Canvas(canvas)) << canvas;
    EXPECT_EQ(f.LoadingText(), "Loading");
    ASSERT_TRUE(f.Until([&] { return !f.RequestsFor("COMPETITION_SEASON_LOAD").empty(); }));
    // The last status report is the one made on arrival. It must still name LUDO although GameName
    // is already NONE by now, which fixes the order: report first, clear second.
    auto status = f.RequestsFor("PLAYER_STATUS_UPDATE");
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(status.back()["attributes"]["LastSceneName"], "HOME");
    EXPECT_EQ(status.back()["attributes"]["LastGameName"], "LUDO") << "reported before the match is cleared";
    EXPECT_EQ(f.RequestsFor("LOAD_DATA_PROJECT").size(), 1u);
}

// Plays the relay with a local socket, connects the real-time session to it, and watches from the
// far end whether entering the home scene hangs up.
TEST(HomeSceneTest, ArrivalClosesARelaySessionLeftOpen) {
    HomeFixture f;
    namespace asio = boost::asio;
    // The acceptor and the peer share the backend client's io_context, so the frames stepped by
    // Until and Step also run their handlers and no extra thread is needed.
    asio::io_context& io = Backend_Manager::Instance->Client().Io();
    // Port 0 lets the system pick a free port, which is read back below for Configure.
    asio::ip::tcp::acceptor relay(io, {asio::ip::make_address("127.0.0.1"), 0});
    asio::ip::tcp::socket peer(io);
    bool accepted = false, closed = false;
    relay.async_accept(peer, [&](boost::system::error_code ec) { accepted = !ec; });
    auto& session = Backend_Manager::Instance->RealTimeSession();
    session.Configure("127.0.0.1", relay.local_endpoint().port(), "token", {});
    session.Connect();
    ASSERT_TRUE(f.Until([&] { return accepted; }));
    std::array<char, 256> buffer{};
    // Each successful read starts the next one, since a hang-up shows only as the error of a
    // pending read. That error sets closed and ends the chain. The lambda calls itself through the
    // captured variable, hence std::function and not auto.
    std::function<void()> read = [&] {
        peer.async_read_some(asio::buffer(buffer), [&](boost::system::error_code ec, std::size_t) {
            if (ec) closed = true;
            else read();
        });
    };
    read();
    // Shows that the session stays open by itself, so the close seen later comes from the arrival.
    f.Step(5);
    EXPECT_FALSE(closed);
    f.Arrive();
    EXPECT_TRUE(f.Until([&] { return closed; }));
}

TEST(HomeSceneTest, TheSeasonLoadStoresTheSeasonAndOpensTheChampionshipHome) {
    HomeFixture f;
    f.Script("COMPETITION_SEASON_LOAD", SeasonReply(1));
    f.Arrive();
    ASSERT_TRUE(f.Until([&] { return f.Canvas("Canvas_Competition"); }));
    EXPECT_EQ(Global::GameMode, GAME_MODE::CHAMPIONSHIP);
    EXPECT_TRUE(f.Until([&] { return !f.LoadingShown(); }));
    EXPECT_EQ(Global::SeasonID, "S-7");
    EXPECT_EQ(Global::SeasonName, "Harmattan Cup");
    EXPECT_EQ(Global::SeasonStartTime, 1700000000) << "milliseconds to whole seconds, the 999 dropped";
    EXPECT_EQ(Global::SeasonEndTime, 1702592000);
    EXPECT_EQ(Global::SeasonCastedCount_Daily, 10);
    EXPECT_EQ(Global::PrizesWeekly, (std::vector<std::int32_t>{50000, 20000, 10000}));
    EXPECT_EQ(Global::PointsWon["SNOOKER"], 4);
    EXPECT_EQ(Global::PointsLost["LUDO"], -1);
    EXPECT_TRUE(Global::IsEnableNormalMode);
    EXPECT_EQ(Global::StatusInSeason, 1);
    EXPECT_EQ(f.Lobby().currentPage, PAGES::MODE);
    EXPECT_TRUE(f.Shown("Canvas_Competition/Panel_Mode"));
    // Waits for the first request and then counts, so a doubled load already sent by that time
    // fails the test as well.
    ASSERT_TRUE(f.Until([&] { return !f.RequestsFor("COMPETITION_SEASON_PLAYER_DATA_LOAD").empty(); }));
    auto loads = f.RequestsFor("COMPETITION_SEASON_PLAYER_DATA_LOAD");
    ASSERT_EQ(loads.size(), 1u) << "the championship home reloads the season player data";
    EXPECT_EQ(loads[0]["attributes"]["seasonID"], "S-7");
}

// Pairs the status in the season reply with the value stored and the canvas opened: a missing
// entry gives 0, a sent 0 gives -1, and both 1 and 7 give 1. Only a stored 1 opens the
// championship home.
TEST(HomeSceneTest, TheSeasonStatusTable) {
    struct Case {
        std::optional<int> status;
        int stored;
        bool championship;
    } cases[] = {{std::nullopt, 0, false}, {0, -1, false}, {1, 1, true}, {7, 1, true}};
    for (const Case& c : cases) {
        HomeFixture f;
        SCOPED_TRACE(c.status ? std::to_string(*c.status) : "no PlayerData");
        f.Script("COMPETITION_SEASON_LOAD", SeasonReply(c.status));
        f.Arrive();
        // Waits for either canvas, so a wrong choice fails in the comparison below with its values
        // and not as a timeout.
        ASSERT_TRUE(f.Until([&] { return f.Canvas("Canvas_Competition") || f.Canvas("Canvas_Mode"); }));
        EXPECT_EQ(Global::StatusInSeason, c.stored);
        EXPECT_EQ(f.Canvas("Canvas_Competition"), c.championship);
        // A player the season refuses, or one without a season entry yet, lands on the chooser,
        // which may still lead to normal mode; one without an entry may go on to register.
        EXPECT_EQ(Global::GameMode, c.championship ? GAME_MODE::CHAMPIONSHIP : GAME_MODE::NONE);
        // Stored status 0 still lets the competition button through, but to the REGISTER page. The
        // -1 case is left out here because that button refuses such a player.
        if (c.status == std::nullopt) {
            ASSERT_TRUE(f.Until([&] { return !f.LoadingShown(); }));
            ASSERT_TRUE(harness::Click("Canvas_Mode/Panel_Main/BTN_Competition"));
            EXPECT_EQ(f.Lobby().currentPage, PAGES::REGISTER);
        }
    }
}

// The first reply is an error. Four seconds later there must still be one request, and the second,
// sent after the five-second pause, gets the good reply and opens the championship home.
TEST(HomeSceneTest, AFailedSeasonLoadIsRetriedEveryFiveSeconds) {
    HomeFixture f;
    f.Script("COMPETITION_SEASON_LOAD", Json{{"error", {{"DETAILS", "busy"}}}});
    f.Arrive();
    ASSERT_TRUE(f.Until([&] { return f.RequestsFor("COMPETITION_SEASON_LOAD").size() == 1; }));
    f.harness().StepSeconds(4.0);
    EXPECT_EQ(f.RequestsFor("COMPETITION_SEASON_LOAD").size(), 1u);
    EXPECT_FALSE(f.LoadingShown()) << "hidden between attempts";
    // Replaces the error before the retry is due, so the second attempt picks up this reply.
    f.Script("COMPETITION_SEASON_LOAD", SeasonReply(1));
    ASSERT_TRUE(f.Until([&] { return f.RequestsFor("COMPETITION_SEASON_LOAD").size() == 2; }));
    ASSERT_TRUE(f.Until([&] { return f.Canvas("Canvas_Competition"); }));
}

// Walks one chooser through its states by setting the globals by hand between clicks. Each step
// depends on what the one before left behind, so the order matters.
TEST(HomeSceneTest, TheChooserButtonsAreGatedByNormalModeSeasonAndStatus) {
    HomeFixture f;
    f.Arrive();
    auto& home = *Home_Manager::Instance;
    // With no mode chosen, Show opens the chooser and not one of the two homes.
    Global::GameMode = GAME_MODE::NONE;
    home.Show();
    f.Step(2);
    ASSERT_TRUE(f.Canvas("Canvas_Mode"));
    EXPECT_EQ(f.LoadingText(), "Loading") << "the chooser loads the season itself";
    // One request from the arrival and one from the chooser, both still unanswered.
    EXPECT_EQ(f.RequestsFor("COMPETITION_SEASON_LOAD").size(), 2u);
    f.Script("COMPETITION_SEASON_LOAD", SeasonReply(1, false));
    Home_Manager::Instance->Show();
    ASSERT_TRUE(f.Until([&] { return !f.LoadingShown() && Global::SeasonID == "S-7"; }));
    EXPECT_TRUE(f.Canvas("Canvas_Mode")) << "the chooser's season load does not leave the chooser";
    Global::SeasonID = "";

    // The click itself succeeds, so the button can be pressed and it is the handler that declines.
    EXPECT_TRUE(harness::Click("Canvas_Mode/Panel_Main/BTN_Normal"));
    EXPECT_TRUE(harness::Click("Canvas_Mode/Panel_Main/BTN_Competition"));
    EXPECT_TRUE(f.Canvas("Canvas_Mode")) << "no normal mode, no season: both do nothing";
    Global::SeasonID = "S-7";
    Global::StatusInSeason = -1;
    harness::Click("Canvas_Mode/Panel_Main/BTN_Competition");
    EXPECT_TRUE(f.Canvas("Canvas_Mode")) << "a refused player cannot enter";

    Global::StatusInSeason = 1;
    harness::Click("Canvas_Mode/Panel_Main/BTN_Competition");
    EXPECT_TRUE(f.Canvas("Canvas_Competition"));
    EXPECT_EQ(Global::GameMode, GAME_MODE::CHAMPIONSHIP);

    Global::GameMode = GAME_MODE::NONE;
    home.Show();
    // The chooser's load must finish first: its scripted reply has normal mode off and would
    // overwrite the flag set on the next line.
    ASSERT_TRUE(f.Until([&] { return !f.LoadingShown(); }));
    Global::IsEnableNormalMode = true;
    harness::Click("Canvas_Mode/Panel_Main/BTN_Normal");
    EXPECT_TRUE(f.Canvas("Canvas_Normal"));
    EXPECT_EQ(Global::GameMode, GAME_MODE::NORMAL);
}

TEST(HomeSceneTest, StatusSixHidesTheNormalButton) {
    HomeFixture f;
    // Has to follow the fixture's construction, which sets the status to 1.
    Global::UserStatus = 6;
    f.Arrive();
    Global::GameMode = GAME_MODE::NONE;
    Home_Manager::Instance->Show();
    f.Step(2);
    EXPECT_FALSE(f.Shown("Canvas_Mode/Panel_Main/BTN_Normal"));
    EXPECT_TRUE(f.Shown("Canvas_Mode/Panel_Main/BTN_Competition"));
}

// Runs the same click with normal mode open and closed. When it is closed, the back button leaves
// the player on the MODE page of the championship home.
TEST(HomeSceneTest, BackOnTheModePageOpensTheChooserOnlyWhenNormalModeIsOpen) {
    for (bool enableNormal : {true, false}) {
        HomeFixture f;
        SCOPED_TRACE(enableNormal);
        f.Script("COMPETITION_SEASON_LOAD", SeasonReply(1, enableNormal));
        f.Arrive();
        ASSERT_TRUE(f.Until([&] { return f.Canvas("Canvas_Competition") && !f.LoadingShown(); }));
        ASSERT_TRUE(harness::Click("Canvas_Competition/Panel_Bottom/BTN_Back"));
        EXPECT_EQ(f.Canvas("Canvas_Mode"), enableNormal);
        if (!enableNormal) {
            EXPECT_EQ(f.Lobby().currentPage, PAGES::MODE);
            continue;
        }
        EXPECT_EQ(Global::GameMode, GAME_MODE::NONE);
        // The chooser's own season load refreshes the button's look and leaves the player there.
        ASSERT_TRUE(f.Until([&] { return f.Shown("Canvas_Mode/Panel_Main/BTN_Competition/Season_On"); }));
        // Further frames give a late reply the chance to move the player on, which must not
        // happen.
        f.Step(30);
        EXPECT_TRUE(f.Canvas("Canvas_Mode"));
        EXPECT_FALSE(f.Shown("Canvas_Mode/Panel_Main/BTN_Competition/Season_Off"));
        EXPECT_EQ(Global::GameMode, GAME_MODE::NONE);
    }
}

// The rows give the order of the checks: an unseen tour wins, then a missing season entry, then an
// empty name, and otherwise the MODE page opens. The second row shows that user status 6 skips the
// tour even when it is unseen.
TEST(HomeSceneTest, TheLobbyOpensOnItsTourRegisterOrProfilePage) {
    struct Case {
        int help, userStatus, seasonStatus;
        std::string name;
        PAGES page;
    } cases[] = {{0, 1, 1, "Ade", PAGES::HELP}, {0, 6, 1, "Ade", PAGES::MODE}, {1, 1, 0, "Ade", PAGES::REGISTER},
                 {1, 1, 1, "", PAGES::PROFILE}, {1, 1, 1, "Ade", PAGES::MODE}};
    for (const Case& c : cases) {
        HomeFixture f;
        f.Arrive();
        // Set after Arrive and read at once by Show_Competition, with no frame between, so no
        // reply can change them.
        engine::PlayerPrefs::SetInt("SEASON_HELP", c.help);
        Global::UserStatus = c.userStatus;
        Global::StatusInSeason = c.seasonStatus;
        Global::UserName = c.name;
        Home_Manager::Instance->Show_Competition();
        EXPECT_EQ(f.Lobby().currentPage, c.page) << static_cast<int>(c.page);
    }
}

TEST(HomeSceneTest, ProjectDataReplacesTheChatTemplatesAlsoByAnEmptyList) {
    for (Json chat : {Json{"Well played", "Hurry up"}, Json::array()}) {
        HomeFixture f;
        // A marker that no reply contains. Waiting for the list to differ from it works for the
        // two-item list and for the empty one alike.
        Global::TempleteChatItems = {"built-in"};
        f.Script("LOAD_DATA_PROJECT", ProjectReply(chat));
        f.Arrive();
        ASSERT_TRUE(f.Until([&] { return Global::TempleteChatItems != std::vector<std::string>{"built-in"}; }));
        EXPECT_EQ(Global::TempleteChatItems, chat.get<std::vector<std::string>>());
        EXPECT_EQ(Global::NumbersReseller, (std::vector<std::string>{"0802", "0803"}));
        EXPECT_TRUE(Global::IsEnableMTN);
        EXPECT_EQ(Global::URL_Twitter, "https://t.example");
    }
}

// Holds back the replies to both requests of the home scene, leaves for another scene, and only
// then answers, so the callbacks run after their scene is gone.
TEST(HomeSceneTest, RepliesForAHomeSceneAlreadyGoneDoNothing) {
    HomeFixture f;
    std::vector<std::pair<std::size_t, Json>> held;
    f.server().OnRequest([&](backend::testing::FakeServer&, std::size_t c, const Json& r) {
        std::string key = r.value("eventKey", "");
        if (key == "COMPETITION_SEASON_LOAD" || key == "LOAD_DATA_PROJECT") held.emplace_back(c, r);
    });
    f.Arrive();
    ASSERT_TRUE(f.Until([&] { return held.size() == 2; }));
    f.Enter("TEST_Lobby");
    f.Step();
    // Set after the scene change and before the late replies, so any change to it can come only
    // from them.
    Global::TempleteChatItems = {"built-in"};
    for (auto& [c, r] : held)
        f.server().Reply(c, r, r["eventKey"] == "LOAD_DATA_PROJECT" ? ProjectReply(Json{"late"}) : SeasonReply(1));
    // Enough frames for the replies to arrive, since the checks below would also pass if nothing
    // had been delivered yet.
    f.Step(60);
    EXPECT_EQ(Global::TempleteChatItems, std::vector<std::string>{"built-in"});
    EXPECT_EQ(Global::SeasonID, "");
    EXPECT_EQ(Global::GameMode, GAME_MODE::NONE);
    EXPECT_EQ(f.ActiveScene(), "TEST_Lobby");
}

// The season load lets the player into the championship home, whose own player data load then
// reports the block. That clears the mode and brings the player home again, this time to the
// chooser.
TEST(HomeSceneTest, ASeasonBlockSendsThePlayerHomeToTheChooser) {
    HomeFixture f;
    f.Script("COMPETITION_SEASON_LOAD", SeasonReply(1));
    Json record = SeasonRecord();
    // The player data reply carries the season without its ID, so S-7 comes from the season load
    // alone.
    record.erase("ID");
    f.Script("COMPETITION_SEASON_PLAYER_DATA_LOAD",
             Json{{"scriptData",
                   {{"data",
                     {{"SeasonData", record},
                      {"PlayerData", {{"Coin", 10}, {"Cash", 20}, {"FirstDeposit", true}, {"Status1", 1}, {"Status2", 0}}}}}}}});
    f.Arrive();
    ASSERT_TRUE(f.Until([&] { return f.Notification() == "Your account is blocked"; }));
    EXPECT_EQ(Global::GameMode, GAME_MODE::NONE);
    ASSERT_TRUE(f.Until([&] { return f.Canvas("Canvas_Mode"); })) << "home again, on the chooser";
    // The season load still answers with status 1, which opened the championship home the first
    // time. These frames show that it does not pull the blocked player back in.
    f.Step(60);
    EXPECT_TRUE(f.Canvas("Canvas_Mode"));
    EXPECT_FALSE(f.Canvas("Canvas_Competition"));
    // The balances in the blocking reply are stored all the same: Coin goes to KZ_Coins and Cash
    // to Real_Coins.
    EXPECT_EQ(Global::KZ_Coins, 10);
    EXPECT_EQ(Global::Real_Coins, 20);
}

}  // namespace
