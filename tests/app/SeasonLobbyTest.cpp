// The championship home on the home scene: its pages for a registered, an unregistered, a
// refused and a first-visit player (each with a way on and a way back), the money pages'
// two faces and the withdraw link, the boards with their ranks, ties, podiums and the empty
// score, the countdowns across the day and week boundaries in UTC+1, the points box, and an
// off-screen render of the daily board.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "account/Normal_More.h"
#include "core/Global.h"
#include "match/home/Home_Manager.h"
#include "platform/engine/Clock.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/ui/TextFormat.h"
#include "platform/engine/ui/Theme.h"
#include "platform/webview/Browser.h"
#include "season/boards/Season_Boards.h"
#include "season/lobby/Season_Home_Manager.h"
#include "season/widgets/Season_Widgets.h"
#include "tests/app/AppFixture.h"
#include "tests/platform/engine/render/RenderFixture.h"

namespace {

using shell::testing::Json;
namespace harness = engine::ui::harness;
using PAGES = Season_Home_Manager::PAGES;

constexpr std::int64_t kHourMs = 3600 * 1000;
// Monday 8 January 2024, 10:00 UTC (11:00 in UTC+1).
constexpr std::int64_t kMonday = 1704708000000;

// The prizes, caps and points here are the source of most expected texts below: the daily prizes
// 5000, 3000 and 1000 return on the podium and in the tour, and the daily cap of 10 in the tour's
// text. StartTime is 1 January 2024 and EndTime 1 January 2025, both 00:00 UTC, so kMonday falls
// inside the season.
Json SeasonRecord() {
    Json points{{"SNOOKER", 4}, {"DICE", 3}, {"WHOT", 2}, {"LUDO", 1}};
    return Json{{"ID", "S-7"},
                {"SeasonName", "Harmattan Cup"},
                {"StartTime", 1704067200000LL},
                {"EndTime", 1735689600000LL},
                {"MaxGamePlays_Daily", 10},
                {"MaxGamePlays_Weekly", 50},
                {"PrizesDaily", {5000, 3000, 1000}},
                {"PrizesWeekly", {50000, 20000, 10000}},
                {"PointsWon", points},
                {"PointsLost", points},
                {"Other", {{"Enable_Normal", true}, {"Enable_Final", false}}}};
}

// Without a status the reply carries no PlayerData at all, which is how a player without a season
// entry is told apart from one whose status is 0.
Json SeasonLoad(std::optional<int> status) {
    Json data{{"SeasonData", SeasonRecord()}};
    if (status) data["PlayerData"] = Json{{"Status", *status}};
    return Json{{"scriptData", data}};
}

// Status2 is the field the block test sets to 0; with the default 1 the lobby opens normally. The
// daily and weekly scores become the counters of the points box.
Json PlayerData(int daily, int weekly, int status2 = 1) {
    Json record = SeasonRecord();
    // This reply's season block has no ID, so the "S-7" that later requests send has to come from
    // the season load reply.
    record.erase("ID");
    return Json{{"scriptData",
                 {{"data",
                   {{"Daily", {{"Rank", 3}, {"Score", daily}}},
                    {"Weekly", {{"Rank", 9}, {"Score", weekly}}},
                    {"SeasonData", record},
                    {"PlayerData", {{"Coin", 2500}, {"Cash", 700}, {"FirstDeposit", true}, {"Status1", 1}, {"Status2", status2}}}}}}}};
}

// The shown name is derived from the ID, so a row for "b" reads "N-b" and a test can tell from the
// text which player it landed on.
Json Row(const std::string& id, int rank, int score) {
    return Json{{"UserId", id}, {"Rank", rank}, {"Score", score}, {"UserName", "N-" + id}, {"ImageID", ""}, {"GamePlays", 2}};
}

// Brings the app to the championship canvas of the home scene. The globals, the saved keys and the
// scripted replies must all be in place before the scene is entered, because the scene chooses its
// first page from them while it loads.
struct LobbyFixture : AppFixture {
    // help: the saved "SEASON_HELP"; status: the season entry's, none for no entry.
    explicit LobbyFixture(std::optional<int> status = 1, bool help = true, const std::string& name = "Ade") {
        // Time stands still unless a test moves it, so the dates in board requests and the digits
        // of the countdowns are exact.
        clock = std::make_shared<engine::FixedClock>(kMonday);
        engine::Clock::Set(clock);
        EXPECT_TRUE(WaitAvailable());
        // The ID matches the player record scripted below and the "ME" rows of the boards, which
        // is how the lobby finds the player's own row.
        Global::UserId = "ME";
        Global::UserStatus = 1;
        Global::UserName = name;
        // These are static and outlive a fixture, so they are put back to a known state here; the
        // tour test, for one, leaves FirstLogin true.
        Global::FirstLogin = false;
        Global::IsEnableNormalMode = false;
        if (help)
            engine::PlayerPrefs::SetInt("SEASON_HELP", 1);
        else
            engine::PlayerPrefs::DeleteKey("SEASON_HELP");
        engine::PlayerPrefs::SetInt("SEASON_RULE", 1);
        Script("COMPETITION_SEASON_LOAD", SeasonLoad(status));
        Script("COMPETITION_SEASON_PLAYER_DATA_LOAD", PlayerData(4, 12));
        Json record = Record();
        // The loaded record repeats the name given to the constructor. With another name here, the
        // load could name the player whom a test wants without a nickname.
        record["NickName"] = name;
        record["PlayerID"] = "ME";
        Script("LOAD_DATA_PLAYER", Json{{"scriptData", {{"PlayerData", record}}}});
        Enter("6_Home");
        // Which canvas comes up depends on the season entry: the championship with one, the
        // chooser without one. Waiting for either lets one constructor serve both kinds of player.
        EXPECT_TRUE(StepUntil([] { return Shown("Canvas_Competition") || Shown("Canvas_Mode"); }, 1200));
        // A canvas can already be shown while the loading panel still covers it, so clicks have to
        // wait for this second condition.
        EXPECT_TRUE(StepUntil([this] { return !LoadingShown(); }, 1200));
        // A player without an entry reaches the championship from the chooser.
        if (Shown("Canvas_Mode")) {
            EXPECT_TRUE(harness::Click("Canvas_Mode/Panel_Main/BTN_Competition"));
        }
        Step(2);
    }
    // The clock is set globally, so it is taken back here. This body runs before the AppFixture
    // base is torn down, and the next fixture installs its own clock.
    ~LobbyFixture() { engine::Clock::Set(nullptr); }
    // Dereferences the scene's instance without a check, so it may be called only while the home
    // scene is up.
    static Season_Home_Manager& Lobby() { return *Season_Home_Manager::Instance; }
    // Paths in this fixture are relative to the championship canvas. Anything on the chooser has
    // to go through the harness or Shown with its full path.
    static bool Click(const std::string& path) { return harness::Click("Canvas_Competition/" + path); }
    static bool Page(const std::string& path) { return Shown("Canvas_Competition/" + path); }
    static std::string Text(const std::string& path) { return harness::TextOf("Canvas_Competition/" + path); }

