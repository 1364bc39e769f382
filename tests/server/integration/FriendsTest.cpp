/*
 * Checks adding, listing, removing, searching and buzzing friends by sending events through the
 * client library and reading the reply. SetUp gives every test two logged-in players and a third
 * who exists only in the database. Rows and Refusal split the outcomes: one takes the list out of
 * a successful reply, the other the error code out of a refused one. Tests also reach past the
 * client to the store, to prepare accounts, and to the fixture's clock, to get past a time limit.
 */
#include "tests/server/integration/ServerFixture.h"

#include "server/store/Players.h"

namespace server::testing {
namespace {

using protocol::Json;

class FriendsTest : public ServerFixture {
protected:
    // The base SetUp has to come first, since the logins and the store below use the server it
    // starts.
    void SetUp() override {
        ServerFixture::SetUp();
        ada = &LoggedIn("08031234567", &adaId);
        bob = &LoggedIn("08031234568", &bobId);
        store::Players players(server->Database());
        // Carl has an account but no session: he is offline.
        store::NewPlayer carl;
        carl.phone = "08031234569";
        carl.passwordHash = "x";
        carlId = *players.Create(carl, clock.NowMs());
        // The search test depends on these spellings: "a" occurs in "Ada" and "carl" but not in
        // "Bobby", and the mixed capitals show whether case matters.
        for (auto [id, nick] : {std::pair{adaId, "Ada"}, std::pair{bobId, "Bobby"}, std::pair{carlId, "carl"}})
            players.SetNickName(id, nick);
    }

    // A refusal is recorded as a failure but does not stop the test. The list's name is a
    // parameter because friends come under "RESULT" and search hits under "FriendsData".
    Json Rows(backend::Client& client, const std::string& key, Json attributes, const char* list) {
        auto reply = Event(client, key, std::move(attributes));
        EXPECT_FALSE(reply.HasErrors()) << reply.GetErrors().ToJson();
        return reply.GetScriptData().Json()[list];
    }
    Json FriendsOf(backend::Client& client) { return Rows(client, "PLAYER_FRIEND_LOAD", Json::object(), "RESULT"); }
    // A reply without an error code gives "", so a request that wrongly succeeds fails the
    // comparison with the expected code.
    std::string Refusal(backend::Client& client, const std::string& key, const std::string& friendId) {
        return Event(client, key, {{"FriendID", friendId}}).GetErrors().GetString("error").value_or("");
    }

