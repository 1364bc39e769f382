// The friend page against the scripted backend: the list's order and rows, the selection and
// its prize, the stake bounds, the buzz lock-out, the 5-second refresh, the search with add and
// remove, the challenge hand-off, malformed replies, and the page's off-screen look.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/scenes/SceneBuilders.h"
#include "core/DateTime.h"
#include "core/Global.h"
#include "core/caches/CacheObjects.h"
#include "core/caches/DownloadPlayerInfoManager.h"
#include "match/challenge/InviteObjects.h"
#include "match/friends/Normal_Main_Friend.h"
#include "match/friends/Normal_Main_FriendItem.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/ui/Theme.h"
#include "platform/engine/testing/UiHarness.h"
#include "tests/platform/engine/render/RenderFixture.h"
#include "tests/support/ShellFixture.h"

namespace {

using shell::testing::Json;
namespace harness = engine::ui::harness;

// One player as the backend describes them; the friend list and the search reply share this shape.
Json Row(const std::string& id, const std::string& nick, bool online) {
    return Json{{"PlayerID", id}, {"NickName", nick}, {"Online", online}};
}

using List = std::vector<Json>;

Json FriendList(const List& rows) { return Json{{"scriptData", {{"RESULT", Json(rows)}}}}; }

// A shell test bed with a single scene that holds the caches, the invite objects and the friend
// page. The constructor scripts the list, opens the scene and returns once the rows are up, so a
// test can start clicking straight away.
struct FriendPageFixture : shell::testing::ShellFixture {
    // Needs at least one friend, because the constructor waits for the first row to appear.
    explicit FriendPageFixture(const std::vector<Json>& friends, GAME_NAME game = GAME_NAME::WHOT)
        : ShellFixture({{"TEST_Friends", [] {
                             AddCacheObjects();
                             AddInviteObjects();
                             app::scenes::BuildFriendPage(app::scenes::ScreenCanvas("Canvas_Main"));
                         }}}) {
        Global::UserId = "ME";
        Global::GameName = game;
        Global::GameMode = GAME_MODE::NORMAL;
        // Starts at 2 so that a test can see the page set it to 0.
        Global::MaxPlayers = 2;
        Global::KZ_Coins = 1000;
        Global::Real_Coins = 0;
        // A player may stake only after a first deposit.
        Global::FirstDeposit = true;
        // The buzz times are static, so a lock left by an earlier test would carry over into this
        // one.
        Global::PlayerBuzzTimeDic.clear();
        // EXPECT, because the ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(WaitAvailable());
        EXPECT_TRUE(StepUntil([this] { return server().OpenConnections() > 0; }));
        // The reply has to be scripted before the scene opens, since the page asks for its list on
        // its own.
        Script("PLAYER_FRIEND_LOAD", FriendList(friends));
        Enter("TEST_Friends");
        EXPECT_TRUE(StepUntil([] { return !Rows().empty(); }));
        Step(2);  // the rows' first frame, and the layout
    }
    // Global outlives the fixture, so the deposit flag is put back for the tests that follow.
    ~FriendPageFixture() { Global::FirstDeposit = false; }