    // Shared with the engine's clock, so that calling SetNow on it moves the time the running
    // scene sees.
    std::shared_ptr<engine::FixedClock> clock;
};

TEST(SeasonLobbyTest, ARegisteredPlayerGoesFromTheModePageToEveryPageAndBack) {
    LobbyFixture f;
    ASSERT_EQ(f.Lobby().currentPage, PAGES::MODE);
    EXPECT_TRUE(f.Page("Panel_Top") && f.Page("Panel_Bottom"));
    // The mode page's back button is the way out to the chooser, there while normal mode is open.
    EXPECT_TRUE(f.Page("Panel_Bottom/BTN_Back"));
    EXPECT_TRUE(harness::CanReach("Canvas_Competition/Panel_Bottom/BTN_Invite"));
    // The way back differs by page: games and ranking use the back button of the shared bottom
    // bar, while profile and more have one of their own.
    struct Case {
        const char* button;
        const char* page;
        PAGES current;
        const char* back;
    } cases[] = {{"Panel_Mode/BTN_Games", "Panel_Games", PAGES::GAMES, "Panel_Bottom/BTN_Back"},
                 {"Panel_Mode/BTN_Ranking", "Panel_Ranking", PAGES::RANKING, "Panel_Bottom/BTN_Back"},
                 {"Panel_Mode/BTN_Profile", "Panel_Profile", PAGES::PROFILE, "Panel_Profile/BTN_Back"},
                 {"Panel_Mode/BTN_More", "Panel_More", PAGES::MORE, "Panel_More/BTN_Back"}};
    // Every pass starts and ends on the mode page. The checks that could break this are ASSERTs,
    // since the next button would be missing on another page.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(f.Click(c.button));
        f.Step();
        EXPECT_EQ(f.Lobby().currentPage, c.current);
        EXPECT_TRUE(f.Page(c.page));
        // The profile page loads the player's record behind the loading panel first.
        ASSERT_TRUE(f.StepUntil([&] { return harness::CanReach("Canvas_Competition/" + std::string(c.back)); }));
        ASSERT_TRUE(f.Click(c.back));
        f.Step();
        EXPECT_EQ(f.Lobby().currentPage, PAGES::MODE);
    }
    // The games page's bar shows the season name and withdraw, and no social links.
    ASSERT_TRUE(f.Click("Panel_Mode/BTN_Games"));
    f.Step();
    EXPECT_TRUE(f.Page("Panel_Bottom/TXT_SeasonName") && f.Page("Panel_Bottom/BTN_Withdraw"));
    EXPECT_FALSE(f.Page("Panel_Bottom/Social_Box"));
    EXPECT_EQ(f.Text("Panel_Bottom/TXT_SeasonName"), "Harmattan Cup");
}

