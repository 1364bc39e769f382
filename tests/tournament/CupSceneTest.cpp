// The cup scenes through the UI harness, fed the rows the server's own cup code writes: the
// bracket at 8, 16 and 80 entrants, the user's next group game and its hand-over, a
// "TOURNAMENT" push, the final's screens, the load failures and the lobby's start.

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/Global.h"
#include "core/LoadSceneManager.h"
#include "core/caches/DownloadPlayerInfoManager.h"
#include "games/ludo/Ludo_GameManager.h"
#include "match/contexts/Global_Dice.h"
#include "match/contexts/Global_Ludo.h"
#include "match/contexts/Global_Snooker.h"
#include "match/contexts/MatchContext.h"
#include "platform/engine/Scene.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Theme.h"
#include "protocol/Matchmaking.h"
#include "protocol/Messages.h"
#include "server/cup/Bracket.h"
#include "server/cup/Cups.h"
#include "tests/app/AppFixture.h"
#include "tournament/Tournament_Item.h"
#include "tournament/Tournament_RTManager.h"

namespace {

using shell::testing::Json;
namespace harness = engine::ui::harness;
namespace cup = server::cup;

// The user comes first, so "me" lands in seat 0 of group 1_0. With 16 entrants that group is me,
// p1, p2 and p3, and p4 to p7 form the next one.
std::vector<std::string> Entrants(int n) {
    std::vector<std::string> ids{"me"};
    for (int i = 1; i < n; ++i) ids.push_back("p" + std::to_string(i));
    return ids;
}

// Holds the server's side of a cup and the app that shows it. A test records results with Win,
// chooses how many nick names to cache with Names, and then calls Open; the constructor has
// already put the user, the stake and the cup into the globals that the scene reads on entry.
struct CupScene : AppFixture {
    CupScene(GAME_NAME game, int entrants) : game(game), bracket(cup::FormBracket("CUP1", std::string(ToString(game)), 100, Entrants(entrants))) {
        EXPECT_TRUE(WaitAvailable());
        Global::UserId = "me";
        Global::UserName = "Ade";
        Global::GameName = game;
        Global::BetPlace = 100;
        Global::MaxPlayers = entrants;
        Global::Real_Coins = 0;
        Global::KZ_Coins = 0;
        LoadSceneManager::IsPlayAgain = false;
        // The context's cup members point at the game's own statics, so writing through them sets
        // what the scene will read.
        const MatchContext context = ContextOf(game);
        *context.TOURNAMENT_ID = "CUP1";
        *context.TOURNAMENT_Round = 1;  // back from a group game: the cup starts at once
        *context.TOURNAMENT_Group = 0;
        *context.TOURNAMENT_FOLLOW = false;
    }
    std::string Event() const { return std::string(ToString(game)) + "_TOURNAMENT_LOAD"; }
    // Scripts the rows of the bracket as it stands now. A Win recorded afterwards reaches the
    // scene only after another Serve.
    void Serve() { Script(Event(), Json{{"scriptData", {{"RESULTS", cup::Cups::Rows(bracket)}}}}); }
    // ASSERT_TRUE returns from this helper alone, so a result that is refused marks the test as
    // failed but does not end it.
    void Win(int round, int group, const std::string& winner) { ASSERT_TRUE(cup::RecordWinner(bracket, round, group, winner)); }
    // The name cache is a persistent manager that comes with the first scene: filled on entry.
    void Names(int n) { named = n; }
    // Gives the user the name "Ade" and p5 the name "nick5", the texts the bracket is checked
    // against. With named left at 0 nothing is cached.
    void FillNames() {
        for (int i = 0; i < named; ++i) {
            const std::string id = i == 0 ? "me" : "p" + std::to_string(i);
            DownloadPlayerInfoManager::Instance->Add_PlayerInfo(id, i == 0 ? "Ade" : "nick" + std::to_string(i), "");
        }
    }
    // Serves before entering, so the first load already finds its answer. The 30 frames after the
    // request leave time for the reply to arrive and be drawn.
    void Open() {
        Serve();
        Enter(std::string(ToString(game)) + "_Tournament");
        FillNames();
        ASSERT_TRUE(StepUntil([&] { return !RequestsFor(Event()).empty(); }));
        Step(30);
    }
    // The search goes out 0.3 seconds after the bracket is drawn, so it has to be waited for; 120
    // frames are ample for that.
    bool SearchSent() { return StepUntil([&] { return !RequestsFor("MatchmakingRequest").empty(); }, 120); }