    std::string adaId, bobId, carlId;
    backend::Client* ada = nullptr;
    backend::Client* bob = nullptr;
};

TEST_F(FriendsTest, AddIsMutualAndOnlineComesFromLiveSessions) {
    EXPECT_EQ(FriendsOf(*ada), Json::array());
    EXPECT_FALSE(Event(*ada, "PLAYER_FRIEND_ADD", {{"FriendID", bobId}}).HasErrors());
    EXPECT_FALSE(Event(*ada, "PLAYER_FRIEND_ADD", {{"FriendID", carlId}}).HasErrors());
    // Adding back an existing friend is harmless.
    EXPECT_FALSE(Event(*bob, "PLAYER_FRIEND_ADD", {{"FriendID", adaId}}).HasErrors());
    // Whole arrays are compared, so this fixes the order of the rows as well: Bobby before carl.
    EXPECT_EQ(FriendsOf(*ada), Json::array({Json{{"PlayerID", bobId}, {"NickName", "Bobby"}, {"Online", true}},
                                             Json{{"PlayerID", carlId}, {"NickName", "carl"}, {"Online", false}}}));
    EXPECT_EQ(FriendsOf(*bob), Json::array({Json{{"PlayerID", adaId}, {"NickName", "Ada"}, {"Online", true}}}));

    bob->Reset();
    // Bob's session ends on the server only while the loop runs, so it is polled before Ada asks
    // again. Bob stays in her list and only his Online flag changes.
    backend::testing::PollFor(*ada, std::chrono::milliseconds(50));
    EXPECT_EQ(FriendsOf(*ada)[0]["Online"], false);

    EXPECT_FALSE(Event(*ada, "PLAYER_FRIEND_REMOVE", {{"FriendID", carlId}}).HasErrors());
    EXPECT_EQ(FriendsOf(*ada).size(), 1u);
    EXPECT_EQ(Refusal(*ada, "PLAYER_FRIEND_REMOVE", carlId), "notFriend");
}

TEST_F(FriendsTest, RefusalsChangeNothing) {
    store::Players(server->Database()).SetStatus(carlId, store::kStatusBlocked);
    EXPECT_EQ(Refusal(*ada, "PLAYER_FRIEND_ADD", adaId), "selfFriend");
    EXPECT_EQ(Refusal(*ada, "PLAYER_FRIEND_ADD", "no-such-player"), "unknownPlayer");
    // A blocked account gets the same answer as an id that does not exist, so the caller cannot
    // tell them apart.
    EXPECT_EQ(Refusal(*ada, "PLAYER_FRIEND_ADD", carlId), "unknownPlayer");
    EXPECT_EQ(Event(*ada, "PLAYER_FRIEND_ADD", {{"FriendID", 7}}).GetErrors().GetString("error"), "malformed");
    EXPECT_EQ(Event(*ada, "PLAYER_FRIEND_ADD").GetErrors().GetString("error"), "malformed");
    EXPECT_EQ(FriendsOf(*ada), Json::array());
}

TEST_F(FriendsTest, SearchMatchesNicknamePartsAndWholeIds) {
    // Keeps the ids in the order the server sent them.
    auto search = [&](const std::string& key) {
        Json ids = Json::array();
        for (const auto& row : Rows(*ada, "PLAYER_ONLINE_SEARCH", {{"SEARCH_KEY", key}}, "FriendsData")) ids.push_back(row["PlayerID"]);
        return ids;
    };
    EXPECT_EQ(search("B"), Json::array({bobId}));
    // The caller never finds themselves; "%" is no wildcard.
    EXPECT_EQ(search("a"), Json::array({carlId}));
    EXPECT_EQ(search("%"), Json::array());
    // An empty key finds nobody, although as a plain substring it would match every nickname.
    EXPECT_EQ(search(""), Json::array());
    EXPECT_EQ(search(carlId), Json::array({carlId}));
    EXPECT_EQ(Rows(*ada, "PLAYER_ONLINE_SEARCH", {{"SEARCH_KEY", "bob"}}, "FriendsData")[0]["Online"], true);
}

TEST_F(FriendsTest, BuzzReachesAnOnlineFriendOncePerTwoMinutes) {
    std::vector<Json> bobGot;
    auto subscription = bob->ScriptMessages().Add([&](const backend::Data& m) { bobGot.push_back(m.Json()["data"]); });
    EXPECT_EQ(Refusal(*ada, "PLAYER_FRIEND_BUZZ", bobId), "notFriend");
    Event(*ada, "PLAYER_FRIEND_ADD", {{"FriendID", bobId}});
    Event(*ada, "PLAYER_FRIEND_ADD", {{"FriendID", carlId}});

    auto first = Event(*ada, "PLAYER_FRIEND_BUZZ", {{"FriendID", bobId}});
    ASSERT_FALSE(first.HasErrors()) << first.GetErrors().ToJson();
    EXPECT_EQ(first.GetScriptData().GetBoolean("Delivered"), true);
    // The buzz travels over Bob's own connection, apart from Ada's reply, so it must be awaited
    // before bobGot[0] is read.
    ASSERT_TRUE(backend::testing::PollUntil(*bob, [&] { return bobGot.size() == 1; }));
    EXPECT_EQ(bobGot[0], (Json{{"TYPE", "notification"}, {"CONTENT", "Ada buzzed you"}, {"SENDER", adaId}, {"GAME_NAME", ""}}));

    EXPECT_EQ(Refusal(*ada, "PLAYER_FRIEND_BUZZ", bobId), "rateLimited");
    // The limit is per friend: the offline one can still be buzzed, with nothing delivered.
    EXPECT_EQ(Event(*ada, "PLAYER_FRIEND_BUZZ", {{"FriendID", carlId}}).GetScriptData().GetBoolean("Delivered"), false);
    // Moves the clock 120,000 ms, two minutes, without a real wait.
    clock.Advance(120 * 1000);
    EXPECT_FALSE(Event(*ada, "PLAYER_FRIEND_BUZZ", {{"FriendID", bobId}}).HasErrors());
}

}  // namespace
}  // namespace server::testing