// The buy-coins and more pages share Panel_More and differ in which inner panel is shown, so both
// inner panels are checked on each page. Going back from buy-coins takes two steps: first to more,
// then to the mode page.
TEST(SeasonLobbyTest, MoreAndBuyCoinsOpenTheirOwnFacesAndWithdrawOpensTheSitePage) {
    LobbyFixture f;
    ASSERT_TRUE(f.Click("Panel_Mode/BTN_BuyCoins"));
    f.Step();
    EXPECT_EQ(f.Lobby().currentPage, PAGES::BUYCOINS);
    EXPECT_TRUE(f.Page("Panel_More/Panel_BuyCoins"));
    EXPECT_FALSE(f.Page("Panel_More/Panel_More"));
    ASSERT_TRUE(f.Click("Panel_More/BTN_Back"));
    f.Step();
    EXPECT_EQ(f.Lobby().currentPage, PAGES::MORE) << "back on the buy-coins page opens the more page";
    EXPECT_TRUE(f.Page("Panel_More/Panel_More"));
    EXPECT_FALSE(f.Page("Panel_More/Panel_BuyCoins"));
    // This second step back is needed because the withdraw button pressed next belongs to the mode
    // page.
    ASSERT_TRUE(f.Click("Panel_More/BTN_Back"));
    f.Step();
    // Clears pages recorded earlier, so that the count of one below belongs to this click.
    webview::Browser::ResetRecorded();
    ASSERT_TRUE(f.Click("Panel_Mode/BTN_Withdraw"));
    ASSERT_EQ(webview::Browser::Opened().size(), 1u);
    // The path alone is compared, which leaves the site's host free to change.
    EXPECT_NE(webview::Browser::Opened()[0].find("/withdraw"), std::string::npos);
}