    static Normal_Main_Friend& Page() { return *Normal_Main_Friend::Instance; }
    // Rows come in child order, which is the order on screen. A row being destroyed can still be a
    // child for a while and is skipped, so a friend just removed no longer counts. A missing list
    // gives no rows, which lets the constructor poll this before the page exists.
    static std::vector<Normal_Main_FriendItem*> Rows() {
        std::vector<Normal_Main_FriendItem*> rows;
        auto* list = harness::FindByPath("Canvas_Main/Panel_Friend/Panel_Content_Search");
        for (std::size_t i = 0; list && i < list->childCount(); ++i)
            if (auto* row = list->GetChild(i)->GetComponent<Normal_Main_FriendItem>(); row && !row->gameObject().IsBeingDestroyed())
                rows.push_back(row);
        return rows;
    }
    // The names as shown, which can differ from the reply's nicknames once the name cache knows a
    // player.
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (auto* row : Rows()) names.push_back(row->TXT_NAME->text);
        return names;
    }
    // A reference has to be returned, so an unknown id records a failure and falls back to the
    // first row. The list must therefore not be empty.
    static Normal_Main_FriendItem& RowOf(const std::string& id) {
        for (auto* row : Rows())
            if (row->PLAYERID == id) return *row;
        ADD_FAILURE() << "no row for " << id;
        return *Rows().front();
    }
    static bool Select(const std::string& id) { return harness::Click(RowOf(id).Toggle_Select->gameObject()); }
    static std::string Prize() { return Page().TXT_PRIZE->text; }
    // The button and the stake's canvas group are separate switches, and both must be on.
    static bool ChallengeUsable() { return Page().BTN_Challenge->interactable && Page().canvasGroup_PlaceBet->interactable; }
    static bool ClickPage(const std::string& name) { return harness::Click("Canvas_Main/Panel_Friend/" + name); }
    // Steps past the 5-second refresh and waits for its reply.
    void Refresh() {
        // The count is taken before stepping, so a request already recorded does not end the wait.
        const auto before = RequestsFor("PLAYER_FRIEND_LOAD").size();
        EXPECT_TRUE(StepUntil([&] { return RequestsFor("PLAYER_FRIEND_LOAD").size() > before; }, 400));
        // The wait ends when the request is recorded, before its reply is handled. A reply that
        // changes nothing leaves no sign to wait for, so a few fixed frames are stepped instead.
        Step(3);
    }
};

TEST(FriendPageTest, OnlineFriendsComeFirstEachGroupByNickname) {
    // The reply order z, a, b matches neither rule by chance: Bob and Zed are online and sorted by
    // name, and Ann follows although her name sorts first.
    FriendPageFixture f(List{Row("z", "Zed", true), Row("a", "Ann", false), Row("b", "Bob", true)});
    EXPECT_EQ(f.Names(), (std::vector<std::string>{"Bob", "Zed", "Ann"}));
    EXPECT_EQ(f.Page().FriendIDS, (std::vector<std::string>{"z", "a", "b"})) << "in reply order";
    EXPECT_EQ(Global::MaxPlayers, 0);
    auto& ann = f.RowOf("a");
    EXPECT_TRUE(ann.BTN_Buzz->gameObject().activeSelf());
    EXPECT_FALSE(ann.Toggle_Select->interactable);
    EXPECT_TRUE(ann.IMG_Offline->activeSelf());
    EXPECT_FALSE(f.RowOf("b").BTN_Buzz->gameObject().activeSelf());
    EXPECT_TRUE(f.RowOf("b").IMG_Online->activeSelf());
    for (auto* row : f.Rows()) {
        EXPECT_TRUE(row->BTN_Remove->gameObject().activeSelf());
        EXPECT_FALSE(row->BTN_Add->gameObject().activeSelf());
    }
    // The click's result is ignored; what counts is that neither the selection nor the toggle
    // changes.
    f.Select("a");
    EXPECT_TRUE(f.Page().selectedPlayerIdList.empty()) << "an offline friend cannot be chosen";
    EXPECT_FALSE(ann.Toggle_Select->isOn());
}