    static std::string Group(int round, int group) {
        return "Canvas_Tournament/Panel_Bracket/Group_" + std::to_string(round) + "_" + std::to_string(group);
    }
    // Dereferences the lookup directly, so the scene must be open and the slot must exist in that
    // round.
    static Tournament_Item& Slot(int round, int group, int k) {
        return *harness::FindByPath(Group(round, group) + "/Slot_" + std::to_string(k))->GetComponent<Tournament_Item>();
    }
    static bool Killed(int round, int group, int k) { return Shown(Group(round, group) + "/Slot_" + std::to_string(k) + "/IMG_KILL"); }
    static float Alpha(int round, int group, int k) {
        return harness::FindByPath(Group(round, group) + "/Slot_" + std::to_string(k))->GetComponent<engine::ui::CanvasGroup>()->alpha;
    }

    GAME_NAME game;
    // Win changes this bracket and Serve turns it into rows; the scene sees nothing of it in
    // between.
    cup::Bracket bracket;
    int named = 0;
};

// Groups 1_0 and 1_1 have winners, which fills semi-final 2_0 with me and p5. Group 1_2 ended
// without a player and 1_3 is open, so 2_1 cannot be played yet.
TEST(CupSceneTest, ASixteenEntrantLudoCupMidwayDrawsItsRoundsAndRequestsTheUsersSemiFinal) {
    CupScene f(GAME_NAME::LUDO, 16);
    f.Win(1, 0, "me");
    f.Win(1, 1, "p5");
    f.Win(1, 2, cup::kNoPlayer);
    f.Names(16);
    f.Open();

    // Round 1: the user won group 1, the others of it are out; nobody came to group 3.
    EXPECT_FALSE(CupScene::Killed(1, 0, 0));
    for (int k = 1; k < 4; ++k) EXPECT_TRUE(CupScene::Killed(1, 0, k)) << k;
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(CupScene::Killed(1, 2, k)) << k;
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(CupScene::Killed(1, 3, k)) << "undecided";
    EXPECT_EQ(harness::TextOf("Canvas_Tournament/Panel_Bracket/TXT_QUARTER_WIN_1"), "Ade\n Won");
    EXPECT_EQ(harness::TextOf("Canvas_Tournament/Panel_Bracket/TXT_QUARTER_WIN_2"), "nick5\n Won");
    // The recorded winner is "no player", for whom there is no nick name, so the line stays empty
    // although the group is decided.
    EXPECT_EQ(harness::TextOf("Canvas_Tournament/Panel_Bracket/TXT_QUARTER_WIN_3"), "");
    // Round 2: the user's semi-final is filled; the other waits with an empty seat.
    EXPECT_EQ(CupScene::Slot(2, 0, 1).Player_ID, "p5");
    EXPECT_EQ(harness::TextOf(CupScene::Group(2, 0) + "/Slot_1/TXT_NAME"), "nick5");
    EXPECT_FLOAT_EQ(CupScene::Alpha(2, 1, 0), 0.3f);
    EXPECT_FLOAT_EQ(CupScene::Alpha(2, 1, 1), 0.3f);
    EXPECT_FALSE(AppFixture::Shown("Canvas_Tournament/BTN_BACK"));
    // The literal is split because a hex escape takes in all the hex digits that follow it;
    // joined, the digits of 1000 would become part of the last escape.
    EXPECT_EQ(harness::TextOf("Canvas_Tournament/Panel_Prize/TXT_PRIZE_1st"), "1st - \xE2\x82\xA6" "1000");
    // The user's way through the cup is marked.
    const auto& theme = engine::ui::Theme::Current();
    EXPECT_EQ(CupScene::Slot(1, 0, 0).IMG_FRAME->color, theme.highlight);
    EXPECT_EQ(CupScene::Slot(2, 0, 0).IMG_FRAME->color, theme.highlight);
    EXPECT_EQ(CupScene::Slot(2, 0, 1).IMG_FRAME->color, theme.row);

    ASSERT_TRUE(f.SearchSent());
    const Json search = f.RequestsFor("MatchmakingRequest").front();
    EXPECT_EQ(search["matchShortCode"], "LUDO_TOURNAMENT");
    // The fixture set round 1, but the user's open row in the reply is 2_0, and OnBracketReply
    // moves the context there before the group name is built.
    EXPECT_EQ(search["matchGroup"], "CUP1_2_0");
    // The entrants of the whole cup, not the four players of this group.
    EXPECT_EQ(search["matchData"]["EndCondition"], 16);
    EXPECT_EQ(search["matchData"]["Round"], 2);
    // The Ludo row turns sendsWinAmounts off, so the key must be absent and not merely empty.
    EXPECT_FALSE(search["matchData"].contains("WinAmounts"));
    EXPECT_EQ(LUDO::Global_Ludo::TOURNAMENT_Round, 2);

    auto renderer = engine::render::Renderer::CreateOffscreen(1920, 1080);
    renderer->RenderFrame();
    // With the variable set to a directory, the frame is also saved there for a person to look at;
    // the checks below are the same either way.
    if (const char* dump = std::getenv("TARMOLIN_RENDER_DUMP")) renderer->Capture(std::string(dump) + "/LudoCupMidway.png");
    const engine::render::Picture picture = renderer->Capture();
    // Takes a point as fractions of the element's rectangle. 0.98 across and 0.5 down is close to
    // the right edge at half height, where the highlighted frame must show on the user's seat and
    // on no other seat of the semi-final.
    auto pixelAt = [&](const std::string& path, float fx, float fy) {
        const engine::ui::Rect r = harness::FindByPath(path)->GetComponent<engine::ui::RectTransform>()->WorldRect();
        return picture.At(static_cast<int>(r.x + r.width * fx), static_cast<int>(r.y + r.height * fy));
    };
    // The theme's highlight as one packed pixel value; a change of that colour in the theme has to
    // be repeated here.
    const std::uint32_t highlight = 0xFAC83CFFu;
    EXPECT_EQ(pixelAt(CupScene::Group(2, 0) + "/Slot_0", 0.98f, 0.5f), highlight) << "the user's seat";
    EXPECT_NE(pixelAt(CupScene::Group(2, 0) + "/Slot_1", 0.98f, 0.5f), highlight);
}

// Follows a found match from the push to the game scene, and checks that those who came are
// counted separately from the seats that are laid out.
TEST(CupSceneTest, AFoundGroupGameHandsTheWholeGroupToTheLudoTable) {
    CupScene f(GAME_NAME::LUDO, 16);
    f.Open();
    ASSERT_TRUE(f.SearchSent());
    EXPECT_EQ(f.RequestsFor("MatchmakingRequest").front()["matchGroup"], "CUP1_1_0");
    // Two of the group's four came: the two others still get seats after them.
    f.Push(protocol::MakeMatchFoundMessage("G1", "LUDO_TOURNAMENT", "127.0.0.1", 9, "tok", {{"me", "Ade", 2}, {"p2", "p2", 1}}));
    ASSERT_TRUE(f.StepUntil([&] { return f.ActiveScene() == "LUDO_Game"; }));
    EXPECT_EQ(Global::PlayerIdList, (std::vector<std::string>{"p2", "me", "p1", "p3"}));
    // The players who came are ordered by peer, p2 with 1 and me with 2. The missing ones get the
    // last peer plus their seat index plus 1: p1 in seat 1 gets 2 + 1 + 1 = 4, and p3 in seat 3
    // gets 2 + 3 + 1 = 6.
    EXPECT_EQ(Global::PlayerPeerIdList, (std::vector<std::int32_t>{1, 2, 4, 6}));
    EXPECT_EQ(Global::UserPeerId, 2);
    EXPECT_TRUE(Global::IsMultiMode);
    EXPECT_EQ(LUDO::Global_Ludo::GameID, "G1");
    // Counts the two who came, while the lists above hold four.
    EXPECT_EQ(LUDO::Global_Ludo::GamePlayers, 2);
    EXPECT_EQ(LUDO::Ludo_GameManager::Instance().requiredPlayers, 2);
}

TEST(CupSceneTest, ATournamentPushForThisCupReloadsAndRedrawsTheShowingBracket) {
    CupScene f(GAME_NAME::LUDO, 16);
    // This sends the user on to 2_0, whose second seat stays unfilled until group 1_1 has a
    // winner.
    f.Win(1, 0, "me");
    f.Open();
    EXPECT_EQ(CupScene::Slot(2, 0, 1).Player_ID, "");
    f.Step(60);
    EXPECT_TRUE(f.RequestsFor("MatchmakingRequest").empty()) << "the semi-final has a seat not yet filled";
    const std::size_t loads = f.RequestsFor(f.Event()).size();

    // The first push has the right game but another cup, the second the right cup but another
    // game; either difference must be enough to ignore it.
    f.Push(protocol::MakeScriptMessage("", Json{{"TOURNAMENT", "CUP9"}, {"GAME_NAME", "LUDO"}}));
    f.Push(protocol::MakeScriptMessage("", Json{{"TOURNAMENT", "CUP1"}, {"GAME_NAME", "DICE"}}));
    f.Step(60);
    EXPECT_EQ(f.RequestsFor(f.Event()).size(), loads) << "another cup, another game";

    f.Win(1, 1, "p6");
    // The new rows have to be scripted before the push, since the push itself sets off the load.
    f.Serve();
    f.Push(protocol::MakeScriptMessage("", Json{{"TOURNAMENT", "CUP1"}, {"GAME_NAME", "LUDO"}}));
    ASSERT_TRUE(f.StepUntil([&] { return CupScene::Slot(2, 0, 1).Player_ID == "p6"; }));
    // One push means one load more than before, so a second request would also fail here.
    EXPECT_EQ(f.RequestsFor(f.Event()).size(), loads + 1);
    ASSERT_TRUE(f.SearchSent());
    EXPECT_EQ(f.RequestsFor("MatchmakingRequest").front()["matchGroup"], "CUP1_2_0");
}

// The 8-ball final: 1ST and 2ND on its seats, and five seconds later the user's own screen.
TEST(CupSceneTest, TheDecidedFinalOpensTheWinnerOrRunnerUpScreenWithItsPrize) {
    struct Case {
        const char* name;
        const char* winner;
        const char* panel;  // none: the user is not in the final
        const char* prize;
        const char* marks[2];
    };
    // The user holds seat 0 of the final and p4 holds seat 1, and the marks are listed in that
    // order. When the winner is "no", both seats read 2ND and the user gets the runner-up screen.
    const Case cases[] = {
        {"user wins", "me", "Panel_FirstWinner", "\xE2\x82\xA6" "500", {"1ST", "2ND"}},
        {"user runner-up", "p4", "Panel_SecondWinner", "\xE2\x82\xA6" "100", {"2ND", "1ST"}},
        {"no winner: both second", "no", "Panel_SecondWinner", "\xE2\x82\xA6" "100", {"2ND", "2ND"}},
        {"user not in the final", "p4", nullptr, "", {"", ""}},
    };
    for (const Case& c : cases) {
        CupScene f(GAME_NAME::SNOOKER, 8);
        // Eight entrants play in pairs, with me and p1 in the first, so letting p1 win that group
        // keeps the user out of the final.
        const bool inFinal = c.panel != nullptr;
        f.Win(1, 0, inFinal ? "me" : "p1");
        f.Win(1, 1, "p2");
        f.Win(1, 2, "p4");
        f.Win(1, 3, "p6");
        f.Win(2, 0, inFinal ? "me" : "p1");
        f.Win(2, 1, "p4");
        f.Win(3, 0, c.winner);
        Global::Real_Coins = 1500;  // the payout has arrived
        f.Open();
        if (inFinal) {
            EXPECT_EQ(harness::TextOf(CupScene::Group(3, 0) + "/Slot_0/TXT_1ST_2ND"), c.marks[0]) << c.name;
            EXPECT_EQ(harness::TextOf(CupScene::Group(3, 0) + "/Slot_1/TXT_1ST_2ND"), c.marks[1]) << c.name;
        }
        // The screen opens five seconds after the final is drawn, which is 300 frames at 60 a
        // second; the frames spent in Open already cover the reply.
        f.Step(60 * 5);
        for (const char* panel : {"Panel_FirstWinner", "Panel_SecondWinner"})
            EXPECT_EQ(AppFixture::Shown(std::string("Canvas_Tournament/") + panel), c.panel && std::string(c.panel) == panel) << c.name;
        if (!inFinal) {
            EXPECT_TRUE(AppFixture::Shown("Canvas_Tournament/BTN_BACK")) << c.name;
            ASSERT_TRUE(harness::Click("Canvas_Tournament/BTN_BACK"));
            EXPECT_TRUE(f.StepUntil([&] { return f.ActiveScene() == "SNOOKER_Main"; })) << c.name;
            // Going back must forget the cup as well as change the scene.
            EXPECT_EQ(SNOOKER::Global_Snooker::TOURNAMENT_ID, "");
            continue;
        }
        const std::string screen = std::string("Canvas_Tournament/") + c.panel;
        EXPECT_EQ(harness::TextOf(screen + "/TXT_PRIZE"), c.prize) << c.name;
        // The way home stays hidden until the coin text has reached the user's total, which the
        // next wait allows six seconds for.
        EXPECT_FALSE(AppFixture::Shown(screen + "/BTN_HOME")) << c.name;
        ASSERT_TRUE(f.StepUntil([&] { return harness::TextOf(screen + "/TXT_CASHS") == "\xE2\x82\xA6" "1,500"; }, 60 * 6)) << c.name;
        EXPECT_TRUE(AppFixture::Shown(screen + "/BTN_HOME")) << c.name;
        // A decided final stops the cup, so no further group game may be requested.
        EXPECT_TRUE(f.RequestsFor("MatchmakingRequest").empty()) << c.name;
    }
}

// Eighty entrants make four groups of twenty, which puts p25 into group 1_1 and the user into 1_0.
// The tile shows its player count until the group is decided, and then a winner line in its place.
TEST(CupSceneTest, TheDiceCupShowsRoundOneAsGroupTilesOfTwenty) {
    CupScene f(GAME_NAME::DICE, 80);
    f.Win(1, 1, "p25");
    f.Win(1, 2, cup::kNoPlayer);
    f.Names(80);
    f.Open();
    const std::string tile = CupScene::Group(1, 0);
    EXPECT_EQ(harness::TextOf(tile + "/TXT_PlayerCount"), "20p");
    EXPECT_TRUE(AppFixture::Shown(tile + "/TXT_YouLocation"));
    EXPECT_FALSE(AppFixture::Shown(CupScene::Group(1, 3) + "/TXT_YouLocation"));
    EXPECT_EQ(harness::TextOf(CupScene::Group(1, 1) + "/TXT_WON"), "nick25 Won");
    EXPECT_FALSE(AppFixture::Shown(CupScene::Group(1, 1) + "/TXT_PlayerCount"));
    EXPECT_EQ(harness::TextOf(CupScene::Group(1, 2) + "/TXT_WON"), "No Winner");
    // Round 1 has no seats of its own, so the user counts as out of the bracket there.
    EXPECT_TRUE(AppFixture::Shown("Canvas_Tournament/BTN_BACK"));
    // The visible back button does not stop the cup: the user's group is full and undecided, so
    // the search still goes out.
    ASSERT_TRUE(f.SearchSent());
    const Json search = f.RequestsFor("MatchmakingRequest").front();
    EXPECT_EQ(search["matchShortCode"], "DICE_TOURNAMENT");
    // First and second prize joined by a slash, as StartTournament builds them.
    EXPECT_EQ(search["matchData"]["WinAmounts"], "5000/500");
    EXPECT_EQ(DICE::Global_Dice::Game_Count_Winner, 1);
}

TEST(CupSceneTest, IncompleteBracketsLoadAgainAndFiveFailedLoadsLeaveTheCup) {
    CupScene f(GAME_NAME::LUDO, 16);
    Json rows = cup::Cups::Rows(f.bracket);
    // The rows start with the single entry group, so the four groups of round 1 are at indexes 1
    // to 4.
    rows.erase(rows.begin() + 4);  // round-1 group 3
    f.Script(f.Event(), Json{{"scriptData", {{"RESULTS", rows}}}});
    // Enters directly, because Open would script the full bracket over the shortened one.
    f.Enter("LUDO_Tournament");
    // Each reply lacks a round-1 group, so the manager asks again after 0.3 seconds; three
    // requests show that it keeps doing so.
    ASSERT_TRUE(f.StepUntil([&] { return f.RequestsFor(f.Event()).size() >= 3; }));
    EXPECT_EQ(CupScene::Slot(1, 0, 0).Player_ID, "") << "nothing is drawn from an incomplete bracket";
    EXPECT_TRUE(f.LoadingShown());
    f.Script(f.Event(), Json{{"error", {{"error", "busy"}}}});
    ASSERT_TRUE(f.StepUntil([&] { return f.ActiveScene() == "LUDO_Main"; }, 600));
    // The three earlier replies had no error and did not add to the failure count, so leaving
    // still takes five failed loads.
    EXPECT_EQ(f.RequestsFor(f.Event()).size() - 3, 5u);
}

// Drives the lobby by handing it packets directly, without a real-time connection.
TEST(CupSceneTest, TheLobbyStartsTheCupOnceAndACancelLeavesForTheMainScene) {
    CupScene f(GAME_NAME::LUDO, 16);
    LUDO::Global_Ludo::TOURNAMENT_Round = 0;  // a fresh cup: its lobby waits for the server
    f.Serve();
    f.Enter("LUDO_Tournament");
    f.Step(60);
    EXPECT_TRUE(f.RequestsFor(f.Event()).empty());
    auto& lobby = *LUDO::Ludo_Tournament_RTManager::Instance;
    lobby.OnPacketReceived({protocol::opcode::kStartGame, 0, {}});
    // The repeated start packet must not begin a second load; the request count below proves it.
    lobby.OnPacketReceived({protocol::opcode::kStartGame, 0, {}});
    f.Step(60);
    EXPECT_EQ(f.RequestsFor(f.Event()).size(), 1u);
    // Set to true here so that the check at the end shows the cancel clearing it.
    LoadSceneManager::IsPlayAgain = true;
    lobby.OnPacketReceived({protocol::opcode::kCancelGame, 0, {}});
    ASSERT_TRUE(f.StepUntil([&] { return f.ActiveScene() == "LUDO_Main"; }));
    EXPECT_FALSE(LoadSceneManager::IsPlayAgain);
}

}  // namespace