TEST(SeasonLobbyTest, AnUnregisteredPlayerRegistersOrGoesBackToTheChooser) {
    struct Case {
        Json reply;
        // The expected Global::StatusInSeason after the reply: a status of 1 is stored as 1, a
        // refusal with 0 is stored as -1, and a reply without PlayerData leaves 0.
        int stored;
        bool lobby;
    } cases[] = {{Json{{"scriptData", {{"PlayerData", {{"Status", 1}}}}}}, 1, true},
                 // Refused by the season: the page stays, and its back button still leads out.
                 {Json{{"scriptData", {{"PlayerData", {{"Status", 0}}}}}}, -1, false},
                 {Json{{"scriptData", Json::object()}}, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // A fresh fixture for each case, as a registration that succeeds leaves the register page
        // for good. With no status the home scene opens the chooser, and the constructor clicks
        // through to the championship.
        LobbyFixture f(std::nullopt);
        ASSERT_EQ(f.Lobby().currentPage, PAGES::REGISTER);
        EXPECT_EQ(f.Text("Panel_Register/TXT_Season"), "Harmattan Cup");
        f.Script("COMPETITION_PLAYER_REGISTER", c.reply);
        ASSERT_TRUE(f.Click("Panel_Register/BTN_Enter"));
        // Both conditions are needed: right after the click the loading panel may not be up yet,
        // so its absence alone would not show that the reply has been handled.
        ASSERT_TRUE(f.StepUntil([&] { return !f.RequestsFor("COMPETITION_PLAYER_REGISTER").empty() && !f.LoadingShown(); }));
        EXPECT_EQ(f.RequestsFor("COMPETITION_PLAYER_REGISTER")[0]["attributes"]["seasonID"], "S-7");
        f.Step(2);
        EXPECT_EQ(Global::StatusInSeason, c.stored);
        EXPECT_EQ(f.Lobby().currentPage, c.lobby ? PAGES::MODE : PAGES::REGISTER);
        // A registered player is already on the mode page, where the register page's back button
        // cannot be clicked.
        if (c.lobby) continue;
        ASSERT_TRUE(f.Click("Panel_Register/BTN_Back"));
        f.Step();
        EXPECT_TRUE(f.Shown("Canvas_Mode"));
        // Leaving for the chooser must also drop the championship mode, otherwise the next game
        // would still count as a championship game.
        EXPECT_EQ(Global::GameMode, GAME_MODE::NONE);
    }
}

TEST(SeasonLobbyTest, ASeasonBlockFoundByTheLobbySendsThePlayerHomeToTheChooser) {
    LobbyFixture f;
    // The blocked reply is scripted after the constructor, whose own load needs the default
    // Status2 of 1 to reach the lobby. The load is then repeated by hand.
    f.Script("COMPETITION_SEASON_PLAYER_DATA_LOAD", PlayerData(0, 0, 0));
    f.Lobby().Load_SeasonPlayerData();
    // The notice is awaited before the chooser because it is shown for a short time and may be
    // gone once the home scene has changed its page.
    ASSERT_TRUE(f.StepUntil([&] { return f.Notification() == "Your account is blocked"; }));
    ASSERT_TRUE(f.StepUntil([] { return AppFixture::Shown("Canvas_Mode"); }, 1200));
    EXPECT_EQ(Global::GameMode, GAME_MODE::NONE);
}

TEST(SeasonLobbyTest, AFirstVisitWalksTheTourBackAndForthAndStartsOnTheModePage) {
    // An existing entry with no saved SEASON_HELP is what makes the lobby open on the tour instead
    // of the mode page.
    LobbyFixture f(1, false);
    ASSERT_EQ(f.Lobby().currentPage, PAGES::HELP);
    ASSERT_TRUE(f.Page("Panel_Help/Panel_Welcome"));
    ASSERT_TRUE(f.Click("Panel_Help/Panel_Welcome/BTN_Next_1"));
    // One step forward and one back returns to the welcome panel, so the loop below starts again
    // from the first panel and passes each next button in turn.
    ASSERT_TRUE(f.Click("Panel_Help/Panel_Withdraw/BTN_Prev"));
    EXPECT_TRUE(f.Page("Panel_Help/Panel_Welcome"));
    for (const char* next : {"Panel_Welcome/BTN_Next_1", "Panel_Withdraw/BTN_Next_2", "Panel_Deposit/BTN_Next_3"})
        ASSERT_TRUE(f.Click(std::string("Panel_Help/") + next));
    // Built from PrizesDaily in the season record, with the naira sign and thousands separators:
    // 5000 becomes 5,000 after the sign.
    EXPECT_EQ(f.Text("Panel_Help/Panel_DrawDaily/TXT_DrawDaily_2"), "1st : \u20a65,000\n2nd: \u20a63,000\n3rd: \u20a61,000");
    EXPECT_NE(f.Text("Panel_Help/Panel_DrawDaily/TXT_DrawDaily_1").find("Play up to 10 games daily"), std::string::npos);
    ASSERT_TRUE(f.Click("Panel_Help/Panel_DrawDaily/BTN_Next_4"));
    // On the first visit the last panel offers the start button, and the "don't show" controls
    // stay hidden until the visit has been confirmed.
    EXPECT_FALSE(f.Page("Panel_Help/Panel_HowTo/Panel_Control_Show"));
    // The start button sends this request, and the scripted reply has no error, so the visit
    // counts as confirmed and FirstLogin turns true.
    f.Script("PLAYER_UPDATE_FIRSTLOGIN", Json{{"scriptData", Json::object()}});
    ASSERT_TRUE(f.Click("Panel_Help/Panel_HowTo/BTN_Start"));
    ASSERT_TRUE(f.StepUntil([&] { return f.Lobby().currentPage == PAGES::MODE; }));
    EXPECT_TRUE(Global::FirstLogin);
    EXPECT_FALSE(f.Page("Panel_Help"));

    // Once confirmed, the tour ends with its done button, which may keep it from opening again.
    ASSERT_TRUE(f.StepUntil([] { return harness::CanReach("Canvas_Competition/Panel_Mode/BTN_First"); }));
    // Opens the tour again by hand, now with FirstLogin true, which swaps the start button for the
    // done button and its toggle.
    ASSERT_TRUE(f.Click("Panel_Mode/BTN_First"));
    for (const char* next : {"Panel_Welcome/BTN_Next_1", "Panel_Withdraw/BTN_Next_2", "Panel_Deposit/BTN_Next_3",
                             "Panel_DrawDaily/BTN_Next_4"})
        ASSERT_TRUE(f.Click(std::string("Panel_Help/") + next));
    EXPECT_FALSE(f.Page("Panel_Help/Panel_HowTo/BTN_Start"));
    ASSERT_TRUE(f.Click("Panel_Help/Panel_HowTo/Panel_Control_Show/Toggle_DontShow"));
    ASSERT_TRUE(f.Click("Panel_Help/Panel_HowTo/Panel_Control_Show/BTN_Done"));
    // The constructor deleted the key and the default here is 0, so a 1 proves that it was written
    // during this test.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SEASON_HELP", 0), 1);
    EXPECT_EQ(f.Lobby().currentPage, PAGES::MODE);
}

TEST(SeasonLobbyTest, ThePlayerWithoutANicknameMeetsTheProfilePageFirstAndGetsTheAvatarButtonOnceNamed) {
    // An empty name wins over the other conditions: the entry is valid and the tour has been seen,
    // yet the profile page opens.
    LobbyFixture f(1, true, "");
    EXPECT_EQ(f.Lobby().currentPage, PAGES::PROFILE);
    // The page offers the way on (a nickname) besides the way back, and no avatar yet.
    ASSERT_TRUE(f.StepUntil([&] { return f.Page("Panel_Profile/Input_NickName"); }));
    EXPECT_TRUE(f.Page("Panel_Profile/BTN_Back"));
    EXPECT_FALSE(f.Page("Panel_Profile/BTN_IMG"));
    // A prefix check: rfind from position 0 matches only at the start, so the amount after the
    // label does not matter here.
    EXPECT_EQ(f.Text("Panel_Profile/TXT_Coin").rfind("Coin Balance: ", 0), 0u);

    // A taken nickname must leave everything as it was: the global name stays empty, the input
    // stays, and the avatar button stays hidden.
    f.Script("REGISTER_PLAYER_NICK", Json{{"error", {{"error", "nickNameTaken"}}}});
    ASSERT_TRUE(harness::Type("Canvas_Competition/Panel_Profile/Input_NickName", "Tunde", false));
    ASSERT_TRUE(f.Click("Panel_Profile/BTN_Nick"));
    ASSERT_TRUE(f.StepUntil([&] { return f.Notification() == "Nickname in use, please try another"; }));
    EXPECT_TRUE(Global::UserName.empty());
    EXPECT_TRUE(f.Page("Panel_Profile/Input_NickName"));
    EXPECT_FALSE(f.Page("Panel_Profile/BTN_IMG"));

    f.Script("REGISTER_PLAYER_NICK", Json{{"scriptData", Json::object()}});
    f.harness().StepSeconds(2.5);  // the notice covers the page while it shows
    // The name is not typed again. The refused attempt has to leave "Tunde" in the input for this
    // second click to send it.
    ASSERT_TRUE(f.Click("Panel_Profile/BTN_Nick"));
    ASSERT_TRUE(f.StepUntil([&] { return f.Page("Panel_Profile/BTN_IMG"); }));
    EXPECT_EQ(Global::UserName, "Tunde");
    EXPECT_EQ(f.Text("Panel_Profile/TXT_NickName"), "Tunde");
    EXPECT_FALSE(f.Page("Panel_Profile/Input_NickName"));
    // The whole attribute object is compared as text, so a further attribute in the request would
    // fail the test. The last request is the accepted one.
    EXPECT_EQ(f.RequestsFor("REGISTER_PLAYER_NICK").back()["attributes"].dump(), R"({"NickName":"Tunde"})");
}

TEST(SeasonLobbyTest, TheProfilePageShowsTheSeasonCountersAndBalances) {
    LobbyFixture f;
    // Set by hand after the fixture has loaded, so the expected texts follow from these four
    // values. The cash amount differs from the 700 in the scripted reply and is long enough to
    // need two separators.
    Global::WP_Daily = 4;
    Global::WP_Weekly = 12;
    Global::KZ_Coins = 2500;
    Global::Real_Coins = 1234567;
    ASSERT_TRUE(f.Click("Panel_Mode/BTN_Profile"));
    f.Step();
    // The texts compared are the visible ones, without their colour tags.
    EXPECT_EQ(f.Text("Panel_Profile/TXT_WP_Daily"), "Daily Wuzo Points: 4");
    EXPECT_EQ(f.Text("Panel_Profile/TXT_WP_Total"), "Weekly Wuzo Points: 12");
    EXPECT_EQ(f.Text("Panel_Profile/TXT_Coin"), "Coin Balance: 2,500");
    EXPECT_EQ(f.Text("Panel_Profile/TXT_Cash"), "Cash Balance: 1,234,567");
    EXPECT_TRUE(f.Page("Panel_Profile/BTN_IMG"));
    EXPECT_FALSE(f.Page("Panel_Profile/Input_NickName"));
}

// Starts on the ranking page, where the buttons of the daily and weekly boards are.
struct BoardFixture : LobbyFixture {
    BoardFixture() {
        EXPECT_TRUE(Click("Panel_Mode/BTN_Ranking"));
        Step();
    }
    // Looks the component up on each call instead of keeping a pointer. The path must exist, as
    // the result is dereferenced unchecked.
    Season_Daily& Daily() { return *harness::FindByPath("Canvas_Competition/Panel_DailyRanking")->GetComponent<Season_Daily>(); }
    // Must be called on the ranking page. The reply is scripted before the click, because the
    // click sends the request.
    void OpenDaily(const Json& reply) {
        Script("COMPETITION_SEASON_LB_DAILY", reply);
        // A test may open the board twice, and the first request would then satisfy a plain check
        // for any request. Comparing with the earlier count waits for the new one.
        const auto before = RequestsFor("COMPETITION_SEASON_LB_DAILY").size();
        EXPECT_TRUE(Click("Panel_Ranking/BTN_Daily"));
        EXPECT_TRUE(StepUntil([&] { return RequestsFor("COMPETITION_SEASON_LB_DAILY").size() > before && !LoadingShown(); }));
        Step(3);
    }
    // Places are numbered from 1, as in the object names: place 1 with "TXT_Prize" reads
    // Panel_DailyRanking/Place_1/TXT_Prize.
    std::string Place(int place, const char* text) {
        return Text("Panel_DailyRanking/Place_" + std::to_string(place) + "/" + text);
    }
    bool PlaceShows(int place, const char* text) {
        return Page("Panel_DailyRanking/Place_" + std::to_string(place) + "/" + text);
    }
};

TEST(SeasonLobbyTest, TodaysBoardListsRanksWithTheOwnRowAndThePrizesOnThePodium) {
    BoardFixture f;
    f.OpenDaily(Json{{"scriptData", {{"data", {Row("a", 1, 1200), Row("ME", 2, 1200), Row("c", 3, 0)}}, {"winners", Json::array()}}}});
    auto request = f.RequestsFor("COMPETITION_SEASON_LB_DAILY").back()["attributes"];
    // The fixed clock stands at Monday 11:00 in UTC+1, so today's board asks for 8 January,
    // written as year, month and day without separators.
    EXPECT_EQ(request["date"], "20240108");
    EXPECT_EQ(request["seasonID"], "S-7");
    ASSERT_EQ(f.Daily().rows.size(), 3u);
    // A tie keeps the server's ranks; a score of 0 shows nothing; every row reads "CASTED".
    EXPECT_EQ(f.Daily().rows[0]->TXT_Score->text, "1,200");
    EXPECT_EQ(f.Daily().rows[1]->TXT_Rank->text, "2");
    EXPECT_EQ(f.Daily().rows[2]->TXT_Score->text, "");
    EXPECT_EQ(f.Daily().rows[2]->TXT_MaxLimit->text, "CASTED");
    EXPECT_TRUE(f.Page("Panel_DailyRanking/Player_Item"));
    EXPECT_EQ(f.Text("Panel_DailyRanking/Player_Item/TXT_Rank"), "2");
    // The winners list is empty, so no place has a name yet and the podium shows what can be won.
    for (int place = 1; place <= 3; ++place) {
        EXPECT_TRUE(f.PlaceShows(place, "TXT_Prize"));
        EXPECT_FALSE(f.PlaceShows(place, "TXT_NickName"));
    }
    EXPECT_EQ(f.Place(1, "TXT_Prize"), "\u20a65,000");
    EXPECT_EQ(f.Place(3, "TXT_Prize"), "\u20a61,000");

    // Without the player among the rows, no own row; without rows, the prizes alone.
    f.Script("COMPETITION_SEASON_LB_DAILY", Json{{"scriptData", {{"data", Json::array()}}}});
    // OpenDaily clicks a button of the ranking page, so the board has to be left before it can be
    // opened again.
    ASSERT_TRUE(f.Click("Panel_DailyRanking/BTN_Back"));
    f.Step();
    EXPECT_EQ(f.Lobby().currentPage, PAGES::RANKING);
    f.OpenDaily(Json{{"scriptData", {{"data", Json::array()}}}});
    // The three rows of the first visit must be gone, not merely hidden; a stale row would still
    // be counted here.
    EXPECT_TRUE(f.Daily().rows.empty());
    EXPECT_FALSE(f.Page("Panel_DailyRanking/Player_Item"));
    // The prizes come from the season record, which is why they remain when the board's reply is
    // empty.
    EXPECT_EQ(f.Place(2, "TXT_Prize"), "\u20a63,000");
}

TEST(SeasonLobbyTest, YesterdaysBoardShowsTheDrawsWinnersInPrizeOrder) {
    BoardFixture f;
    // Today's board is opened empty on purpose: the wait for three rows below can then be met only
    // by yesterday's reply.
    f.OpenDaily(Json{{"scriptData", {{"data", Json::array()}}}});
    f.Script("COMPETITION_SEASON_LB_DAILY",
             Json{{"scriptData", {{"data", {Row("a", 1, 10), Row("b", 2, 10), Row("c", 3, 10)}}, {"winners", {"b", "a"}}}}});
    ASSERT_TRUE(f.Click("Panel_DailyRanking/Toggle_Today"));
    ASSERT_TRUE(f.StepUntil([&] { return f.Daily().rows.size() == 3; }));
    f.Step(2);
    EXPECT_EQ(f.RequestsFor("COMPETITION_SEASON_LB_DAILY").back()["attributes"]["date"], "20240107");
    EXPECT_TRUE(f.Page("Panel_DailyRanking/Panel_Yesterday"));
    EXPECT_FALSE(f.Page("Panel_DailyRanking/Panel_Today"));
    // Places follow the winners list and not the rank: "b" is listed first and takes the first
    // prize of 5,000, although its rank is 2.
    EXPECT_EQ(f.Place(1, "TXT_NickName"), "N-b\n\u20a65,000");
    EXPECT_EQ(f.Place(1, "TXT_Rank"), "Rank\n2");
    EXPECT_EQ(f.Place(2, "TXT_NickName"), "N-a\n\u20a63,000");
    EXPECT_EQ(f.Place(2, "TXT_Rank"), "Rank\n1");
    // Two winners leave the third place without a name, so it keeps showing its prize.
    EXPECT_TRUE(f.PlaceShows(3, "TXT_Prize"));
    EXPECT_FALSE(f.PlaceShows(3, "TXT_NickName"));
    // The winners wear the medals of their places.
    EXPECT_TRUE(f.Daily().rows[1]->IMG_Medal->gameObject().activeSelf());
    // Medals are indexed from 0 by place. Row 1 is "b", the first winner, and wears medals[0]; "c"
    // has rank 3 but won nothing and wears none.
    EXPECT_EQ(f.Daily().rows[1]->IMG_Medal->color, engine::ui::Theme::Current().medals[0]);
    EXPECT_FALSE(f.Daily().rows[2]->IMG_Medal->gameObject().activeSelf());
}

// The digits a countdown shows, "HH:MM:SS" or "DD:HH:MM:SS".
std::string Clock(const std::string& row, std::initializer_list<const char*> units) {
    std::string out;
    // The caller's order of units is the order of the output, so the largest unit has to come
    // first.
    for (const char* unit : units) {
        const std::string text = harness::TextOf(row + "/" + unit);
        if (!out.empty()) out += ':';
        // Keeps the digits and drops any label around them. A digit inside a label would end up in
        // the result too.
        for (char c : text)
            if (c >= '0' && c <= '9') out += c;
    }
    return out;
}

TEST(SeasonLobbyTest, CountdownsTurnAtTheChampionshipsDayAndWeekInUtcPlusOne) {
    BoardFixture f;
    f.OpenDaily(Json{{"scriptData", {{"data", Json::array()}}}});
    ASSERT_TRUE(f.Click("Panel_DailyRanking/BTN_Back"));
    f.Script("COMPETITION_SEASON_LB_WEEKLY", Json{{"scriptData", {{"data", Json::array()}}}});
    // From here the weekly board is open and the daily one closed. The weekly countdown therefore
    // moves on with a step, while the daily one is refreshed by calling Show_Time directly.
    ASSERT_TRUE(f.Click("Panel_Ranking/BTN_Weekly"));
    f.Step();
    const std::string daily = "Canvas_Competition/Panel_DailyRanking/CountDown_Daily";
    const std::string weekly = "Canvas_Competition/Panel_WeeklyRanking/CountDown_Weekly";
    struct Case {
        // Worked example: kMonday is 11:00 in UTC+1, so 13 hours remain to midnight, and after
        // that midnight six full days remain to the next Monday, giving 13:00:00 and 06:13:00:00.
        std::int64_t nowMs;
        // At the turn itself a full new period is shown, 24:00:00 and 07:00:00:00, not zeros; one
        // second earlier both countdowns stand at one second.
        const char* day;
        const char* week;
    } cases[] = {
        {1704671999000, "23:00:01", "06:23:00:01"},  // Sunday 23:59:59 UTC is Monday 00:59:59 in UTC+1
        {1704668400000, "24:00:00", "07:00:00:00"},  // Sunday 23:00 UTC: Monday 00:00 in UTC+1
        {1704668399000, "00:00:01", "00:00:00:01"},  // Sunday 23:59:59 in UTC+1
        {kMonday, "13:00:00", "06:13:00:00"},
    };
    auto& daysRow = *harness::FindByPath(daily);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nowMs);
        f.clock->SetNow(c.nowMs);
        // In seconds, unlike nowMs, and one second ahead so that the season still runs. The
        // expected digits also show that the countdown aims at the end of the day and not at the
        // end of the season.
        Global::SeasonEndTime = c.nowMs / 1000 + 1;
        daysRow.GetComponent<Season_CountDown_Daily>()->Show_Time();
        f.Step();
        EXPECT_EQ(Clock(daily, {"TXT_HRS", "TXT_MIN", "TXT_SEC"}), c.day);
        EXPECT_EQ(Clock(weekly, {"TXT_DAYS", "TXT_HRS", "TXT_MIN", "TXT_SEC"}), c.week);
    }
    // After the season's end the day shows zeros while the week keeps counting.
    Global::SeasonEndTime = kMonday / 1000 - 1;
    f.clock->SetNow(kMonday);
    daysRow.GetComponent<Season_CountDown_Daily>()->Show_Time();
    // Read before the next step, straight from the Show_Time call above.
    EXPECT_EQ(Clock(daily, {"TXT_HRS", "TXT_MIN", "TXT_SEC"}), "00:00:00");
    f.Step();
    EXPECT_EQ(Clock(weekly, {"TXT_DAYS", "TXT_HRS", "TXT_MIN", "TXT_SEC"}), "06:13:00:00");
}