// At the lowest stake of 100, one chosen friend shows a prize of 170, three show 320 and five show
// 450, while none or two show 0. The game does not change these figures, only whether the
// challenge is offered: LUDO with five friends and SNOOKER with three show a prize but stay
// unusable.
TEST(FriendPageTest, TheSelectionDecidesThePrizeAndWhetherTheChallengeIsOffered) {
    struct Case {
        GAME_NAME game;
        int selected;
        int stakeIndex;
        const char* prize;
        bool usable;
    } cases[] = {
        {GAME_NAME::WHOT, 0, 0, "₦0", false},     {GAME_NAME::WHOT, 1, 0, "₦170", true},
        {GAME_NAME::WHOT, 2, 3, "₦0", false},     {GAME_NAME::WHOT, 3, 3, "₦3200", true},
        {GAME_NAME::WHOT, 5, 0, "₦450", true},    {GAME_NAME::LUDO, 3, 0, "₦320", true},
        {GAME_NAME::LUDO, 5, 0, "₦450", false},   {GAME_NAME::SNOOKER, 3, 0, "₦320", false},
        {GAME_NAME::SOCCER, 1, 1, "₦340", true},  {GAME_NAME::DICE, 5, 0, "₦450", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.game)) + " " + std::to_string(c.selected));
        // A fresh page for each case, so no selection or stake carries over. All five friends are
        // online because an offline one cannot be chosen, and the largest case chooses five.
        FriendPageFixture f(List{Row("p1", "A1", true), Row("p2", "A2", true), Row("p3", "A3", true), Row("p4", "A4", true),
                             Row("p5", "A5", true)},
                            c.game);
        // Moves up from the lowest stake one step at a time. Index 1 doubles the prize for one
        // friend from 170 to 340, and index 3 makes the prize for three ten times as large, from
        // 320 to 3200.
        for (int i = 0; i < c.stakeIndex; ++i) f.Page().click_BetPlace_Inc();
        for (int i = 1; i <= c.selected; ++i) ASSERT_TRUE(f.Select("p" + std::to_string(i)));
        EXPECT_EQ(f.Prize(), c.prize);
        EXPECT_EQ(f.ChallengeUsable(), c.usable);
    }
}

TEST(FriendPageTest, TheStakeStaysWithinTheStakeList) {
    FriendPageFixture f(List{Row("b", "Bob", true)});
    ASSERT_TRUE(f.Select("b"));
    // The click goes through even at the lowest stake; it just leaves the stake at 100.
    EXPECT_TRUE(f.ClickPage("PlaceBet/BTN_DEC"));
    EXPECT_EQ(f.Page().TXT_PlaceBet->text, "₦100");
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(f.ClickPage("PlaceBet/BTN_INC"));
    EXPECT_EQ(f.Page().TXT_PlaceBet->text, "₦50000");
    // The same ratio as at the bottom of the list: 170 for 100, so 85000 for 50000.
    EXPECT_EQ(f.Prize(), "₦85000");
}

TEST(FriendPageTest, ABuzzLocksTheButtonForTwoMinutes) {
    FriendPageFixture f(List{Row("a", "Ann", false)});
    auto& ann = f.RowOf("a");
    EXPECT_FALSE(ann.BTN_Buzz->interactable) << "until the name cache knows the player";
    // Adding the player to the cache does two things by the next frame: it enables the buzz button
    // and replaces the reply's "Ann" with "Annie".
    DownloadPlayerInfoManager::Instance->Add_PlayerInfo("a", "Annie", "");
    f.Step();
    EXPECT_EQ(ann.TXT_NAME->text, "Annie");
    ASSERT_TRUE(harness::Click(ann.BTN_Buzz->gameObject()));
    ASSERT_TRUE(f.StepUntil([&] { return !f.RequestsFor("PLAYER_FRIEND_BUZZ").empty(); }));
    EXPECT_EQ(f.RequestsFor("PLAYER_FRIEND_BUZZ")[0]["attributes"]["FriendID"], "a");
    f.Step();
    EXPECT_FALSE(ann.BTN_Buzz->interactable);
    // The recorded buzz time is moved back instead of waiting two minutes. One step is enough
    // after each change, as the row compares the time again on the next frame.
    const std::int64_t now = Global::ConvertToTimestamp(DateTime::UtcNow());
    Global::PlayerBuzzTimeDic["a"] = now - 120;
    f.Step();
    EXPECT_FALSE(ann.BTN_Buzz->interactable) << "120 seconds is still within the lock";
    // The first value tried past the limit is 122 seconds; 121 is left untested.
    Global::PlayerBuzzTimeDic["a"] = now - 122;
    f.Step();
    EXPECT_TRUE(ann.BTN_Buzz->interactable);
}

TEST(FriendPageTest, ARefreshKeepsOnlineChoicesAndDropsFriendsGoneOffline) {
    FriendPageFixture f(List{Row("b", "Bob", true), Row("z", "Zed", true), Row("c", "Cy", true)});
    ASSERT_TRUE(f.Select("z"));
    ASSERT_TRUE(f.Select("c"));
    // Reordered: Abe comes first; Cy has gone offline.
    f.Script("PLAYER_FRIEND_LOAD", FriendList(List{Row("z", "Zed", true), Row("c", "Cy", false), Row("b", "Bob", true), Row("e", "Abe", true)}));
    // Online friends are sorted again as Abe, Bob, Zed, and Cy drops to the end. The selection
    // follows the id, not the place in the list: z stays chosen, while c is dropped for being
    // offline.
    f.Refresh();
    EXPECT_EQ(f.Names(), (std::vector<std::string>{"Abe", "Bob", "Zed", "Cy"}));
    EXPECT_EQ(f.Page().selectedPlayerIdList, (std::vector<std::string>{"z"}));
    EXPECT_TRUE(f.RowOf("z").Toggle_Select->isOn());
    EXPECT_FALSE(f.RowOf("e").Toggle_Select->isOn());
    EXPECT_FALSE(f.RowOf("c").Toggle_Select->isOn());
    // Each row's toggle reports for the friend it now shows.
    ASSERT_TRUE(f.Select("e"));
    // The selection keeps the order in which the friends were chosen, so e comes after z.
    EXPECT_EQ(f.Page().selectedPlayerIdList, (std::vector<std::string>{"z", "e"}));
}

TEST(FriendPageTest, MalformedOrFailedRepliesLeaveTheListAsItWas) {
    FriendPageFixture f(List{Row("b", "Bob", true), Row("a", "Ann", false)});
    // Each reply breaks a different rule: a row without Online, a RESULT that is no list, no
    // RESULT at all, a numeric id, and an error in place of data.
    const Json bad[] = {
        Json{{"scriptData", {{"RESULT", {{{"PlayerID", "x"}, {"NickName", "X"}}}}}}},
        Json{{"scriptData", {{"RESULT", "not a list"}}}},
        Json{{"scriptData", Json::object()}},
        Json{{"scriptData", {{"RESULT", {{{"PlayerID", 4}, {"NickName", "X"}, {"Online", true}}}}}}},
        Json{{"error", {{"error", "timeout"}}}},
    };
    // One page takes all the replies in turn, so it must also keep refreshing after a bad one:
    // Refresh waits for a new request each time.
    for (const Json& reply : bad) {
        SCOPED_TRACE(reply.dump());
        f.Script("PLAYER_FRIEND_LOAD", reply);
        f.Refresh();
        EXPECT_EQ(f.Names(), (std::vector<std::string>{"Bob", "Ann"}));
        EXPECT_EQ(f.Page().FriendIDS, (std::vector<std::string>{"b", "a"}));
    }
}

TEST(FriendPageTest, SearchShowsPlayersToAddAndFriendsToRemove) {
    FriendPageFixture f(List{Row("b", "Bob", true)});
    // Kola is offline yet listed first, and stays first on the page: search results keep the
    // reply's order, unlike the friend list, which puts online friends on top.
    f.Script("PLAYER_ONLINE_SEARCH", Json{{"scriptData", {{"FriendsData", Json::array({Row("k", "Kola", false), Row("b", "Bob", true)})}}}});
    // An empty scriptData is enough for the page to take the add or the removal as done.
    f.Script("PLAYER_FRIEND_ADD", Json{{"scriptData", Json::object()}});
    f.Script("PLAYER_FRIEND_REMOVE", Json{{"scriptData", Json::object()}});
    ASSERT_TRUE(harness::Type("Canvas_Main/Panel_Friend/Input_SearchKey", "o"));
    ASSERT_TRUE(f.ClickPage("BTN_Search"));
    ASSERT_TRUE(f.StepUntil([] { return FriendPageFixture::Names() == std::vector<std::string>{"Kola", "Bob"}; }));
    EXPECT_EQ(f.RequestsFor("PLAYER_ONLINE_SEARCH").back()["attributes"]["SEARCH_KEY"], "o");
    EXPECT_EQ(f.Page().keyword, "o");
    // Gives the new rows their first frames before their buttons are read and clicked.
    f.Step(2);
    auto& kola = f.RowOf("k");
    EXPECT_TRUE(kola.BTN_Add->gameObject().activeSelf());
    EXPECT_FALSE(f.RowOf("b").BTN_Add->gameObject().activeSelf());
    ASSERT_TRUE(harness::Click(kola.BTN_Add->gameObject()));
    EXPECT_FALSE(kola.BTN_Add->gameObject().activeSelf()) << "hidden at once";
    // The button hides on the click, but the friend's id is waited for, since it may be added only
    // with the reply.
    ASSERT_TRUE(f.StepUntil([&] { return f.Page().FriendIDS.size() == 2; }));
    EXPECT_EQ(f.RequestsFor("PLAYER_FRIEND_ADD")[0]["attributes"]["FriendID"], "k");

    ASSERT_TRUE(harness::Click(f.RowOf("b").BTN_Remove->gameObject()));
    // One frame is enough for the row to go; the change to the friend ids is waited for below.
    f.Step();
    EXPECT_EQ(f.Names(), (std::vector<std::string>{"Kola"}));
    ASSERT_TRUE(f.StepUntil([&] { return f.Page().FriendIDS == std::vector<std::string>{"k"}; }));
    // The refresh searches again while a keyword is shown.
    const auto searches = f.RequestsFor("PLAYER_ONLINE_SEARCH").size();
    EXPECT_TRUE(f.StepUntil([&] { return f.RequestsFor("PLAYER_ONLINE_SEARCH").size() > searches; }, 400));
}