TEST(SeasonLobbyTest, GamesLeftReadCastedAtTheCapAndThePointsBoxOnlyCountsUp) {
    LobbyFixture f;
    // The counters arrive with the season player data, possibly after the canvas is up. Changing
    // them before that would let the reply overwrite the change.
    ASSERT_TRUE(f.StepUntil([] { return Global::WP_Daily == 4; }));
    struct Case {
        // The games left are the cap minus the counter: 10 and 7 give "3". At the cap or past it,
        // as with 12, the text is the word and not 0 or -2.
        std::int32_t cap, counter;
        const char* text;
    } cases[] = {{10, 10, "CASTED"}, {10, 12, "CASTED"}, {10, 7, "3"}, {10, 0, "10"}};
    for (const Case& c : cases) EXPECT_EQ(season::GamesLeftText(c.cap, c.counter), c.text) << c.counter;

    const std::string box = "Panel_Bottom/Wuzo_Points/";
    auto daily = [&] { return f.Text(box + "TXT_WP_Daily"); };
    // The box counts up to the counters the season player data brought, then follows them up.
    ASSERT_TRUE(f.StepUntil([&] { return f.Text(box + "TXT_WP_Total") == "THIS WEEK\n12" && daily() == "TODAY\n4"; }));
    Global::WP_Daily = 6;
    std::vector<std::string> seen;
    // The limit of 400 frames makes a box that stops counting fail the checks below instead of
    // hanging the test.
    for (int frame = 0; frame < 400 && daily() != "TODAY\n6"; ++frame) {
        f.Step();
        // Records a text only when it differs from the last one, so a count from 4 to 6 leaves 4,
        // 5 and 6 however many frames each value stays.
        if (seen.empty() || seen.back() != daily()) seen.push_back(daily());
    }
    EXPECT_EQ(seen.front(), "TODAY\n4");
    // The value in between has to appear; a box that jumps from 4 straight to 6 would fail here.
    EXPECT_NE(std::find(seen.begin(), seen.end(), "TODAY\n5"), seen.end());
    EXPECT_EQ(seen.back(), "TODAY\n6");
    Global::WP_Daily = 0;  // a new day
    f.Step(10);
    // A counter that falls back does not pull the box down, so it still shows 6 after ten steps.
    EXPECT_EQ(daily(), "TODAY\n6");
}