TEST(FriendPageTest, TheChallengeGoesToTheInviteManagerWithTheUserFirst) {
    FriendPageFixture f(List{Row("b", "Bob", true)});
    f.Script("CreateChallengeRequest", Json{{"challengeInstanceId", "C-1"}});
    // The handler is called directly because the button cannot be used while no friend is chosen.
    f.Page().click_challenge();
    EXPECT_EQ(f.Notification(), "Please Check Player");
    ASSERT_TRUE(f.Select("b"));
    // The stake is 100, so 99 coins are one short, and the 100 set below are just enough: the
    // balance may equal the stake.
    Global::KZ_Coins = 99;
    ASSERT_TRUE(f.ClickPage("BTN_Challenge"));
    EXPECT_EQ(f.Notification(), "Please Check your balance");
    Global::KZ_Coins = 100;
    ASSERT_TRUE(f.ClickPage("BTN_Challenge"));
    ASSERT_TRUE(f.StepUntil([&] { return !f.RequestsFor("CreateChallengeRequest").empty(); }));
    auto request = f.RequestsFor("CreateChallengeRequest")[0];
    EXPECT_EQ(request["challengeMessage"], "1/100/2");
    EXPECT_EQ(request["usersToChallenge"], Json::array({"ME", "b"}));
}

TEST(FriendPageTest, OffScreenRenderOfTheFriendList) {
    // Created before the fixture, so it is also destroyed after it.
    auto renderer = engine::render::Renderer::CreateOffscreen(960, 540);
    FriendPageFixture f(List{Row("z", "Zed", true), Row("a", "Ann", false), Row("b", "Bob", true)});
    ASSERT_TRUE(f.Select("b"));
    f.Step(20);
    renderer->RenderFrame();
    // With the variable set to a folder, the picture is also saved there for viewing; the checks
    // below do not depend on it.
    if (const char* dump = std::getenv("TARMOLIN_RENDER_DUMP")) renderer->Capture(std::string(dump) + "/FriendPage.png");
    auto frame = renderer->Capture();
    // Bob's row on top with the online mark, Ann's last with the offline mark, and the
    // challenge usable in gold for one chosen friend.
    const auto& theme = engine::ui::Theme::Current();
    // The points hold for this frame size and these three rows, so a change to the layout or the
    // list moves them. The second coordinate grows upwards: the top row is sampled at 390 and the
    // last at 280.
    EXPECT_TRUE(engine::render::testing::Near(frame.At(168, 390), theme.switchOn));
    EXPECT_TRUE(engine::render::testing::Near(frame.At(168, 280), theme.switchOff));
    EXPECT_TRUE(engine::render::testing::Near(frame.At(650, 110), theme.button));
}

}  // namespace