TEST(SeasonLobbyTest, OffScreenRenderOfTheDailyBoard) {
    // Declared before the fixture, so it is destroyed after it and outlives the scene it draws.
    // The sampled points below belong to this frame size.
    auto renderer = engine::render::Renderer::CreateOffscreen(960, 540);
    BoardFixture f;
    // The player's row is second, so the own row below the list is filled as well. No winners are
    // given.
    f.OpenDaily(Json{{"scriptData", {{"data", {Row("a", 1, 10), Row("ME", 2, 9), Row("c", 3, 7), Row("d", 4, 0)}}}}});
    f.Step(5);
    renderer->RenderFrame();
    // Writes a picture for looking at by hand when the variable names a folder; the checks do not
    // depend on it.
    if (const char* dump = std::getenv("TARMOLIN_RENDER_DUMP")) renderer->Capture(std::string(dump) + "/SeasonDailyBoard.png");
    auto frame = renderer->Capture();
    const auto& theme = engine::ui::Theme::Current();
    // The rows in their colour, the player's own row apart below the list in the highlight
    // colour, and the podium's places with their medals.
    EXPECT_TRUE(engine::render::testing::Near(frame.At(330, 384), theme.row)) << "the first row";
    // The vertical coordinate grows upwards: the own row at 173 lies below the first row at 384.
    // Changing the layout means choosing these points again.
    EXPECT_TRUE(engine::render::testing::Near(frame.At(330, 173), theme.highlight)) << "the player's own row";
    EXPECT_TRUE(engine::render::testing::Near(frame.At(635, 395), theme.medals[0])) << "the first place's medal";
    EXPECT_TRUE(engine::render::testing::Near(frame.At(635, 225), theme.medals[2])) << "the third place's medal";
}

TEST(SeasonLobbyTest, OffScreenRenderOfTheProfilePage) {
    auto renderer = engine::render::Renderer::CreateOffscreen(960, 540);
    LobbyFixture f;
    ASSERT_TRUE(f.Click("Panel_Mode/BTN_Profile"));
    // A few steps let the page settle before the frame is drawn, since the click alone does not
    // render anything.
    f.Step(5);
    renderer->RenderFrame();
    if (const char* dump = std::getenv("TARMOLIN_RENDER_DUMP")) renderer->Capture(std::string(dump) + "/SeasonProfile.png");
    auto frame = renderer->Capture();
    const auto& theme = engine::ui::Theme::Current();
    // The avatar in its frame on the left, the avatar button under it.
    EXPECT_TRUE(engine::render::testing::Near(frame.At(152, 330), theme.row)) << "the avatar's frame";
    // Lower on the screen than the avatar's frame, 205 against 330, as the vertical coordinate
    // grows upwards.
    EXPECT_TRUE(engine::render::testing::Near(frame.At(135, 205), theme.button)) << "the avatar button";
}

}  // namespace
